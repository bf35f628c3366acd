// Windows Cardfile reader: any bytes, under a few code pages.
#include "fuzz/FuzzSupport.h"
#include "import/crd/CrdReader.h"

using namespace brevann;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const codepages[] = {"WINDOWS-1252", "WINDOWS-1251", "CP437", "UTF-8"};
    const QByteArray bytes = fuzzBytes(data, size);
    // The last byte picks the code page, so the file part stays as it is.
    const char* codepage = codepages[size ? data[size - 1] % 4 : 0];
    const CrdResult result = readCrdBytes(bytes, codepage, QStringLiteral("fuzz.crd"));
    volatile qsizetype sink = result.error.size();
    for (const ImportedCard& card : result.cards)
        sink = sink + card.title.size() + card.plainText.size() + card.cardB.size();
    return 0;
}
