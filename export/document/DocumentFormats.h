#pragma once

#include <QString>
#include <memory>

#include "export/document/DocumentWriter.h"

namespace brevann {

// One joined-document format: the target extension that picks it (with the
// dot, compared exactly as typed) and a maker of its writer.
struct DocumentFormat {
    const char* extension;
    std::unique_ptr<DocumentWriter> (*makeWriter)();
};

// The format whose extension equals extension exactly; nullptr when none.
const DocumentFormat* documentFormatFor(const QString& extension);

}  // namespace brevann
