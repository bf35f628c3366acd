// The card table as XML (export-xml / .xml import): any bytes as the file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "import/xmldata/CardsXmlReader.h"

using namespace brevann;

namespace {

QTemporaryDir* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    folder = new QTemporaryDir(QDir::tempPath() + "/brevann-fuzz-xml-XXXXXX");
    // libFuzzer ends the process through exit(): the folder goes then.
    std::atexit([] { delete folder; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder->filePath("cards.xml");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    std::vector<CardRow> rows;
    volatile qsizetype sink = 0;
    if (readCardsXml(path, rows, 1 << 20))
        for (const CardRow& row : rows)
            sink = sink + row.title.size() + row.cardB.size() + row.settings.size();
    return 0;
}
