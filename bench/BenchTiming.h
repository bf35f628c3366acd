#pragma once

#include <QString>

#include <functional>
#include <sqlcipher/sqlite3.h>

namespace brevann {

// Wall-clock milliseconds of one run of work.
double timeMs(const std::function<void()>& work);

// Prints "NAME ours_ms=.. raw_ms=.. ratio=.." for the best of a few runs of
// each side, alternating so both see the same warm page cache; setup runs
// before each of ours, untimed.
void report(const char* name, const std::function<void()>& setup, const std::function<void()>& ours,
            const std::function<void()>& raw, int runs = 5);
void report(const char* name, const std::function<void()>& ours, const std::function<void()>& raw, int runs = 5);

// Steps a raw query to the end, touching every column of every row; bind,
// when given, is its one parameter.
void rawQuery(sqlite3* db, const char* sql, const QString& bind = {});

}  // namespace brevann
