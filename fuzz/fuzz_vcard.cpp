// vCard reader: any bytes as a .vcf file.
#include <QDateTime>

#include "fuzz/FuzzSupport.h"
#include "import/vcard/VCardReader.h"

using namespace brevann;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once and fixed, so each run sees the same file time and a crash repeats from its input
    // alone.
    static const QDateTime fileTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    const VCardResult result = readVCardText(fuzzBytes(data, size), fileTime);
    // Summing sizes into the volatile sink touches every field the reader produced.
    volatile qsizetype sink = result.error.size();
    for (const ImportedCard& card : result.cards)
        sink = sink + card.title.size() + card.plainText.size() + card.modified.size();
    return 0;
}
