#include "document/CardDocument.h"

#include "document/CardAttachment.h"
#include "document/CardTextDocument.h"
#include "document/StoredHtmlReader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <zlib.h>

namespace brevann {

DocumentError::DocumentError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text)
{
}

namespace {

constexpr char kMagic[4] = {'\x89', 'B', 'V', 'C'};
constexpr quint32 kVersion = 2;
// The version of a stream that holds its HTML: what every earlier build
// wrote and reads.
constexpr quint32 kVersionWithHtml = 1;
constexpr qsizetype kHeaderSize = 20;
constexpr qsizetype kEmptyBlockSize = 8;    // size + CRC
constexpr qsizetype kMinPictureBlock = 16;  // size + name size + format size + CRC

// Where the original bytes of registered pictures are kept on a QTextDocument:
// the layout may swap a byte resource for the decoded image, so the resource
// itself cannot be trusted to give the bytes back.
constexpr char kPictureProperty[] = "brevannCardPictures";

// CRC-32 as in zip and PNG, by zlib: every body read checks its blocks, and
// a search through every card of a big file reads them all.
quint32 crc32(const char* data, qsizetype size)
{
    return quint32(::crc32_z(0, reinterpret_cast<const Bytef*>(data), size_t(size)));
}

void putU32(QByteArray& out, quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.append(b, 4);
}

void setU32(QByteArray& out, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

quint32 getU32(const char* p)
{
    const auto* u = reinterpret_cast<const uchar*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

quint32 checkedSize(qsizetype size)
{
    if (size < 0 || quint64(size) > 0xFFFFFFFFu)
        throw DocumentError(QStringLiteral("The card body is too large to be stored."));
    return quint32(size);
}

void putBlock(QByteArray& out, const QByteArray& data)
{
    putU32(out, checkedSize(data.size()));
    out.append(data);
    putU32(out, crc32(data.constData(), data.size()));
}

[[noreturn]] void throwTruncated()
{
    throw DocumentError(QStringLiteral("The card body is incomplete: it ends too early."));
}

[[noreturn]] void throwDamaged()
{
    throw DocumentError(QStringLiteral("The card body is damaged: its checksum does not match."));
}

[[noreturn]] void throwInconsistent()
{
    throw DocumentError(QStringLiteral("The card body is damaged: its sizes do not fit together."));
}

// Reads forward through a stream; every size is checked against what is left
// before anything is touched or allocated.
class Reader {
public:
    Reader(const QByteArray& stream, qsizetype pos) : m_data(stream.constData()), m_pos(pos), m_end(stream.size()) { }

    qsizetype left() const { return m_end - m_pos; }

    quint32 u32()
    {
        if (left() < 4)
            throwTruncated();
        const quint32 v = getU32(m_data + m_pos);
        m_pos += 4;
        return v;
    }

    // One block's data, CRC checked; points into the stream.
    QByteArrayView block()
    {
        const quint32 size = u32();
        if (quint64(size) + 4 > quint64(left()))
            throwTruncated();
        const char* start = m_data + m_pos;
        m_pos += size;
        if (u32() != crc32(start, size))
            throwDamaged();
        return QByteArrayView(start, size);
    }

private:
    const char* m_data;
    qsizetype m_pos;
    qsizetype m_end;
};

// A field inside a picture block, whose CRC has already been checked.
QByteArrayView takeField(QByteArrayView& rest)
{
    if (rest.size() < 4)
        throwInconsistent();
    const quint32 size = getU32(rest.data());
    if (quint64(size) > quint64(rest.size() - 4))
        throwInconsistent();
    const QByteArrayView field = rest.sliced(4, size);
    rest = rest.sliced(4 + qsizetype(size));
    return field;
}

struct Header {
    quint32 version = 0;
    quint32 pictureCount = 0;
};

// Checks magic, version, header CRC and the total size; leaves the reader at
// the first payload block.
Header readHeader(const QByteArray& stream)
{
    if (!CardDocument::looksLikeStream(stream))
        throw DocumentError(QStringLiteral("The card body is not in a format this program can read."));
    if (stream.size() < 8)
        throwTruncated();
    // Magic and version stay where they are in every version, so a newer
    // stream is recognised as such before anything else is looked at.
    const quint32 version = getU32(stream.constData() + 4);
    if (version > kVersion)
        throw DocumentError(QStringLiteral("The card body was written by a newer version of the program "
                                           "(format %1); this version reads format %2.")
                                .arg(version)
                                .arg(kVersion));
    if (version == 0)
        throw DocumentError(QStringLiteral("The card body is not in a format this program can read."));
    if (stream.size() < kHeaderSize)
        throwTruncated();
    if (getU32(stream.constData() + 16) != crc32(stream.constData(), 16))
        throwDamaged();
    const quint64 payloadSize = getU32(stream.constData() + 8);
    const quint64 actual = quint64(stream.size() - kHeaderSize);
    if (payloadSize > actual)
        throwTruncated();
    if (payloadSize < actual)
        throwInconsistent();
    Header header;
    header.version = version;
    header.pictureCount = getU32(stream.constData() + 12);
    // Text and HTML blocks plus the smallest possible picture blocks must fit.
    if (quint64(header.pictureCount) * kMinPictureBlock + 2 * kEmptyBlockSize > payloadSize)
        throwInconsistent();
    return header;
}

QVariantHash registeredPictures(const QTextDocument& document)
{
    return document.property(kPictureProperty).toHash();
}

// Every image name the document shows, in document order, each once.
QStringList imageNames(const QTextDocument& document)
{
    QStringList names;
    QSet<QString> seen;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (!name.isEmpty() && !seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
    }
    return names;
}

}  // namespace

namespace {

// The HTML fromPlainText() writes, piece by piece: hasPlainTextHtml() reads
// a body against the same pieces.
// Blank runs and tabs must survive, hence pre-wrap; an empty line needs the
// empty-paragraph marker or the HTML reader drops it.
constexpr QStringView kPlainHead =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
    u"<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /></head><body>\n";
constexpr QStringView kPlainPara = u"<p style=\"margin-top:0px; margin-bottom:0px; white-space:pre-wrap;\">";
constexpr QStringView kPlainParaEnd = u"</p>\n";
constexpr QStringView kPlainEmptyPara =
    u"<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; white-space:pre-wrap;\"><br /></p>\n";
constexpr QStringView kPlainTail = u"</body></html>";

// The escaped form of one character in that HTML, or null when it stands
// for itself.
const char16_t* plainEscape(QChar c)
{
    switch (c.unicode()) {
    case '&':
        return u"&amp;";
    case '<':
        return u"&lt;";
    case '>':
        return u"&gt;";
    case '"':
        return u"&quot;";
    default:
        return nullptr;
    }
}

// Calls line(view) for each line of text: "\n", "\r\n" and "\r" all end one.
template <typename LineFn> void forEachLine(QStringView all, LineFn&& line)
{
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        line(all.sliced(start, end - start));
        if (end >= all.size())
            return;
        start = end + 1;
        if (all[end] == u'\r' && start < all.size() && all[start] == u'\n')
            ++start;
    }
}

// Reads text forward, one expected piece at a time.
class PlainHtmlMatch {
public:
    explicit PlainHtmlMatch(QStringView html) : m_html(html) { }

    bool take(QStringView piece)
    {
        if (!m_html.sliced(m_pos).startsWith(piece))
            return false;
        m_pos += piece.size();
        return true;
    }

    bool takeEscaped(QStringView line)
    {
        for (const QChar c : line) {
            if (const char16_t* escaped = plainEscape(c)) {
                if (!take(QStringView(escaped)))
                    return false;
            } else if (m_pos >= m_html.size() || m_html[m_pos] != c) {
                return false;
            } else {
                ++m_pos;
            }
        }
        return true;
    }

    bool atEnd() const { return m_pos == m_html.size(); }

private:
    QStringView m_html;
    qsizetype m_pos = 0;
};

// The format Qt's HTML reader gives each paragraph of fromPlainText()'s HTML,
// learned from the reader itself; none when a text paragraph and an empty
// one come out differently, which the quick way cannot copy.
std::optional<QTextBlockFormat> learnPlainParagraphFormat()
{
    QTextDocument sample;
    QString html;
    for (const QStringView piece :
         {kPlainHead, kPlainPara, QStringView(u"a"), kPlainParaEnd, kPlainEmptyPara, kPlainTail})
        html += piece;
    sample.setHtml(html);
    if (sample.blockCount() != 2 || sample.begin().text() != u"a" || !sample.lastBlock().text().isEmpty())
        return std::nullopt;
    const QTextBlockFormat text = sample.begin().blockFormat();
    if (text != sample.lastBlock().blockFormat() || sample.begin().charFormat() != QTextCharFormat()
        || sample.lastBlock().charFormat() != QTextCharFormat())
        return std::nullopt;
    return text;
}

}  // namespace

const QTextBlockFormat* CardDocument::plainParagraphFormat()
{
    static const std::optional<QTextBlockFormat> format = learnPlainParagraphFormat();
    return format ? &*format : nullptr;
}

bool CardDocument::hasPlainTextHtml() const
{
    if (!pictures.isEmpty())
        return false;
    PlainHtmlMatch match(html);
    if (!match.take(kPlainHead))
        return false;
    bool same = true;
    forEachLine(plainText, [&](QStringView line) {
        if (!same)
            return;
        if (line.isEmpty())
            same = match.take(kPlainEmptyPara);
        else
            same = match.take(kPlainPara) && match.takeEscaped(line) && match.take(kPlainParaEnd);
    });
    return same && match.take(kPlainTail) && match.atEnd();
}

namespace {

// The text with every line ended by "\n" alone, as fromPlainText() keeps it.
QString withNewlineEnds(const QString& text)
{
    if (!text.contains(u'\r'))
        return text;
    QString plain;
    plain.reserve(text.size());
    bool first = true;
    forEachLine(text, [&](QStringView line) {
        if (!first)
            plain += u'\n';
        first = false;
        plain += line;
    });
    return plain;
}

// The HTML of a text whose lines end in "\n".
QString plainHtmlOf(const QString& plain)
{
    QString html;
    html.reserve(kPlainHead.size() + plain.size() * 11 / 10 + kPlainTail.size() + 64);
    html += kPlainHead;
    forEachLine(plain, [&](QStringView line) {
        if (line.isEmpty()) {
            html += kPlainEmptyPara;
            return;
        }
        html += kPlainPara;
        for (const QChar c : line) {
            if (const char16_t* escaped = plainEscape(c))
                html += QStringView(escaped);
            else
                html += c;
        }
        html += kPlainParaEnd;
    });
    html += kPlainTail;
    return html;
}

QByteArray encodeStream(quint32 version, const QByteArray& text, const QByteArray& html,
                        const QList<CardPicture>& pictures)
{
    // The header's sizes and checksum are filled in at the end: the payload
    // is written in place, not built apart and copied after the header.
    QByteArray out;
    out.reserve(kHeaderSize + text.size() + html.size() + 2 * kEmptyBlockSize);
    out.append(kMagic, 4);
    putU32(out, version);
    putU32(out, 0);
    putU32(out, checkedSize(pictures.size()));
    putU32(out, 0);
    putBlock(out, text);
    putBlock(out, html);
    for (const CardPicture& picture : pictures) {
        QByteArray data;
        const QByteArray name = picture.name.toUtf8();
        const QByteArray format = picture.format.toUtf8();
        data.reserve(8 + name.size() + format.size() + picture.bytes.size());
        putU32(data, checkedSize(name.size()));
        data.append(name);
        putU32(data, checkedSize(format.size()));
        data.append(format);
        data.append(picture.bytes);
        putBlock(out, data);
    }
    setU32(out, 8, checkedSize(out.size() - kHeaderSize));
    setU32(out, 16, crc32(out.constData(), 16));
    return out;
}

}  // namespace

CardDocument CardDocument::fromPlainText(const QString& text)
{
    CardDocument doc;
    doc.plainText = withNewlineEnds(text);
    doc.html = plainHtmlOf(doc.plainText);
    return doc;
}

QByteArray CardDocument::encode() const
{
    // A body of plain lines keeps only its text; its HTML is made again
    // when it is read.
    if (hasPlainTextHtml())
        return encodeStream(kVersion, plainText.toUtf8(), {}, {});
    return encodeStream(kVersionWithHtml, plainText.toUtf8(), html.toUtf8(), pictures);
}

QByteArray CardDocument::encodePlainText(const QString& text)
{
    return encodeStream(kVersion, withNewlineEnds(text).toUtf8(), {}, {});
}

CardDocument CardDocument::decode(const QByteArray& stream)
{
    CardDocument doc;
    // A card without a body is stored as NULL: that is an empty document.
    if (stream.isEmpty())
        return doc;
    const Header header = readHeader(stream);
    Reader reader(stream, kHeaderSize);
    doc.plainText = QString::fromUtf8(reader.block());
    doc.html = QString::fromUtf8(reader.block());
    if (doc.html.isEmpty() && header.version > kVersionWithHtml)
        doc.html = plainHtmlOf(doc.plainText);
    doc.pictures.reserve(header.pictureCount);
    for (quint32 i = 0; i < header.pictureCount; ++i) {
        QByteArrayView rest = reader.block();
        CardPicture picture;
        picture.name = QString::fromUtf8(takeField(rest));
        picture.format = QString::fromUtf8(takeField(rest));
        picture.bytes = rest.toByteArray();
        doc.pictures.append(picture);
    }
    if (reader.left() != 0)
        throwInconsistent();
    return doc;
}

QString CardDocument::plainTextOf(const QByteArray& stream)
{
    if (stream.isEmpty())
        return {};
    readHeader(stream);
    Reader reader(stream, kHeaderSize);
    return QString::fromUtf8(reader.block());
}

bool CardDocument::looksLikeStream(const QByteArray& stream)
{
    return stream.size() >= 4 && std::equal(kMagic, kMagic + 4, stream.constData());
}

void CardDocument::addPicture(QTextDocument& document, const CardPicture& picture)
{
    // Qt decodes a byte resource itself when the picture is laid out; an
    // embedded file is shown by its icon instead. Without a GUI application
    // nothing is laid out, and Qt's HTML reader would make a QPixmap of a
    // picture used as a background, which needs one: the bytes are only kept.
    if (CardTextDocument::canDrawPictures()) {
        const QVariant shown = CardAttachment::isAttachment(picture)
            ? QVariant(CardAttachment::iconFor(CardAttachment::fileNameOf(picture.name)))
            : QVariant(picture.bytes);
        document.addResource(QTextDocument::ImageResource, QUrl(picture.name), shown);
    }
    QVariantHash registered = registeredPictures(document);
    registered.insert(picture.name, QVariantList{picture.format, picture.bytes});
    document.setProperty(kPictureProperty, registered);
}

void CardDocument::toTextDocument(QTextDocument& document) const
{
    document.clear();  // also drops the previous card's resources
    document.setProperty(kPictureProperty, QVariant());
    for (const CardPicture& picture : pictures)
        addPicture(document, picture);
    // A body of plain lines is by far the most common kind (every import
    // from text writes one); Qt's HTML reader takes ten times as long over
    // it as putting the lines in directly, with the format it would give them.
    const QTextBlockFormat* plain = plainParagraphFormat();
    if (plain && hasPlainTextHtml()) {
        // Loading leaves nothing to undo, as the HTML reader does.
        const bool undo = document.isUndoRedoEnabled();
        document.setUndoRedoEnabled(false);
        document.setPlainText(plainText);
        QTextCursor all(&document);
        all.select(QTextCursor::Document);
        all.setBlockFormat(*plain);
        document.setUndoRedoEnabled(undo);
        return;
    }
    // So are bodies the editor wrote, in the plainer of their shapes.
    if (StoredHtmlReader::read(html, document))
        return;
    document.setHtml(html);
}

CardDocument CardDocument::fromTextDocument(const QTextDocument& document)
{
    CardDocument doc;
    doc.html = document.toHtml();
    // A picture or other object stands in the document's text as U+FFFC; the
    // stored text is what a search or a text export reads, so it goes.
    doc.plainText = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
    doc.pictures = picturesOf(document);
    return doc;
}

QList<CardPicture> CardDocument::picturesOf(const QTextDocument& document)
{
    QList<CardPicture> pictures;
    const QVariantHash registered = registeredPictures(document);
    for (const QString& name : imageNames(document)) {
        CardPicture picture;
        picture.name = name;
        const auto known = registered.constFind(name);
        if (known != registered.constEnd()) {
            const QVariantList entry = known->toList();
            if (entry.size() == 2) {
                picture.format = entry.at(0).toString();
                picture.bytes = entry.at(1).toByteArray();
                pictures.append(picture);
                continue;
            }
        }
        // A picture held in the body itself.
        picture.bytes = CardTextDocument::pictureInDataUrl(name);
        if (!picture.bytes.isEmpty()) {
            picture.format = imageFormatOf(picture.bytes);
            pictures.append(picture);
            continue;
        }
        // An image that reached a card's document some other way (a pasted
        // image). Only a card's document is asked: a plain one loads a name it
        // does not hold as a file.
        const auto* card = qobject_cast<const CardTextDocument*>(&document);
        if (!card)
            continue;
        const QVariant resource = card->resource(QTextDocument::ImageResource, QUrl(name));
        if (CardTextDocument::isMissingPicture(resource))
            continue;
        if (resource.typeId() == QMetaType::QByteArray) {
            picture.bytes = resource.toByteArray();
            picture.format = imageFormatOf(picture.bytes);
            if (picture.format.isEmpty())
                continue;
        } else if (resource.canConvert<QImage>()) {
            const QImage image = resource.value<QImage>();
            if (image.isNull())
                continue;
            QBuffer buffer(&picture.bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                continue;
            picture.format = QStringLiteral("png");
        } else {
            continue;
        }
        pictures.append(picture);
    }
    return pictures;
}

QByteArray CardDocument::withMarkerAtStart(const QByteArray& stream, const QString& name)
{
    CardDocument doc = stream.isEmpty() ? fromPlainText(QString()) : decode(stream);
    const QString anchor = "<a name=\"" + name.toHtmlEscaped() + "\"></a>";
    const qsizetype body = doc.html.indexOf(QLatin1String("<body"));
    const qsizetype para = doc.html.indexOf(QLatin1String("<p"), body < 0 ? 0 : body);
    const qsizetype paraEnd = para < 0 ? -1 : doc.html.indexOf(QLatin1Char('>'), para);
    if (paraEnd >= 0) {
        doc.html.insert(paraEnd + 1, anchor);
    } else {
        const qsizetype bodyEnd = doc.html.lastIndexOf(QLatin1String("</body>"));
        doc.html.insert(bodyEnd < 0 ? doc.html.size() : bodyEnd, "<p>" + anchor + "</p>");
    }
    return doc.encode();
}

QString CardDocument::imageFormatOf(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
}

}  // namespace brevann
