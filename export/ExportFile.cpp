#include "export/ExportFile.h"

#include "export/v4/V4Export.h"
#include "export/xmldata/CardsXmlExport.h"

namespace brevann {

namespace {

// One row per format; a new writer only adds its row.
const ExportFormat kFormats[] = {
    {".qvmx", Export_qvmx},
    {".xml", Export_xml},
};

}  // namespace

const ExportFormat* exportFormatFor(const QString& extension)
{
    for (const ExportFormat& format : kFormats) {
        if (extension == QLatin1String(format.extension))
            return &format;
    }
    return nullptr;
}

}  // namespace brevann
