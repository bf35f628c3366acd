/*
 * Checks CardDocument, the stored form of a card body, from three sides: its binary stream, its
 * plain-text bodies and its binding to QTextDocument. Stream tests encode bodies and decode them
 * back, then forge streams by hand with little-endian fields, a bit-by-bit CRC-32 and header
 * checksums rewritten to match. Those forged streams show that truncated, flipped, padded, random
 * or oversized input raises DocumentError with a readable text. Bodies are also loaded by the
 * quick path and by QTextDocument::setHtml, and both documents must match in shape, undo history
 * and modified flag.
 */
#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "document/StoredHtmlReader.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

#include <ostream>

// Google Test looks for a PrintTo overload to show values in failure messages, so failing
// comparisons show the text itself. The quotes make leading and trailing blanks visible.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace brevann {

// Declared inside brevann so that argument-dependent lookup finds it for CardDocument. It prints
// the text and the picture count, never picture bytes.
void PrintTo(const CardDocument& d, std::ostream* os)
{
    *os << "{text " << d.plainText.toStdString() << ", " << d.pictures.size() << " pictures}";
}

namespace {

// Encodes a solid-colour image of the given size in the given Qt image format. A failed save fails
// the calling test through EXPECT_TRUE, so a missing image plugin shows up there rather than as
// empty bytes later.
QByteArray imageBytes(const QSize& size, const char* format, QColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// An independent CRC-32 (bit by bit), so tests can forge streams whose
// checksums are right but whose sizes are absurd.
quint32 referenceCrc(const QByteArray& data)
{
    // Reflected CRC-32: start from all ones, shift out one bit at a time, XOR with the reversed
    // polynomial whenever the bit shifted out was set, and invert the result at the end.
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data) {
        c ^= static_cast<uchar>(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0);
    }
    return ~c;
}

// Writes v little-endian, lowest byte first, over the four bytes starting at at. The array's size
// does not change, so those bytes must already exist.
void setU32(QByteArray& stream, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        stream[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Rewrites a header field and makes the header checksum match again.
QByteArray withHeaderField(QByteArray stream, qsizetype at, quint32 v)
{
    // The header checksum at offset 16 covers bytes 0 to 15, which hold the version (4), payload
    // size (8) and picture count (12). Any of these rewritten without a fresh checksum would be
    // caught by the checksum instead of by the check on the field itself.
    setU32(stream, at, v);
    setU32(stream, 16, referenceCrc(stream.left(16)));
    return stream;
}

// Mixes Lithuanian, Cyrillic, a character outside the basic plane (a surrogate pair in QString)
// and Japanese. It has one referenced PNG and one picture whose format and bytes are both empty,
// so the stream must carry empty fields too.
CardDocument sampleDocument()
{
    CardDocument doc;
    doc.plainText = QStringLiteral("Žalia giria\nПривет 𐐨 日本語");
    doc.html = QStringLiteral("<p>Žalia giria</p><p>Привет 𐐨 日本語<img src=\"kėdė.png\" /></p>");
    doc.pictures = {{QStringLiteral("kėdė.png"), QStringLiteral("png"), imageBytes({3, 2}, "PNG")},
                    {QStringLiteral("empty"), QString(), QByteArray()}};
    return doc;
}

// ---- stream round trip ----------------------------------------------------

TEST(CardDocumentStream, RoundTripsEveryField)
{
    // A body with a picture but no text and no HTML. Its bytes include a zero and 0xFF, so nothing
    // may treat picture data as text.
    CardDocument pictureOnly;
    pictureOnly.pictures = {{QStringLiteral("a"), QStringLiteral("jpeg"), QByteArray("\0\xff\x01", 3)}};
    // The cases are the default body, text with a CR LF pair (fromPlainText turns it into "\n"),
    // the sample and the picture-only body. Each must pass the magic check, decode to an equal
    // body and give the same text through plainTextOf.
    const QList<CardDocument> cases = {CardDocument{}, CardDocument::fromPlainText(QStringLiteral("a\r\nb")),
                                       sampleDocument(), pictureOnly};
    for (const CardDocument& doc : cases) {
        const QByteArray stream = doc.encode();
        EXPECT_TRUE(CardDocument::looksLikeStream(stream));
        EXPECT_EQ(CardDocument::decode(stream), doc);
        EXPECT_EQ(CardDocument::plainTextOf(stream), doc.plainText);
    }
}

// A stream of two blocks (text, HTML) and no picture, laid out by hand.
QByteArray handStream(quint32 version, const QByteArray& text, const QByteArray& html)
{
    // Each block is a 4-byte size, the bytes, then a CRC-32 of the bytes. For text "ab" and empty
    // HTML the payload is 4+2+4 plus 4+0+4, which is 18 bytes.
    QByteArray payload;
    for (const QByteArray& block : {text, html}) {
        QByteArray size(4, '\0');
        QByteArray crc(4, '\0');
        setU32(size, 0, quint32(block.size()));
        setU32(crc, 0, referenceCrc(block));
        payload += size + block + crc;
    }
    QByteArray out("\x89"
                   "BVC",
                   4);
    // Sixteen zero bytes follow the magic, giving a 20-byte header: version at 4, payload size at
    // 8, picture count at 12 and checksum at 16. withHeaderField then sets the picture count to
    // zero and fills in the checksum.
    out += QByteArray(16, '\0');
    setU32(out, 4, version);
    setU32(out, 8, quint32(payload.size()));
    return withHeaderField(out, 12, 0) + payload;
}

// Reads the version at offset 4, little-endian. The top byte is widened to quint32 first because a
// uchar promotes to int, and shifting it by 24 could reach the sign bit.
quint32 versionOf(const QByteArray& stream)
{
    const auto* b = reinterpret_cast<const uchar*>(stream.constData() + 4);
    return b[0] | b[1] << 8 | b[2] << 16 | quint32(b[3]) << 24;
}

TEST(CardDocumentStream, APlainBodyIsStoredAtTheSizeOfItsText)
{
    // Covers empty text, CR LF and a lone CR, only newlines, characters HTML must escape, and
    // non-Latin text including a surrogate pair.
    const QStringList texts = {"", "one", "a\r\nb\rc", "\n\n\n", "<b>&amp;</b> \"q\"", QStringLiteral("Žalia 𐐨")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const CardDocument body = CardDocument::fromPlainText(text);
        const QByteArray stream = body.encode();
        // A plain body must encode as version 2 holding the UTF-8 text and an empty HTML block,
        // byte for byte. encodePlainText must give that same stream straight from the text.
        EXPECT_EQ(stream, handStream(2, body.plainText.toUtf8(), {}));
        EXPECT_EQ(CardDocument::encodePlainText(text), stream);
        EXPECT_EQ(CardDocument::decode(stream), body);  // with the HTML it had
        // Earlier versions stored the HTML in full: it reads the same and is
        // stored compactly the next time.
        const CardDocument old = CardDocument::decode(handStream(1, body.plainText.toUtf8(), body.html.toUtf8()));
        EXPECT_EQ(old, body);
        EXPECT_EQ(old.encode(), stream);
    }
    // Any other body keeps its HTML, in the version earlier builds read.
    CardDocument bold = CardDocument::fromPlainText("a bold word");
    bold.html.replace("bold", "<b>bold</b>");
    // The sample with its pictures, the default-constructed body and the bold body must all be
    // written as version 1.
    for (const CardDocument& doc : {sampleDocument(), CardDocument{}, bold})
        EXPECT_EQ(versionOf(doc.encode()), 1u) << doc.plainText.toStdString();
    // Only the newer version makes an empty HTML block mean plain lines.
    EXPECT_EQ(CardDocument::decode(handStream(1, "text", {})).html, QString());
    // A version-2 stream whose HTML block is not empty keeps that HTML unchanged.
    EXPECT_EQ(CardDocument::decode(handStream(2, "text", "<p>kept</p>")).html, "<p>kept</p>");
}

TEST(CardDocumentStream, EmptyStreamIsAnEmptyBody)
{
    // A card without a body is stored as NULL.
    EXPECT_EQ(CardDocument::decode(QByteArray()), CardDocument{});
    // plainTextOf likewise returns an empty string for empty input instead of raising an error.
    EXPECT_EQ(CardDocument::plainTextOf(QByteArray()), QString());
}

TEST(CardDocumentStream, LooksLikeStreamChecksTheMagicOnly)
{
    const QByteArray stream = sampleDocument().encode();
    // Only the magic is compared, so four bytes are enough even with the rest of the header
    // missing, while three are not. ZIP and RTF openings are refused.
    EXPECT_TRUE(CardDocument::looksLikeStream(stream.left(4)));
    EXPECT_FALSE(CardDocument::looksLikeStream(stream.left(3)));
    EXPECT_FALSE(CardDocument::looksLikeStream(QByteArray("PK\x03\x04 zip")));
    EXPECT_FALSE(CardDocument::looksLikeStream(QByteArray("{\\rtf1 text}")));
}

// ---- malformed streams ----------------------------------------------------

template <typename F> QString errorOf(F&& f)
{
    // Runs f and returns the DocumentError text, or an empty string when f returns normally, so
    // EXPECT_FALSE(...isEmpty()) asserts that an error was raised. It also requires what() to
    // match text(). Other exception types are not caught here and fail the test as unexpected
    // exceptions.
    try {
        f();
    } catch (const DocumentError& e) {
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_EQ(QString::fromStdString(e.what()), e.text());
        return e.text();
    }
    return QString();
}

TEST(CardDocumentStream, EveryTruncationIsAnError)
{
    const QByteArray stream = sampleDocument().encode();
    // Every proper prefix, from one byte up to one byte short, must be refused by both readers.
    // The zero-length prefix is left out because an empty stream is a valid empty body.
    for (qsizetype n = 1; n < stream.size(); ++n) {
        const QByteArray cut = stream.left(n);
        EXPECT_FALSE(errorOf([&] { CardDocument::decode(cut); }).isEmpty()) << "length " << n;
        EXPECT_FALSE(errorOf([&] { CardDocument::plainTextOf(cut); }).isEmpty()) << "length " << n;
    }
}

TEST(CardDocumentStream, EveryFlippedByteIsAnError)
{
    const QByteArray stream = sampleDocument().encode();
    for (qsizetype i = 0; i < stream.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all eight bits of each byte in turn.
        // Every header field, size, checksum and content byte is therefore damaged at least three
        // ways.
        for (const char mask : {'\x01', '\x80', '\xff'}) {
            QByteArray bad = stream;
            bad[i] = char(bad[i] ^ mask);
            EXPECT_FALSE(errorOf([&] { CardDocument::decode(bad); }).isEmpty())
                << "byte " << i << " mask " << int(uchar(mask));
        }
    }
}

TEST(CardDocumentStream, TrailingBytesAreAnError)
{
    const QByteArray stream = sampleDocument().encode();
    // One extra zero byte after a well-formed stream is refused, so a stream must end exactly
    // where its content does.
    EXPECT_FALSE(errorOf([&] { CardDocument::decode(stream + QByteArray(1, '\0')); }).isEmpty());
}

TEST(CardDocumentStream, GarbageIsAnError)
{
    // A fixed seed keeps the 500 rounds identical on every run, so a failing round number can be
    // reproduced. Lengths run from 1 to 199 bytes.
    QRandomGenerator random(20240501);
    for (int round = 0; round < 500; ++round) {
        QByteArray garbage(int(random.bounded(1, 200)), Qt::Uninitialized);
        for (char& c : garbage)
            c = char(random.bounded(256));
        if (round % 2 == 0)  // half of them get past the magic check
            garbage = QByteArray("\x89"
                                 "BVC\x01\0\0\0",
                                 8)
                + garbage;
        EXPECT_FALSE(errorOf([&] { CardDocument::decode(garbage); }).isEmpty()) << "round " << round;
        EXPECT_FALSE(errorOf([&] { CardDocument::plainTextOf(garbage); }).isEmpty()) << "round " << round;
    }
}

TEST(CardDocumentStream, HugeSizesWithValidChecksumsAreAnError)
{
    // Each case sets one size or count to an impossible value while every checksum stays valid, so
    // only the size checks can catch it.
    const QByteArray stream = sampleDocument().encode();
    struct Case {
        const char* what;
        QByteArray stream;
        bool textReadable;  // plainTextOf() does not walk the pictures
    };
    QByteArray hugeTextBlock = stream;
    // Offset 20 is the first payload byte, the text block's size. A block's CRC covers only its
    // bytes, so no checksum needs fixing after this change.
    setU32(hugeTextBlock, 20, 0xFFFFFFF0u);
    // The sample has two pictures, so 3 and 1 are one off. stream.size() - 21 is the real payload
    // (the size less the 20-byte header) minus one.
    const QList<Case> cases = {
        {"picture count", withHeaderField(stream, 12, 0xFFFFFFFFu), false},
        {"picture count one too big", withHeaderField(stream, 12, 3), true},
        {"picture count one too small", withHeaderField(stream, 12, 1), true},
        {"payload size", withHeaderField(stream, 8, 0xFFFFFFFFu), false},
        {"payload size too small", withHeaderField(stream, 8, quint32(stream.size() - 21)), false},
        {"text block size", hugeTextBlock, false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(errorOf([&] { CardDocument::decode(c.stream); }).isEmpty()) << c.what;
        // Cases marked textReadable only break what lies after the text block, so plainTextOf may
        // still succeed on them and is not checked.
        if (!c.textReadable) {
            EXPECT_FALSE(errorOf([&] { CardDocument::plainTextOf(c.stream); }).isEmpty()) << c.what;
        }
    }
}

TEST(CardDocumentStream, ErrorsTellWhatIsWrong)
{
    const QByteArray stream = sampleDocument().encode();
    // A ZIP signature fails the magic check and must be reported as an unknown format.
    EXPECT_TRUE(errorOf([&] { CardDocument::decode(QByteArray("PK\x03\x04")); }).contains("format"));
    // A newer stream is recognised as such before its checksum is looked at.
    QByteArray newer = stream;
    // Version 7 is above the versions written here (1 and 2). The header checksum is now stale,
    // yet both readers must report a newer version.
    setU32(newer, 4, 7);
    EXPECT_TRUE(errorOf([&] { CardDocument::decode(newer); }).contains("newer version"));
    EXPECT_TRUE(errorOf([&] { CardDocument::plainTextOf(newer); }).contains("newer version"));
    // Losing the last byte must be reported as a stream that ends early, not as damage.
    EXPECT_TRUE(errorOf([&] { CardDocument::decode(stream.chopped(1)); }).contains("ends too early"));
    QByteArray flipped = stream;
    // Ten bytes from the end lies past the text block. One flipped bit there must be reported as
    // damage.
    flipped[stream.size() - 10] = char(flipped[stream.size() - 10] ^ 1);
    EXPECT_TRUE(errorOf([&] { CardDocument::decode(flipped); }).contains("damaged"));
}

TEST(CardDocumentStream, PlainTextOfSkipsTheRest)
{
    // Search reads only the text; damage further on is decode()'s business.
    const CardDocument doc = sampleDocument();
    QByteArray stream = doc.encode();
    // The same flip that decode reports as damaged. plainTextOf still returns the text because it
    // never reads that far.
    stream[stream.size() - 10] = char(stream[stream.size() - 10] ^ 1);
    EXPECT_EQ(CardDocument::plainTextOf(stream), doc.plainText);
}

// ---- plain text to HTML ---------------------------------------------------

TEST(CardDocumentPlainText, LinesBecomeParagraphs)
{
    struct Case {
        QString input;
        QString text;  // what the document shows, lines joined by "\n"
        int paragraphs;
    };
    // Each case gives the input, the text QTextDocument shows after reading the HTML, and the
    // paragraph count. CR LF, a lone CR and LF are one break each, so "a\n\r\nb" is two breaks and
    // three paragraphs. A trailing break leaves an empty last paragraph, and even empty input has
    // one paragraph.
    const QList<Case> cases = {
        {"", "", 1},
        {"one line", "one line", 1},
        {"a\nb", "a\nb", 2},
        {"a\r\nb", "a\nb", 2},
        {"a\rb", "a\nb", 2},
        {"a\n", "a\n", 2},
        {"a\r\n", "a\n", 2},
        {"\n", "\n", 2},
        {"\na", "\na", 2},
        {"a\n\nb", "a\n\nb", 3},
        {"a\r\n\r\n\r\nb", "a\n\n\nb", 4},
        {"a\n\r\nb", "a\n\nb", 3},
        {"a\r\rb", "a\n\nb", 3},
        {"  two  blanks\tand a tab ", "  two  blanks\tand a tab ", 1},
        {"<b>&amp;</b> \"q\" 'a'", "<b>&amp;</b> \"q\" 'a'", 1},
        {QStringLiteral("Žalia 𐐨 日本語"), QStringLiteral("Žalia 𐐨 日本語"), 1},
    };
    for (const Case& c : cases) {
        const CardDocument doc = CardDocument::fromPlainText(c.input);
        EXPECT_EQ(doc.plainText, c.text) << c.input.toStdString();
        EXPECT_TRUE(doc.pictures.isEmpty());
        QTextDocument document;
        // The HTML is checked through Qt's own reader, so the text and paragraph count are what an
        // editor would show.
        document.setHtml(doc.html);
        EXPECT_EQ(document.toPlainText(), c.text) << c.input.toStdString();
        EXPECT_EQ(document.blockCount(), c.paragraphs) << c.input.toStdString();
    }
}

// Bodies of plain lines skip Qt's HTML reader; the document must be the one
// the reader would have made, whatever the lines hold.
TEST(CardDocumentPlainText, PlainBodiesGiveTheDocumentTheHtmlReaderGives)
{
    ASSERT_NE(CardDocument::plainParagraphFormat(), nullptr);
    // Besides ordinary lines and blanks, the texts hold characters Qt's HTML reader may treat
    // specially. These include non-breaking and zero-width spaces, a soft hyphen, a byte order
    // mark and the Unicode line and paragraph separators. Also covered are Qt's frame marker
    // characters U+FDD0 and U+FDD1, the object replacement character and a control character.
    const QStringList texts = {
        "",
        "one line",
        "a\n",
        "\n",
        "a\n\n\nb",
        "a\r\nb\rc",
        "  lead",
        "trail  ",
        "   ",
        "x\ty  z",
        "<b>&amp;</b> \"q\" 'a'",
        QStringLiteral("Žalia 𐐨 日本語"),
        QStringLiteral("nb\u00A0sp soft\u00ADhy zw\u200Bsp bom\uFEFF"),
        QStringLiteral("line\u2028sep para\u2029sep"),
        QStringLiteral("frame\uFDD0\uFDD1marks"),
        QStringLiteral("object\uFFFC"),
        QString(QChar(0x07)) + "bell",
    };
    for (const QString& text : texts) {
        const CardDocument body = CardDocument::fromPlainText(text);
        // Every body made by fromPlainText must be recognised as plain; only such bodies skip the
        // HTML reader.
        EXPECT_TRUE(body.hasPlainTextHtml()) << text.toStdString();
        QTextDocument quick;
        body.toTextDocument(quick);
        QTextDocument read;
        read.setHtml(body.html);
        EXPECT_EQ(test::documentShape(quick), test::documentShape(read)) << text.toStdString();
        // Nothing to undo after loading: the editor's Undo starts disabled.
        EXPECT_EQ(quick.availableUndoSteps(), read.availableUndoSteps()) << text.toStdString();
        EXPECT_EQ(quick.isModified(), read.isModified()) << text.toStdString();
    }
}

TEST(CardDocumentPlainText, OnlyTheExactPlainHtmlCountsAsPlain)
{
    // The ampersand makes the plain HTML contain an escape, so one case can swap it for an
    // equivalent numeric reference.
    const CardDocument plain = CardDocument::fromPlainText("first\nsecond & third");
    struct Case {
        const char* what;
        std::function<void(CardDocument&)> change;
    };
    // Each change moves the HTML away from the exact form fromPlainText writes. The changes are
    // added formatting, text out of step with the HTML, a line fewer, a numeric escape, extra
    // content, a picture, and Qt's own serialisation of the same document.
    const QList<Case> cases = {
        {"bold text", [](CardDocument& d) { d.html.replace("second", "<b>second</b>"); }},
        {"text edited apart from the HTML", [](CardDocument& d) { d.plainText += "!"; }},
        {"a line fewer in the text", [](CardDocument& d) { d.plainText = "first"; }},
        {"an unescaped character", [](CardDocument& d) { d.html.replace("&amp;", "&#38;"); }},
        {"something after the end", [](CardDocument& d) { d.html += "<p>more</p>"; }},
        {"a picture",
         [](CardDocument& d) {
             d.pictures.append({"p.png", "png", test::pngBytes()});
         }},
        {"Qt's own HTML",
         [](CardDocument& d) {
             QTextDocument document;
             d.toTextDocument(document);
             d.html = document.toHtml();
         }},
    };
    EXPECT_TRUE(plain.hasPlainTextHtml());
    for (const Case& c : cases) {
        CardDocument changed = plain;
        c.change(changed);
        EXPECT_FALSE(changed.hasPlainTextHtml()) << c.what;
        // Whichever way it goes, the document is what the HTML says.
        QTextDocument document;
        changed.toTextDocument(document);
        QTextDocument read;
        read.setHtml(changed.html);
        EXPECT_EQ(document.toPlainText(), read.toPlainText()) << c.what;
    }
}

// Bodies the editor wrote are read without Qt's HTML reader when they keep
// to plain paragraphs, styled runs, line breaks and pictures; the document
// must be the one the reader would have made.
TEST(CardDocumentRichText, EditorBodiesGiveTheDocumentTheHtmlReaderGives)
{
    // Runs draw on these texts, which hold blanks, a tab, markup characters and a non-breaking
    // space. The stored HTML therefore carries escapes and whitespace the quick reader must keep.
    const QStringList texts = {"plain",
                               "  two  blanks ",
                               "tab\there",
                               "<&>\"'",
                               QStringLiteral("Žalia 𐐨 日本語"),
                               QStringLiteral("nb\u00A0sp")};
    // Each look sets a different group of character properties, starting with no change at all.
    const std::vector<std::function<void(QTextCharFormat&)>> looks = {
        [](QTextCharFormat&) {},
        [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); },
        [](QTextCharFormat& f) {
            f.setFontItalic(true);
            f.setFontUnderline(true);
        },
        [](QTextCharFormat& f) {
            f.setFontStrikeOut(true);
            f.setForeground(QColor("#1a7f37"));
        },
        [](QTextCharFormat& f) {
            f.setBackground(Qt::yellow);
            f.setFontPointSize(15);
        },
        [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("DejaVu Serif")}); },
        [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
    };
    const CardPicture dot{"dot.png", "png", test::pngBytes()};
    // With the fixed seed, the 60 cards are the same on every run. Each card has 1 to 5 paragraphs
    // with 0 to 4 runs each. A run is a line separator in one draw of six, a picture in one, and
    // text in the other four.
    QRandomGenerator rng(20261214);
    for (int card = 0; card < 60; ++card) {
        QTextDocument editor;
        // The picture is registered before any image names it, so fromTextDocument finds its
        // bytes.
        CardDocument::addPicture(editor, dot);
        QTextCursor cursor(&editor);
        const int paragraphs = 1 + rng.bounded(5);
        for (int p = 0; p < paragraphs; ++p) {
            if (p > 0)
                cursor.insertBlock();
            const int runs = rng.bounded(5);
            for (int r = 0; r < runs; ++r) {
                QTextCharFormat look;
                looks[size_t(rng.bounded(int(looks.size())))](look);
                switch (rng.bounded(6)) {
                case 0:
                    cursor.insertText(QString(QChar::LineSeparator), look);
                    break;
                case 1: {
                    QTextImageFormat image;
                    // The image also takes the run's look, so character formatting on pictures is
                    // covered too.
                    image.merge(look);
                    image.setName(dot.name);
                    cursor.insertImage(image);
                    break;
                }
                default:
                    cursor.insertText(texts[rng.bounded(int(texts.size()))], look);
                }
            }
        }
        const CardDocument body = CardDocument::fromTextDocument(editor);
        SCOPED_TRACE(body.html.toStdString());
        QTextDocument probe;
        // Editor output must be accepted by StoredHtmlReader; otherwise the comparison below would
        // not exercise the quick path.
        EXPECT_TRUE(StoredHtmlReader::read(body.html, probe));
        QTextDocument quick;
        body.toTextDocument(quick);
        QTextDocument read;
        // The picture must be registered before setHtml, as in the quick path, or the two layouts
        // would differ.
        CardDocument::addPicture(read, dot);
        read.setHtml(body.html);
        EXPECT_EQ(test::documentShape(quick), test::documentShape(read));
        EXPECT_EQ(quick.availableUndoSteps(), read.availableUndoSteps());
        EXPECT_EQ(quick.isModified(), read.isModified());
    }
}

TEST(CardDocumentRichText, OtherShapesAreLeftToTheHtmlReader)
{
    // Produces HTML the way the editor would, through QTextDocument::toHtml, around one feature
    // the quick reader does not handle.
    const auto editorHtml = [](const std::function<void(QTextCursor&)>& write) {
        QTextDocument editor;
        QTextCursor cursor(&editor);
        write(cursor);
        return editor.toHtml();
    };
    struct Case {
        const char* what;
        QString html;
    };
    // Each case holds one shape outside plain paragraphs, styled runs, line breaks and unsized
    // pictures. The shapes are a list, a table, block alignment, a link, a sized image, HTML not
    // written by Qt, an entity other than the escapes Qt writes, and HTML cut short.
    const QList<Case> cases = {
        {"a list", editorHtml([](QTextCursor& c) {
             c.insertList(QTextListFormat::ListDisc);
             c.insertText("x");
         })},
        {"a table", editorHtml([](QTextCursor& c) { c.insertTable(2, 2); })},
        {"a centred paragraph", editorHtml([](QTextCursor& c) {
             QTextBlockFormat centred;
             centred.setAlignment(Qt::AlignHCenter);
             c.setBlockFormat(centred);
             c.insertText("x");
         })},
        {"a link", editorHtml([](QTextCursor& c) {
             QTextCharFormat link;
             link.setAnchor(true);
             link.setAnchorHref("http://example.org/");
             c.insertText("x", link);
         })},
        {"a sized picture", editorHtml([](QTextCursor& c) {
             QTextImageFormat image;
             image.setName("p.png");
             image.setWidth(20);
             c.insertImage(image);
         })},
        {"hand-written HTML", "<p>x</p>"},
        {"an unknown entity", editorHtml([](QTextCursor& c) { c.insertText("x"); }).replace("x</p>", "&copy;</p>")},
        {"cut short", editorHtml([](QTextCursor& c) { c.insertText("x"); }).chopped(10)},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        // On refusal the reader must leave the target as it was, empty with its single block, so
        // that same document can go to Qt's HTML reader.
        EXPECT_FALSE(StoredHtmlReader::read(c.html, document)) << c.what;
        EXPECT_TRUE(document.isEmpty()) << c.what;
        EXPECT_EQ(document.blockCount(), 1) << c.what;
    }
}

// ---- QTextDocument binding ------------------------------------------------

class CardDocumentText : public ::testing::Test {
protected:
    // Pictures whose bytes a re-encode would change: a JPEG, and a PNG that
    // is tall enough to show in the layout.
    QByteArray tallPng = imageBytes({20, 300}, "PNG", Qt::blue);
    QByteArray jpeg = imageBytes({16, 16}, "JPEG", Qt::green);

    // The HTML shows two of the three pictures, one by a name containing a blank, and never shows
    // "unused". The list order differs from the order in the text.
    CardDocument card()
    {
        CardDocument doc;
        doc.html = QStringLiteral("<p>Before <img src=\"tall one.png\" /> after</p><p><img src=\"photo\" /></p>");
        doc.pictures = {{QStringLiteral("unused"), QStringLiteral("png"), imageBytes({1, 1}, "PNG")},
                        {QStringLiteral("photo"), QStringLiteral("jpeg"), jpeg},
                        {QStringLiteral("tall one.png"), QStringLiteral("png"), tallPng}};
        return doc;
    }
};

TEST_F(CardDocumentText, PicturesShowInTheDocument)
{
    QTextDocument shown;
    card().toTextDocument(shown);
    // Each shown picture is one U+FFFC object replacement character in the document's text.
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Before \uFFFC after\n\uFFFC"));
    // A height over 300 proves the tall PNG was laid out at its own size.
    EXPECT_GT(shown.size().height(), 300);

    // Without the pictures registered, nothing is that tall.
    QTextDocument bare;
    bare.setHtml(card().html);
    EXPECT_LT(bare.size().height(), 300);
}

TEST_F(CardDocumentText, RoundTripKeepsOriginalBytesOfShownPictures)
{
    QTextDocument document;
    card().toTextDocument(document);
    document.size();  // lay out, so Qt has decoded the pictures

    const CardDocument back = CardDocument::fromTextDocument(document);
    ASSERT_EQ(back.pictures.size(), 2);  // "unused" is not shown, so not kept
    // Pictures come back in the order they appear in the text, not the order of card().pictures.
    // They keep the bytes first given rather than a re-encode.
    EXPECT_EQ(back.pictures[0], (CardPicture{"tall one.png", "png", tallPng}));
    EXPECT_EQ(back.pictures[1], (CardPicture{"photo", "jpeg", jpeg}));
    // The stored text is what search and text exports read: the pictures'
    // stand-in characters are no part of it.
    EXPECT_EQ(back.plainText, QStringLiteral("Before  after\n"));

    // And through the stream into a fresh document again.
    QTextDocument again;
    // After encode and decode the bytes must survive again. The height shows the tall picture is
    // still registered in the fresh document.
    CardDocument::decode(back.encode()).toTextDocument(again);
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
    EXPECT_EQ(CardDocument::fromTextDocument(again).pictures, back.pictures);
    EXPECT_GT(again.size().height(), 300);
}

TEST_F(CardDocumentText, ImagesAddedByTheEditorAreStoredAsPng)
{
    // The pasted picture exists only as a QImage resource with no original bytes, so
    // fromTextDocument must encode it, as PNG. The picture added through addPicture keeps its JPEG
    // bytes.
    CardTextDocument document;
    CardDocument::fromPlainText(QStringLiteral("text")).toTextDocument(document);
    QImage pasted(5, 4, QImage::Format_ARGB32);
    pasted.fill(Qt::yellow);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted")), pasted);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    QTextImageFormat image;
    image.setName(QStringLiteral("pasted"));
    cursor.insertImage(image);
    CardDocument::addPicture(document, {QStringLiteral("added"), QStringLiteral("jpeg"), jpeg});
    image.setName(QStringLiteral("added"));
    cursor.insertImage(image);

    const CardDocument doc = CardDocument::fromTextDocument(document);
    ASSERT_EQ(doc.pictures.size(), 2);
    EXPECT_EQ(doc.pictures[0].name, QStringLiteral("pasted"));
    EXPECT_EQ(doc.pictures[0].format, QStringLiteral("png"));
    // Converting to ARGB32 first lets the comparison ignore the pixel format the PNG decodes into.
    // Equal pixels show the encoding lost nothing.
    EXPECT_EQ(QImage::fromData(doc.pictures[0].bytes, "PNG").convertToFormat(QImage::Format_ARGB32), pasted);
    EXPECT_EQ(doc.pictures[1], (CardPicture{"added", "jpeg", jpeg}));
}

TEST_F(CardDocumentText, LoadingAnotherCardForgetsThePreviousPictures)
{
    QTextDocument document;
    card().toTextDocument(document);
    CardDocument next;
    next.html = QStringLiteral("<p><img src=\"photo\" /></p>");  // same name, picture missing
    next.toTextDocument(document);
    // The document is reused, and the new body names "photo" without supplying it. No picture may
    // be kept, so the previous card's resource is not found again.
    EXPECT_TRUE(CardDocument::fromTextDocument(document).pictures.isEmpty());
}

}  // namespace
}  // namespace brevann
