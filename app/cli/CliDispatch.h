#pragma once

#include <QStringList>

namespace brevann {

// Finds the row of the command the words name, checks its options and the
// words after FILE, runs it and gives the exit code: 0 done, 1 failed, 2 a
// wrong command line.
int runCli(const QStringList& words);

}  // namespace brevann
