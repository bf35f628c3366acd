#pragma once

#include "export/ExportJob.h"

namespace brevann {

// Writes the rows of the job's cards (in its order) with every stored
// column to an XML file that Import_xml reads back. Returns the number of
// cards written; a failure throws FileError with a readable text and leaves an
// existing target as it was.
int Export_xml(const ExportJob& job);

}  // namespace brevann
