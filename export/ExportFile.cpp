/*
 * Maps an export target's extension to its format row through a fixed table; exportFormatFor scans
 * the rows in order and returns the first exact match.
 */
#include "export/ExportFile.h"

#include "export/docx/DocxWriter.h"
#include "export/html/HtmlWriter.h"
#include "export/join/CardJoin.h"
#include "export/pdf/PdfWriter.h"
#include "export/rtf/RtfWriter.h"
#include "export/text/TextExport.h"
#include "export/v4/V4Export.h"
#include "export/xmldata/CardsXmlExport.h"

namespace brevann {

namespace {

// Each instantiation gives the table a plain function pointer that builds one document writer.
template <class Writer> std::unique_ptr<DocumentWriter> make()
{
    return std::make_unique<Writer>();
}

// One row per format; a new writer only adds its row (and its include).
const ExportFormat kFormats[] = {
    {".qvmx", ExportKind::CardView, Export_qvmx},
    {".xml", ExportKind::CardView, Export_xml},
    {".txt", ExportKind::Text, Export_txt},
    {".rtf", ExportKind::Document, Export_document, make<RtfWriter>},
    {".docx", ExportKind::Document, Export_document, make<DocxWriter>},
    {".html", ExportKind::Document, Export_document, make<HtmlWriter>},
    {".pdf", ExportKind::Document, Export_document, make<PdfWriter>},
    {".qvmdbs", ExportKind::PhoneCopy, nullptr},
};

}  // namespace

const ExportFormat* exportFormatFor(const QString& extension)
{
    for (const ExportFormat& format : kFormats) {
        // The comparison is case-sensitive and includes the dot.
        if (extension == QLatin1String(format.extension))
            return &format;
    }
    return nullptr;
}

}  // namespace brevann
