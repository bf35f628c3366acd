// Version 4 XML card file (.qvmx): the model and every card's conversion.
#include "formats/v4/V4CardFile.h"
#include "fuzz/FuzzSupport.h"
#include "import/v4/V4Conversion.h"

using namespace brevann;

// Runs the shared start-up once, before libFuzzer passes any input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tCardFile file;
    QString error;
    // Input the loader rejects ends the run; only a loaded file goes on to conversion.
    if (!file.loadFromBytes(fuzzBytes(data, size), &error))
        return 0;
    // Writes to a volatile cannot be dropped, so every card conversion and every group's member
    // list is actually used.
    volatile qsizetype sink = 0;
    for (int i = 0; i < file.Cards().count(); ++i) {
        const CardRow row = cardRowFromV4(*file.Cards().card(i));
        sink = sink + row.title.size() + row.cardB.size();
    }
    for (int i = 0; i < file.Groups().count(); ++i)
        sink = sink + file.Groups().group(i)->members().size();
    return 0;
}
