/*
 * Times a Find for text no card holds, started at the first card and carried through every card,
 * against a raw scan of the body columns. Five runs alternate the two sides, and the best of each
 * is printed. The session is opened here on its own, apart from the raw connection the caller
 * passes in.
 */
#include "bench/FindMissBench.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

#include "session/CardFileSession.h"
#include "session/FindReplace.h"
#include "session/OffscreenEditor.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"

namespace brevann {

namespace {

double rawBodyScanMs(sqlite3* raw)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT cardB, cardT, cardX FROM cards", -1, &st, nullptr);
    volatile qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // cardB is counted as stored bytes; cardT and cardX are read as UTF-16 text, and NULL ones
        // are skipped.
        sink = sink + sqlite3_column_bytes(st, 0);
        for (int c = 1; c <= 2; ++c)
            if (sqlite3_column_text16(st, c))
                sink = sink + sqlite3_column_bytes16(st, c);
    }
    sqlite3_finalize(st);
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

void benchFindMiss(const QString& path, sqlite3* raw)
{
    Options options;
    ScriptedPrompts prompts;
    CardFileSession session(prompts, options);
    if (!session.Init_qvmdb(path)) {
        std::fprintf(stderr, "find_miss: %s\n", session.lastError().toUtf8().constData());
        return;
    }
    OffscreenEditor editor(session);
    FindReplace find(session);
    find.setEditor(editor.findTarget());
    const QString missing = QStringLiteral("no card holds this text 7f3a");

    double bestOurs = 1e18;
    double bestRaw = 1e18;
    bool reachedEnd = true;
    for (int run = 0; run < 5; ++run) {
        bestRaw = std::min(bestRaw, rawBodyScanMs(raw));
        // Each run starts back at row 0 with fresh prompts, whatever the previous run left
        // selected or queued.
        session.selectRow(0);
        prompts.clear();
        prompts.answer(true);   // search in other cards
        prompts.answer(false);  // do not start again at the first card
        QElapsedTimer timer;
        timer.start();
        find.findNext(missing, {});
        bestOurs = std::min(bestOurs, double(timer.nsecsElapsed()) / 1e6);
        // Every run must end on the last row with the search-complete message. A single miss
        // prints a warning, but the timing is still printed.
        reachedEnd = reachedEnd && session.currentRow() == session.cardCount() - 1
            && prompts.messages().contains("confirmOkCancel: " + FindReplace::kSearchComplete);
    }
    if (!reachedEnd)
        std::fprintf(stderr, "find_miss: the search did not go through every card\n");
    std::printf("find_miss ours_ms=%.2f raw_ms=%.2f ratio=%.2f\n", bestOurs, bestRaw,
                bestRaw > 0 ? bestOurs / bestRaw : 0.0);
    std::fflush(stdout);
}

}  // namespace brevann
