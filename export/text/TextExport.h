#pragma once

#include <QString>

#include "export/ExportJob.h"

namespace brevann {

struct CardRow;

// Writes the job's cards (in its order) as UTF-8 text without a byte-order
// mark, lines ending in CR LF: per card its title, the field line when it
// is not empty, the body's text and a line end, and the separator line when
// asked. With job.text.append the cards follow what the target holds;
// otherwise the target is replaced whole once everything is written.
// Returns the number of cards written; a card whose body cannot be read is
// written without it and its title added to job.damaged.
int Export_txt(const ExportJob& job);

// The field line of a card for the checked fields: each part followed by
// one blank; empty when no part applies.
QString textFieldLine(const CardRow& row, const TextExportOptions& options);

}  // namespace brevann
