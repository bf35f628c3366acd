#pragma once

#include <QString>

#include "export/ExportJob.h"

namespace brevann {

// What a format asks of the run before its writer starts: nothing (the cards
// the list shows), the "Export to text file" dialog, or the "Process cards"
// dialog of the joined documents.
enum class ExportKind { CardView, Text, Document };

// One export format: the target extension that picks it (with the dot),
// what it asks first, and its writer.
struct ExportFormat {
    const char* extension;
    ExportKind kind;
    ExportWriter write;
};

// What the user is told when a target's extension has no writer.
inline constexpr const char* kExportNotSupportedText = "this format not supported yet";

// The format whose extension equals extension exactly, as typed: unlike
// the import side, ".XML" is not ".xml". The joined-document formats come
// from their own table (DocumentFormats.h). nullptr when there is none.
const ExportFormat* exportFormatFor(const QString& extension);

}  // namespace brevann
