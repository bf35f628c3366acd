/*
 * Maps a target's extension to the writer of its joined-document format. A fixed table of
 * extension and maker pairs is searched in order, and the caller calls the maker to get a new
 * writer of its own.
 */
#include "export/document/DocumentFormats.h"

#include "export/docx/DocxWriter.h"
#include "export/html/HtmlWriter.h"
#include "export/pdf/PdfWriter.h"
#include "export/rtf/RtfWriter.h"

namespace brevann {

namespace {

// One row per writer; a new format only adds its row (and its include).
const DocumentFormat kDocumentFormats[] = {
    {".rtf", []() -> std::unique_ptr<DocumentWriter> { return std::make_unique<RtfWriter>(); }},
    {".docx", []() -> std::unique_ptr<DocumentWriter> { return std::make_unique<DocxWriter>(); }},
    {".html", []() -> std::unique_ptr<DocumentWriter> { return std::make_unique<HtmlWriter>(); }},
    {".pdf", []() -> std::unique_ptr<DocumentWriter> { return std::make_unique<PdfWriter>(); }},
};

}  // namespace

const DocumentFormat* documentFormatFor(const QString& extension)
{
    for (const DocumentFormat& format : kDocumentFormats) {
        // The match is exact and case-sensitive with the dot, so ".RTF" or "rtf" finds no row and
        // the caller gets nullptr.
        if (extension == QLatin1String(format.extension))
            return &format;
    }
    return nullptr;
}

}  // namespace brevann
