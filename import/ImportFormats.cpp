#include "import/ImportFormats.h"

#include <QFileInfo>

namespace brevann {

namespace {

// One row per extension; a new reader only adds its row (and its case in
// the import run).
const ImportFormat kFormats[] = {
    {"crd", ImportKind::Cardfile},      {"vcf", ImportKind::VCard},       {"txt", ImportKind::DelimitedText},
    {"csv", ImportKind::DelimitedText}, {"qvmdb", ImportKind::CardFile},  {"qvmdbs", ImportKind::CardFile},
    {"qvmx", ImportKind::Version4Xml},  {"qvm", ImportKind::OldVersions}, {"xml", ImportKind::XmlDataset},
};

}  // namespace

const ImportFormat* importFormatFor(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const ImportFormat& format : kFormats) {
        if (extension == QLatin1String(format.extension))
            return &format;
    }
    return nullptr;
}

}  // namespace brevann
