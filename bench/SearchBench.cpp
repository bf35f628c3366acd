#include "bench/SearchBench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlcipher/sqlite3.h>

#include "session/AdvancedSearch.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"

namespace brevann {

namespace {

double timeMs(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// The best of a few runs of each side, alternating so both see the same warm
// page cache; setup runs before each of ours, untimed.
void report(const char* name, const std::function<void()>& setup, const std::function<void()>& ours,
            const std::function<void()>& raw, int runs = 5)
{
    double bestOurs = 1e18;
    double bestRaw = 1e18;
    for (int i = 0; i < runs; ++i) {
        bestRaw = std::min(bestRaw, timeMs(raw));
        setup();
        bestOurs = std::min(bestOurs, timeMs(ours));
    }
    std::printf("%s ours_ms=%.2f raw_ms=%.2f ratio=%.2f\n", name, bestOurs, bestRaw,
                bestRaw > 0 ? bestOurs / bestRaw : 0.0);
    std::fflush(stdout);
}

// Steps a raw query to the end, touching every column of every row.
void rawScan(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    volatile qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(st);
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_BLOB)
                sink = sink + sqlite3_column_bytes(st, c);
            else if (sqlite3_column_text16(st, c))
                sink = sink + sqlite3_column_bytes16(st, c);
        }
    }
    sqlite3_finalize(st);
}

// "red -blue" with all words over every card, against a scan that reads
// every body column of the same rows.
void benchAdvancedSearch(CardFileSession& session, sqlite3* raw)
{
    AdvancedSearchRequest request;
    request.words = "red -blue";
    request.groupTitle = "Search results";
    request.rules.allWords = true;
    report(
        "advanced_search", [&] { session.selectAllTab(); },
        [&] {
            if (!session.doAdvancedSearch(request))
                std::fprintf(stderr, "advanced_search: the search failed\n");
        },
        [&] { rawScan(raw, "SELECT uid, title, cardB, cardT, cardX, created, modified FROM cards"); });
}

}  // namespace

int benchAdvancedSearchFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "file \"%s\" not found.\n", path.toUtf8().constData());
        return 1;
    }
    Options options;
    ScriptedPrompts prompts;
    CardFileSession session(prompts, options);
    if (!session.Init_qvmdb(path)) {
        std::fprintf(stderr, "%s\n", session.lastError().toUtf8().constData());
        return 1;
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    benchAdvancedSearch(session, raw);
    sqlite3_close(raw);
    session.closeFile();
    return 0;
}

}  // namespace brevann
