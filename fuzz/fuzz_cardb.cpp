// The cardB stream decoder. Half the inputs are taken as they are; the other
// half get a valid header and block checksums first, so the fuzzer reaches
// the block and picture parsing behind the CRCs.
#include <array>

#include "document/CardDocument.h"
#include "fuzz/FuzzSupport.h"

using namespace brevann;

namespace {

quint32 crc32(const char* data, qsizetype size)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ uchar(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

quint32 getU32(const char* p)
{
    const auto* u = reinterpret_cast<const uchar*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

void setU32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// Header from the first byte (the picture count), payload from the rest,
// each block's CRC put right where its size says it ends.
QByteArray repaired(const QByteArray& input)
{
    QByteArray payload = input.mid(1);
    qsizetype pos = 0;
    while (pos + 8 <= payload.size()) {
        const quint32 size = getU32(payload.constData() + pos);
        if (quint64(size) + 8 > quint64(payload.size() - pos))
            break;
        setU32(payload.data() + pos + 4 + size, crc32(payload.constData() + pos + 4, size));
        pos += 8 + qsizetype(size);
    }
    QByteArray stream("\x89"
                      "BVC",
                      4);
    stream.resize(20);
    setU32(stream.data() + 4, 1);
    setU32(stream.data() + 8, quint32(payload.size()));
    setU32(stream.data() + 12, input.isEmpty() ? 0 : uchar(input[0]) % 4);
    setU32(stream.data() + 16, crc32(stream.constData(), 16));
    return stream + payload;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray stream = fuzzBytes(data, size);
    if (size > 0 && (data[0] & 0x80))
        stream = repaired(stream);
    volatile qsizetype sink = 0;
    try {
        sink = sink + CardDocument::plainTextOf(stream).size();
    } catch (const DocumentError&) {
    }
    try {
        const CardDocument doc = CardDocument::decode(stream);
        sink = sink + doc.html.size() + doc.pictures.size();
    } catch (const DocumentError&) {
    }
    return 0;
}
