#pragma once

#include <QString>

namespace brevann {

// brevann-bench search FILE: searches over every card body, each against a
// raw scan of the same rows, in the format of brevann-bench run.
int runSearchBench(const QString& path);

}  // namespace brevann
