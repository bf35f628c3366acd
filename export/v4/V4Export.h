#pragma once

#include "export/ExportJob.h"

namespace brevann {

// Writes the job's cards (in its order) to a version 4 file at its target,
// with every group of the card file; a group lists only members that are
// among the written cards. Cards no longer in the file are left out.
// Returns the number of cards written; a failure throws FileError with a
// readable text.
int Export_qvmx(const ExportJob& job);

}  // namespace brevann
