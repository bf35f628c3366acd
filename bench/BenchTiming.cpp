/*
 * Holds the timing helpers shared by the figures: timeMs measures one call, report alternates the
 * program side with the raw side and prints the best of each, and rawQuery gives the raw side its
 * work.
 */
#include "bench/BenchTiming.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace brevann {

double timeMs(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

void report(const char* name, const std::function<void()>& setup, const std::function<void()>& ours,
            const std::function<void()>& raw, int runs)
{
    // Starting at 1e18 lets the first run replace it.
    double bestOurs = 1e18;
    double bestRaw = 1e18;
    for (int i = 0; i < runs; ++i) {
        bestRaw = std::min(bestRaw, timeMs(raw));
        setup();
        bestOurs = std::min(bestOurs, timeMs(ours));
    }
    // For example, a best of 12.0 for ours and 4.0 for raw prints ratio=3.00, while a raw best of
    // 0 prints 0.00 instead of dividing.
    std::printf("%s ours_ms=%.2f raw_ms=%.2f ratio=%.2f\n", name, bestOurs, bestRaw,
                bestRaw > 0 ? bestOurs / bestRaw : 0.0);
    std::fflush(stdout);
}

void report(const char* name, const std::function<void()>& ours, const std::function<void()>& raw, int runs)
{
    report(
        name, [] {}, ours, raw, runs);
}

void rawQuery(sqlite3* db, const char* sql, const QString& bind)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // A default QString is null, so the statement runs unbound; the length is in bytes, two per
    // UTF-16 unit.
    if (!bind.isNull())
        sqlite3_bind_text16(st, 1, bind.utf16(), int(bind.size() * 2), SQLITE_TRANSIENT);
    // The volatile sum keeps the column reads from being dropped; blobs count their bytes, and
    // NULL columns give no text and are skipped.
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

}  // namespace brevann
