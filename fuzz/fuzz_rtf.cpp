// RTF reader into a text document, then the card body made from it.
#include <QTextDocument>

#include "document/CardDocument.h"
#include "formats/rtf/RtfReader.h"
#include "fuzz/FuzzSupport.h"

using namespace brevann;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTextDocument document;
    QString error;
    const QByteArray bytes = fuzzBytes(data, size);
    volatile qsizetype sink = looksLikeRtf(bytes) ? 1 : 0;
    if (readRtf(bytes, document, &error))
        sink = sink + CardDocument::fromTextDocument(document).encode().size();
    return 0;
}
