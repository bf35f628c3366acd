#include "export/ExportFile.h"

#include "export/document/DocumentFormats.h"
#include "export/join/CardJoin.h"
#include "export/text/TextExport.h"
#include "export/v4/V4Export.h"
#include "export/xmldata/CardsXmlExport.h"

namespace brevann {

namespace {

// One row per format; a new writer only adds its row. The Android data
// file (".qvmdbs") has no writer yet.
const ExportFormat kFormats[] = {
    {".qvmx", ExportKind::CardView, Export_qvmx},
    {".xml", ExportKind::CardView, Export_xml},
    {".txt", ExportKind::Text, Export_txt},
};

// Every joined-document format: the writer finds its own by the target.
const ExportFormat kDocument{"", ExportKind::Document, Export_document};

}  // namespace

const ExportFormat* exportFormatFor(const QString& extension)
{
    for (const ExportFormat& format : kFormats) {
        if (extension == QLatin1String(format.extension))
            return &format;
    }
    if (!extension.isEmpty() && documentFormatFor(extension))
        return &kDocument;
    return nullptr;
}

}  // namespace brevann
