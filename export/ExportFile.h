#pragma once

#include <QString>
#include <memory>

#include "export/ExportJob.h"

namespace brevann {

class DocumentWriter;

// What a format asks of the run before its writer starts: nothing (the cards
// the list shows), the "Export to text file" dialog, the "Process cards"
// dialog of the joined documents, or nothing but a file (the phone's copy,
// always the whole card file, written by the session's Android export).
enum class ExportKind { CardView, Text, Document, PhoneCopy };

// One export format: the target extension that picks it (with the dot),
// what it asks first, and its writer; a joined-document format also makes
// its document writer. The phone's copy has no writer here.
struct ExportFormat {
    const char* extension;
    ExportKind kind;
    ExportWriter write;
    std::unique_ptr<DocumentWriter> (*makeWriter)() = nullptr;
};

// What the user is told when a target's extension has no writer.
inline constexpr const char* kExportNotSupportedText = "this format not supported yet";

// The format whose extension equals extension exactly, as typed: unlike
// the import side, ".XML" is not ".xml". nullptr when there is none.
const ExportFormat* exportFormatFor(const QString& extension);

}  // namespace brevann
