#include "bench/SearchBench.h"

#include "bench/BenchTiming.h"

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
        [&] { rawQuery(raw, "SELECT uid, title, cardB, cardT, cardX, created, modified FROM cards"); });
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
