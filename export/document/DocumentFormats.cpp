#include "export/document/DocumentFormats.h"

#include "export/html/HtmlWriter.h"
#include "export/pdf/PdfWriter.h"

namespace brevann {

namespace {

// One row per writer; a new format only adds its row (and its include).
const DocumentFormat kDocumentFormats[] = {
    {nullptr, nullptr},
    {".html", [] { return std::unique_ptr<DocumentWriter>(std::make_unique<HtmlWriter>()); }},
    {".pdf", [] { return std::unique_ptr<DocumentWriter>(std::make_unique<PdfWriter>()); }},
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
