// Delimited text (.txt / .csv): decoding, the guessed settings and the cards.
#include "fuzz/FuzzSupport.h"
#include "import/text/DelimitedText.h"
#include "import/text/TextDecoding.h"

using namespace brevann;

// Runs once before the first input and starts the offscreen application.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DelimitedText text;
    text.setText(decodeTextBytes(fuzzBytes(data, size)));
    text.SetDefaults();
    // The volatile sink forces each size to be read, so the calls producing these results are not
    // dropped as unused.
    volatile qsizetype sink = text.previewLines().size() + text.fieldNames().size();
    for (const ImportedCard& card : text.cards())
        sink = sink + card.title.size() + card.plainText.size();
    return 0;
}
