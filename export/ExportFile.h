#pragma once

#include <QString>

#include "export/ExportJob.h"

namespace brevann {

// One export format: the target extension that picks it (with the dot) and
// its writer.
struct ExportFormat {
    const char* extension;
    ExportWriter write;
};

// What the user is told when a target's extension has no writer.
inline constexpr const char* kExportNotSupportedText = "this format not supported yet";

// The format whose extension equals extension exactly, as typed: unlike
// the import side, ".XML" is not ".xml". nullptr when there is none.
const ExportFormat* exportFormatFor(const QString& extension);

}  // namespace brevann
