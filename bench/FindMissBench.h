#pragma once

#include <QString>

struct sqlite3;

namespace brevann {

// find_miss: a Find of a text no card holds, from the first card through
// every card of the list, against a raw scan that reads every body column
// of the same rows. Prints one line in the format of the other figures.
void benchFindMiss(const QString& path, sqlite3* raw);

}  // namespace brevann
