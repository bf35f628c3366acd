#include "import/crd/CrdReader.h"

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace brevann {

namespace {

constexpr qint64 kEntrySize = 52;
constexpr qint64 kTitleOffset = 11;
constexpr qint64 kTitleSize = 41;         // 40 characters and the terminating zero
constexpr qint64 kOlePlacementSize = 14;  // character size, rectangle, object type
// Cardfile wrote its text in the 16-pixel system font; a picture's y position
// in lines says which text line it stood beside.
constexpr int kCardLineHeight = 16;

const QString kCorrupted = QStringLiteral("crd file corrupted");

// Reads little-endian fields from a byte array; every read fails instead of
// running past the end, so no length from the file is trusted.
class ByteCursor {
public:
    ByteCursor(const QByteArray& bytes, qint64 pos) : m_bytes(bytes), m_pos(pos) { }

    qint64 left() const { return m_pos > m_bytes.size() ? -1 : m_bytes.size() - m_pos; }

    bool skip(qint64 n)
    {
        if (n < 0 || left() < n)
            return false;
        m_pos += n;
        return true;
    }

    bool take(qint64 n, QByteArray& out)
    {
        if (n < 0 || left() < n)
            return false;
        out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return true;
    }

    bool u16(quint32& v) { return number(2, v); }
    bool u32(quint32& v) { return number(4, v); }

private:
    bool number(int size, quint32& v)
    {
        if (left() < size)
            return false;
        v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | static_cast<uchar>(m_bytes.at(m_pos + i));
        m_pos += size;
        return true;
    }

    const QByteArray& m_bytes;
    qint64 m_pos;
};

// The file's 8-bit code page to Unicode through iconv; a byte the code page
// does not define becomes U+FFFD rather than ending the text.
class TextDecoder {
public:
    explicit TextDecoder(const QByteArray& codepage) : m_cd(iconv_open("UTF-8", codepage.constData())) { }
    ~TextDecoder()
    {
        if (valid())
            iconv_close(m_cd);
    }
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    QString decode(const QByteArray& bytes) const
    {
        if (!valid())
            return decodeWindows1252(bytes);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray input = bytes;
        char* in = input.data();
        size_t inLeft = static_cast<size_t>(input.size());
        QByteArray utf8;
        char buffer[1024];
        while (inLeft > 0) {
            char* out = buffer;
            size_t outLeft = sizeof buffer;
            const size_t done = iconv(m_cd, &in, &inLeft, &out, &outLeft);
            utf8.append(buffer, out - buffer);
            if (done != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG && out != buffer)
                continue;
            // Undefined or incomplete sequence (or no progress at all): skip a byte.
            utf8.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
        }
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &out, &outLeft);  // a stateful code page's closing bytes
        utf8.append(buffer, out - buffer);
        return QString::fromUtf8(utf8);
    }

private:
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    iconv_t m_cd;
};

// Text up to its first zero byte, lines ended by "\n".
QString cardText(const QByteArray& raw, const TextDecoder& decoder)
{
    const qsizetype zero = raw.indexOf('\0');
    QString text = decoder.decode(zero < 0 ? raw : raw.left(zero));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A card's text block: its length, then the bytes; an empty text becomes
// one blank. False when the block runs past the end of the file.
bool readTextBlock(ByteCursor& cursor, const TextDecoder& decoder, ImportedCard& card)
{
    quint32 textLen = 0;
    QByteArray raw;
    if (!cursor.u16(textLen) || !cursor.take(textLen, raw))
        return false;
    const QString text = cardText(raw, decoder);
    card.plainText = text.isEmpty() ? QStringLiteral(" ") : text;
    return true;
}

// A Windows monochrome device-dependent bitmap: rows padded to 16 bits, top row
// first, bit 7 the leftmost pixel, 1 white. Null when the sizes do not fit.
QImage monochromeImage(quint32 width, quint32 height, const QByteArray& bits)
{
    if (width == 0 || height == 0)
        return QImage();
    const qint64 stride = (qint64(width) + 15) / 16 * 2;
    if (stride * height > bits.size())
        return QImage();
    QImage image(int(width), int(height), QImage::Format_Mono);
    if (image.isNull())
        return image;
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const qint64 rowBytes = (qint64(width) + 7) / 8;
    for (quint32 y = 0; y < height; ++y)
        memcpy(image.scanLine(int(y)), bits.constData() + y * stride, size_t(rowBytes));
    return image;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

// The text's lines with the picture as a paragraph of its own before the line
// it stood beside on the card.
QByteArray bodyWithPicture(const QString& text, const QByteArray& png, quint32 y)
{
    QStringList lines;
    if (!text.isEmpty())
        lines = text.split(QLatin1Char('\n'));
    const qsizetype pictureAt = std::min<qsizetype>(y / kCardLineHeight, lines.size());
    const CardPicture picture{QStringLiteral("cardfile-picture.png"), QStringLiteral("png"), png};

    CardTextDocument document;
    CardDocument::addPicture(document, picture);
    QTextCursor cursor(&document);
    for (qsizetype i = 0; i <= lines.size(); ++i) {
        if (i == pictureAt) {
            if (i > 0)
                cursor.insertBlock();
            cursor.insertImage(picture.name);
        }
        if (i < lines.size()) {
            if (i > 0 || pictureAt == 0)
                cursor.insertBlock();
            cursor.insertText(lines.at(i));
        }
    }
    return CardDocument::fromTextDocument(document).encode();
}

// Text and picture of a Windows 3.0 card; false when the block leaves the file.
bool readMgcBlock(const QByteArray& bytes, qint64 at, const TextDecoder& decoder, ImportedCard& card)
{
    ByteCursor cursor(bytes, at);
    quint32 bitmapLen = 0;
    if (!cursor.u16(bitmapLen))
        return false;
    quint32 width = 0, height = 0, x = 0, y = 0;
    QByteArray bits;
    if (bitmapLen != 0) {
        if (!cursor.u16(width) || !cursor.u16(height) || !cursor.u16(x) || !cursor.u16(y)
            || !cursor.take(bitmapLen, bits))
            return false;
    }
    if (!readTextBlock(cursor, decoder, card))
        return false;
    if (bitmapLen != 0) {
        const QByteArray png = pngBytes(monochromeImage(width, height, bits));
        if (!png.isEmpty())
            card.cardB = bodyWithPicture(card.plainText == QLatin1String(" ") ? QString() : card.plainText, png, y);
    }
    return true;
}

bool skipString(ByteCursor& cursor, QByteArray* value = nullptr)
{
    quint32 length = 0;
    QByteArray bytes;
    if (!cursor.u32(length) || !cursor.take(length, bytes))
        return false;
    if (value)
        *value = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    return true;
}

// The data of a presentation (or static) object after its class name.
bool skipPresentationData(ByteCursor& cursor, const QByteArray& className)
{
    quint32 value = 0;
    if (className == "METAFILEPICT" || className == "BITMAP" || className == "DIB") {
        if (!cursor.u32(value) || !cursor.u32(value))  // width, height
            return false;
    } else {
        quint32 clipboardFormat = 0;
        if (!cursor.u32(clipboardFormat))
            return false;
        if (clipboardFormat == 0 && !skipString(cursor))
            return false;
    }
    quint32 size = 0;
    return cursor.u32(size) && cursor.skip(size);
}

// Walks an OLE 1.0 object to its end: its size is stored nowhere.
bool skipOleObject(ByteCursor& cursor)
{
    quint32 version = 0, formatId = 0;
    QByteArray className;
    if (!cursor.u32(version) || !cursor.u32(formatId) || !skipString(cursor, &className))
        return false;
    if (formatId == 3)  // static: a picture without a server
        return skipPresentationData(cursor, className);
    if (formatId != 1 && formatId != 2)
        return false;
    if (!skipString(cursor) || !skipString(cursor))  // topic, item
        return false;
    quint32 value = 0;
    if (formatId == 2) {
        if (!cursor.u32(value) || !cursor.skip(value))  // native data
            return false;
    } else if (!skipString(cursor) || !cursor.u32(value) || !cursor.u32(value)) {
        return false;  // network name, network type, update option
    }
    quint32 presentationId = 0;
    if (!cursor.u32(version) || !cursor.u32(presentationId))
        return false;
    if (presentationId == 0)
        return true;
    if (presentationId != 5 || !skipString(cursor, &className))
        return false;
    return skipPresentationData(cursor, className);
}

// Text of a Windows 3.1 card, its object skipped; false when the block leaves
// the file or the object cannot be walked.
bool readRrgBlock(const QByteArray& bytes, qint64 at, const TextDecoder& decoder, ImportedCard& card)
{
    ByteCursor cursor(bytes, at);
    quint32 objectFlag = 0;
    if (!cursor.u16(objectFlag))
        return false;
    if (objectFlag != 0) {
        quint32 objectId = 0;
        if (!cursor.u32(objectId) || !skipOleObject(cursor) || !cursor.skip(kOlePlacementSize))
            return false;
    }
    if (!readTextBlock(cursor, decoder, card))
        return false;
    return true;
}

QString cardsText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" card") : QStringLiteral(" cards"));
}

