#include "export/document/DocumentFormats.h"

#include "export/docx/DocxWriter.h"

namespace brevann {

namespace {

// One row per writer; a new format only adds its row (and its include).
const DocumentFormat kDocumentFormats[] = {
    {".docx", []() -> std::unique_ptr<DocumentWriter> { return std::make_unique<DocxWriter>(); }},
    {nullptr, nullptr},
};

}  // namespace

const DocumentFormat* documentFormatFor(const QString& extension)
{
    for (const DocumentFormat& format : kDocumentFormats) {
        if (format.extension && extension == QLatin1String(format.extension))
            return &format;
    }
    return nullptr;
}

}  // namespace brevann