// What a damaged file gave: the cards kept, and either that the rest of the
// file could not be read (unreadTexts < 0) or how many of the cards lost
// their text.
QString corruptedText(const QString& fileName, qsizetype kept, int unreadTexts)
{
    QString text = kCorrupted;
    if (!fileName.isEmpty())
        text += QStringLiteral(": ") + fileName;
    text += QStringLiteral("\r\n") + cardsText(kept) + QStringLiteral(" kept; ");
    if (unreadTexts < 0)
        return text + QStringLiteral("the rest of the file could not be read.");
    return text + QStringLiteral("the text of ") + QString::number(unreadTexts)
        + QStringLiteral(" of them could not be read.");
}

QString wrongSignatureText(const QString& fileName)
{
    return QStringLiteral("Wrong file signature. Probably ") + fileName + QStringLiteral(" is not Microsoft CRD file.");
}

}  // namespace

CrdResult readCrdBytes(const QByteArray& bytes, const QByteArray& codepage, const QString& fileName)
{
    CrdResult result;
    const bool mgc = bytes.startsWith("MGC");
    if (!mgc && !bytes.startsWith("RRG")) {
        result.ok = false;
        result.error = wrongSignatureText(fileName);
        return result;
    }
    const qint64 headerSize = mgc ? 5 : 9;
    ByteCursor header(bytes, headerSize - 2);
    quint32 count = 0;
    if (!header.u16(count)) {
        result.ok = false;
        result.error = corruptedText(fileName, 0, -1);
        return result;
    }

    const TextDecoder decoder(codepage);
    bool indexCut = false;
    int unreadTexts = 0;
    // The data blocks follow the whole index: an entry reaching into a block
    // that an earlier entry points at is no entry, but the count was wrong.
    qint64 firstBlock = bytes.size();
    for (quint32 i = 0; i < count; ++i) {
        const qint64 entryAt = headerSize + kEntrySize * i;
        ByteCursor entry(bytes, entryAt + 6);
        quint32 dataAt = 0;
        if (entryAt + kEntrySize > firstBlock || !entry.u32(dataAt)) {
            indexCut = true;  // nothing more to find
            break;
        }
        QByteArray title = bytes.mid(entryAt + kTitleOffset, kTitleSize);
        const qsizetype zero = title.indexOf('\0');
        if (zero >= 0)
            title.truncate(zero);

        ImportedCard card;
        card.title = decoder.decode(title);
        // A block inside the header or the index itself is damage too.
        const bool inData = qint64(dataAt) >= entryAt + kEntrySize;
        const bool read =
            inData && (mgc ? readMgcBlock(bytes, dataAt, decoder, card) : readRrgBlock(bytes, dataAt, decoder, card));
        if (inData && qint64(dataAt) < bytes.size())
            firstBlock = std::min<qint64>(firstBlock, dataAt);
        if (!read) {
            // Every card is reachable through its own index entry, so one
            // damaged block costs only its own body.
            card.plainText = QStringLiteral(" ");
            card.cardB.clear();
            ++unreadTexts;
        }
        result.cards.append(card);
    }
    if (indexCut || unreadTexts > 0) {
        result.ok = false;
        result.error = corruptedText(fileName, result.cards.size(), indexCut ? -1 : unreadTexts);
    }
    return result;
}

CrdResult readCrdFile(const QString& path, const QByteArray& codepage)
{
    if (!fileStartsWith(path, "MGC") && !fileStartsWith(path, "RRG")) {
        CrdResult result;
        result.ok = false;
        result.error = wrongSignatureText(path);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CrdResult result;
        result.ok = false;
        result.error = file.errorString();
        return result;
    }
    return readCrdBytes(file.readAll(), codepage, path);
}

}  // namespace brevann
