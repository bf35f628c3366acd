/*
 * Tests the rendering of cards to XHTML and plain text, the rebuilding of a body from its text
 * copy, the check for an empty card, and the picture rule that shrinks, recompresses, turns and
 * names pictures. Helpers make test pictures in memory and insert them as the editor would,
 * through CardDocument::addPicture. parse reads the rendered XHTML back with QXmlStreamReader into
 * an Xhtml summary that the assertions compare. Several tests render both a QTextDocument and its
 * encoded stream and expect the same result. Each case runs under SCOPED_TRACE, so a failure names
 * its case.
 */
#include "document/CardDocument.h"
#include "document/CardRender.h"
#include "document/PictureRule.h"
#include "export/html/CardXhtml.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Google Test prints QString values in failure messages through this overload; the quotes show
// blanks at either end.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace brevann {
namespace {

// ---- fixtures -------------------------------------------------------------

QByteArray imageBytes(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A quality of -1 leaves the writer at the format's default.
    writer.setQuality(quality);
    // A failed write is reported as a test failure naming the format, but the bytes written so far
    // are still returned.
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

QImage plainImage(QSize size, QColor colour = Qt::darkCyan)
{
    // One flat colour: PNG and BMP round trips keep it exactly, and a lossy JPEG still keeps it
    // near enough at the centre.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Noise compresses badly, like a photo: re-encoding it at a lower quality
// surely makes it smaller.
QImage noisyImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed gives the same noise, and so the same JPEG sizes, on every run.
    QRandomGenerator random(42);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

// A 1x1 GIF: Qt reads GIF but cannot write it.
QByteArray gifBytes()
{
    static const unsigned char gif[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                        0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                        0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    // sizeof counts the whole array, so zero bytes inside the table are copied too.
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}

// Puts an EXIF block saying "turn 90 degrees clockwise to show" right after
// the start marker of a JPEG.
QByteArray withExifRotation(const QByteArray& jpeg)
{
    const QByteArray tiff = QByteArray("II*\0\x08\0\0\0", 8)    // little-endian TIFF, IFD at 8
        + QByteArray("\x01\0", 2)                               // one entry
        + QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12)  // Orientation = 6
        + QByteArray(4, '\0');                                  // no next IFD
    // The identifier and its two zero bytes are built with an explicit length so the zeros are
    // kept.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two length bytes but not the FF E1 marker: the payload
    // of 6 + 26 = 32 bytes gives 34.
    const int length = payload.size() + 2;
    QByteArray segment("\xFF\xE1", 2);
    // The length is written big-endian, high byte first.
    segment.append(char(length >> 8));
    segment.append(char(length & 0xFF));
    segment.append(payload);
    // The segment goes right after the two-byte start-of-image marker, before everything else in
    // the file.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QImage decoded(const QByteArray& bytes)
{
    QImage image;
    // loadFromData guesses the format from the bytes; when they cannot be read the image stays
    // null, which the tests check with isNull.
    image.loadFromData(bytes);
    return image;
}

// A document holding the picture as the editor would: registered under its
// name and shown at the cursor.
void insertPicture(QTextCursor& cursor, const CardPicture& picture)
{
    // The picture is registered under its name, and the image format below refers to that same
    // name.
    CardDocument::addPicture(*cursor.document(), picture);
    QTextImageFormat format;
    format.setName(picture.name);
    cursor.insertImage(format);
}

// What an XHTML text turns out to be for an XML reader.
struct Xhtml {
    // Empty when the reader found no error.
    QString error;
    QString encoding;
    // True only for a DOCTYPE whose name is html.
    bool hasDoctype = false;
    QString rootNamespace;
    QString title;
    QString bodyText;        // all character data inside <body>
    QStringList paths;       // "body/ul/li" for every element inside <body>
    QStringList paragraphs;  // the text of every <p>
    QStringList listItems;   // the text of every <li>
    QStringList images;      // src of every <img>
};

// Keeps a stack of open element names. Character data inside body goes to bodyText, to the current
// paragraph and to the innermost open list item only, so an outer item's text leaves out its
// nested items. Paragraphs and items are recorded at their end tags.
Xhtml parse(const QString& text)
{
    Xhtml out;
    QXmlStreamReader xml(text);
    QStringList stack;
    QString paragraph;
    QStringList items;  // the open <li>s, innermost last
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            out.encoding = xml.documentEncoding().toString();
            break;
        case QXmlStreamReader::DTD:
            out.hasDoctype = xml.dtdName() == u"html";
            break;
        case QXmlStreamReader::StartElement: {
            const QString name = xml.name().toString();
            // An empty stack means this is the root element.
            if (stack.isEmpty())
                out.rootNamespace = xml.namespaceUri().toString();
            stack.append(name);
            // For a stack html/body/ul/li this records "body/ul/li"; the body element itself is
            // not recorded.
            const qsizetype body = stack.indexOf(QStringLiteral("body"));
            if (body >= 0 && name != u"body")
                out.paths.append(stack.mid(body).join(u'/'));
            if (name == u"p")
                paragraph.clear();
            if (name == u"li")
                items.append(QString());
            if (name == u"img")
                out.images.append(xml.attributes().value(QStringLiteral("src")).toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            if (xml.name() == u"p")
                out.paragraphs.append(paragraph);
            if (xml.name() == u"li")
                out.listItems.append(items.takeLast().trimmed());
            stack.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Text in any element nested inside the title counts as title.
            if (stack.contains(QStringLiteral("title")))
                out.title += xml.text();
            if (stack.contains(QStringLiteral("body"))) {
                out.bodyText += xml.text();
                paragraph += xml.text();
                if (!items.isEmpty())
                    items.last() += xml.text();
            }
            break;
        default:
            break;
        }
    }
    // The reader stops at the first error, so the other fields may be incomplete then.
    if (xml.hasError())
        out.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    return out;
}

// ---- HTML: pictures -------------------------------------------------------

struct PictureCase {
    const char* label;
    std::function<QByteArray()> bytes;
    const char* storedFormat;
    const char* mediaType;
    // When false, the test expects a PNG with the same pixel size instead of the original bytes.
    bool keptAsIs;  // otherwise converted to PNG
};

TEST(RenderCardHtml, WritesEveryPictureInlineWithItsMediaType)
{
    const QImage image = plainImage({7, 5});
    // GIF is expected as application/octet-stream; BMP and ICO are expected as PNG; an empty
    // stored format still gives image/png, because the bytes are PNG.
    const PictureCase cases[] = {
        {"png", [&] { return imageBytes(image, "PNG"); }, "png", "image/png", true},
        {"jpeg", [&] { return imageBytes(image, "JPEG"); }, "jpeg", "image/jpeg", true},
        {"gif", [] { return gifBytes(); }, "gif", "application/octet-stream", true},
        {"bmp", [&] { return imageBytes(image, "BMP"); }, "bmp", "image/png", false},
        {"icon", [&] { return imageBytes(image, "ICO"); }, "ico", "image/png", false},
        {"unknown format name", [&] { return imageBytes(image, "PNG"); }, "", "image/png", true},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray bytes = c.bytes();
        ASSERT_FALSE(decoded(bytes).isNull());
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("Before "));
        insertPicture(cursor, {QStringLiteral("p1"), QString::fromLatin1(c.storedFormat), bytes});
        cursor.insertText(QStringLiteral(" after"));
        // The same document is rendered once directly and once from its encoded stream; both must
        // write the picture the same way.
        const QByteArray stream = CardDocument::fromTextDocument(document).encode();

        for (const QString& html : {renderCardHtml(document, QStringLiteral("t"), true, false),
                                    renderCardHtml(stream, QStringLiteral("t"), true, false)}) {
            const Xhtml x = parse(html);
            ASSERT_EQ(x.error, QString());
            ASSERT_EQ(x.images.size(), 1);
            const QString prefix = QStringLiteral("data:%1;base64,").arg(QLatin1String(c.mediaType));
            ASSERT_TRUE(x.images[0].startsWith(prefix)) << x.images[0].left(60).toStdString();
            // With this option, base64 that cannot be decoded gives an empty array, which the next
            // check catches.
            const QByteArray written = QByteArray::fromBase64(x.images[0].mid(prefix.size()).toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
            ASSERT_FALSE(written.isEmpty());
            if (c.keptAsIs) {
                EXPECT_EQ(written, bytes);
            } else {
                // A converted picture is checked by its PNG signature and its decoded size,
                // because its bytes differ from the source.
                EXPECT_TRUE(written.startsWith("\x89PNG"));
                EXPECT_EQ(decoded(written).size(), decoded(bytes).size());
            }
        }
    }
}

TEST(RenderCardHtml, LeavesOutPicturesItCannotDecode)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("x"));
    // The first bytes look like a BMP but cannot be decoded; that picture is expected to be left
    // out while the good one is still written.
    insertPicture(cursor, {QStringLiteral("broken"), QStringLiteral("bmp"), QByteArray("BM not really")});
    insertPicture(cursor, {QStringLiteral("fine"), QStringLiteral("png"), imageBytes(plainImage({2, 2}), "PNG")});
    const Xhtml x = parse(renderCardHtml(document, QStringLiteral("t"), true, false));
    ASSERT_EQ(x.error, QString());
    ASSERT_EQ(x.images.size(), 1);
    EXPECT_TRUE(x.images[0].startsWith(u"data:image/png;base64,"));
}

// ---- HTML: text, escaping and structure -----------------------------------

TEST(RenderCardHtml, EscapesTextAndTitleAndWritesNoApostrophe)
{
    QTextDocument document;
    // Set as plain text, so the markup characters are literal text that must be escaped.
    document.setPlainText(QStringLiteral("It's <b>&amp;</b> \"quoted\" & 'single'"));
    const QString title = QStringLiteral("Tom's <&> \"card\"");
    for (const bool css : {true, false}) {
        SCOPED_TRACE(css ? "css" : "plain");
        const QString html = renderCardHtml(document, title, css, false);
        // No raw apostrophe may appear anywhere; it is expected as &apos; instead.
        EXPECT_FALSE(html.contains(u'\''));
        EXPECT_TRUE(html.contains(u"It&apos;s"));
        const Xhtml x = parse(html);
        ASSERT_EQ(x.error, QString());
        // The reader undoes the escaping, so the title must come back exactly.
        EXPECT_EQ(x.title, title);
        EXPECT_EQ(x.bodyText.trimmed(), document.toPlainText());
    }
}

// A body with a bit of everything the editor makes.
void fillRichDocument(QTextDocument& document)
{
    // Each part feeds one check in IsWellFormedXhtmlInEveryMode: heading, bold, link, named
    // anchor, line break, blank runs, unusual characters, nested lists, a merged table cell, a
    // rule and a picture.
    QTextCursor cursor(&document);
    QTextBlockFormat heading;
    heading.setHeadingLevel(1);
    cursor.setBlockFormat(heading);
    cursor.insertText(QStringLiteral("Heading"));

    // An empty block format, so the heading level does not carry over into this paragraph.
    cursor.insertBlock(QTextBlockFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Bold"), bold);
    cursor.insertText(QStringLiteral(" and "), QTextCharFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    // The ampersand and quotes must be escaped inside the href attribute.
    link.setAnchorHref(QStringLiteral("https://example.org/?a=1&b=\"2\""));
    cursor.insertText(QStringLiteral("a link"), link);
    QTextCharFormat mark;
    mark.setAnchor(true);
    mark.setAnchorNames({QStringLiteral("mark 1")});
    cursor.insertText(QStringLiteral("here"), mark);
    // The line separator is expected to become <br />, and the runs of blanks to survive in the
    // output.
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("second line  with   blanks"), QTextCharFormat());
    // The two control characters are expected to vanish, so the text reads "ctl end"; the emoji
    // needs a surrogate pair.
    cursor.insertText(QStringLiteral(" \u017Dalia \U0001F600 ctl\x01\x1f end"));

    cursor.insertBlock();
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("item"));
    cursor.insertBlock();
    QTextListFormat inner;
    inner.setStyle(QTextListFormat::ListDecimal);
    inner.setIndent(2);
    cursor.createList(inner);
    cursor.insertText(QStringLiteral("inner"));

    cursor.insertBlock(QTextBlockFormat());
    cursor.setBlockFormat(QTextBlockFormat());
    QTextTable* table = cursor.insertTable(2, 3);
    // Merging the first two cells of row 0 is expected to give colspan="2".
    table->mergeCells(0, 0, 1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("wide"));
    table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("corner"));
    // Writing into the cells does not move this cursor, so it is moved out past the table.
    cursor.movePosition(QTextCursor::End);
    cursor.insertHtml(QStringLiteral("<hr />"));
    cursor.insertBlock(QTextBlockFormat());  // the rule would carry over otherwise
    insertPicture(cursor, {QStringLiteral("pic"), QStringLiteral("png"), imageBytes(plainImage({3, 3}), "PNG")});
}

TEST(RenderCardHtml, IsWellFormedXhtmlInEveryMode)
{
    QTextDocument document;
    fillRichDocument(document);
    for (const bool css : {true, false}) {
        for (const bool markers : {true, false}) {
            SCOPED_TRACE(std::string(css ? "css" : "plain") + (markers ? ", markers as text" : ""));
            const QString html = renderCardHtml(document, QStringLiteral("Rich"), css, markers);
            EXPECT_TRUE(html.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
            const Xhtml x = parse(html);
            ASSERT_EQ(x.error, QString()) << html.toStdString();
            EXPECT_EQ(x.encoding, u"UTF-8");
            EXPECT_TRUE(x.hasDoctype);
            EXPECT_EQ(x.rootNamespace, u"http://www.w3.org/1999/xhtml");
            EXPECT_EQ(x.title, u"Rich");
            for (const char* text :
                 {"Heading", "Bold", "a link", "item", "inner", "wide", "corner", "\u017Dalia \U0001F600 ctl end"})
                EXPECT_TRUE(x.bodyText.contains(QString::fromUtf8(text))) << text;
            // Runs of blanks survive a browser's folding.
            EXPECT_TRUE(x.bodyText.contains(u"line \u00A0with \u00A0\u00A0blanks"));
            // The h1, br, hr and td paths show that the heading, line break, rule and table became
            // elements.
            EXPECT_TRUE(x.paths.contains(u"body/h1"));
            EXPECT_TRUE(x.paths.contains(u"body/p/br"));
            EXPECT_TRUE(x.paths.contains(u"body/hr"));
            EXPECT_TRUE(x.paths.contains(u"body/table/tr/td"));
            EXPECT_TRUE(html.contains(u"colspan=\"2\""));
            EXPECT_TRUE(html.contains(u"href=\"https://example.org/?a=1&amp;b=&quot;2&quot;\""));
            EXPECT_TRUE(html.contains(u"<a name=\"mark 1\"></a>"));
            EXPECT_EQ(x.images.size(), 1);
        }
    }
}

TEST(RenderCardHtml, WritesListsAsMarkupOrAsText)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Intro"));
    cursor.insertBlock();
    QTextList* outer = cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("one"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two"));
    cursor.insertBlock();
    QTextListFormat nested;
    nested.setStyle(QTextListFormat::ListDecimal);
    nested.setIndent(2);
    cursor.createList(nested);
    cursor.insertText(QStringLiteral("two.a"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two.b"));
    cursor.insertBlock();
    // Adding the new block to the outer list puts "three" back at the outer level after the nested
    // list.
    outer->add(cursor.block());
    cursor.insertText(QStringLiteral("three"));

    for (const bool css : {true, false}) {
        SCOPED_TRACE(css ? "css" : "plain");
        const Xhtml markup = parse(renderCardHtml(document, QStringLiteral("t"), css, false));
        ASSERT_EQ(markup.error, QString());
        // Items are recorded at their end tags, so "two" closes after its nested items: one,
        // two.a, two.b, two, three.
        EXPECT_EQ(markup.listItems, QStringList({"one", "two.a", "two.b", "two", "three"}));
        // The nested list sits inside the item before it, as XHTML wants.
        EXPECT_EQ(markup.paths.count(u"body/ul/li"), 3);
        EXPECT_EQ(markup.paths.count(u"body/ul/li/ol/li"), 2);
        // List items are not written as <p>, so only the intro is a paragraph.
        EXPECT_EQ(markup.paragraphs, QStringList({"Intro"}));

        // With markers as text, each list item is expected as a paragraph that starts with its
        // bullet or number.
        const QString text = renderCardHtml(document, QStringLiteral("t"), css, true);
        const Xhtml markers = parse(text);
        ASSERT_EQ(markers.error, QString());
        // These paths catch list elements only directly under body.
        for (const char* tag : {"body/ul", "body/ol", "body/li"})
            EXPECT_FALSE(markers.paths.contains(QString::fromLatin1(tag))) << tag;
        EXPECT_EQ(markers.paragraphs,
                  QStringList({"Intro", "\u2022 one", "\u2022 two", "1. two.a", "2. two.b", "\u2022 three"}));
    }
}

struct LookCase {
    const char* label;
    std::function<void(QTextCursor&)> apply;
    // Expected in CSS mode and absent in plain mode; plain is the other way round.
    const char* css;
    const char* plain;
};

TEST(RenderCardHtml, WritesFormattingAsCssOrAsPlainHtml)
{
    const LookCase cases[] = {
        {"bold",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setFontWeight(QFont::Bold);
             c.mergeCharFormat(f);
         },
         "font-weight:700", "<b>"},
        {"italic",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setFontItalic(true);
             c.mergeCharFormat(f);
         },
         "font-style:italic", "<i>"},
        {"underline",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setFontUnderline(true);
             c.mergeCharFormat(f);
         },
         "text-decoration:underline", "<u>"},
        {"strike-out",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setFontStrikeOut(true);
             c.mergeCharFormat(f);
         },
         "text-decoration:line-through", "<strike>"},
        {"colour",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setForeground(QColor(255, 0, 0));
             c.mergeCharFormat(f);
         },
         "color:#ff0000", "<font color=\"#ff0000\">"},
        {"family",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setFontFamilies({QStringLiteral("Courier New")});
             c.mergeCharFormat(f);
         },
         "font-family:&apos;Courier New&apos;", "<font face=\"Courier New\">"},
        {"size",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setFontPointSize(24);
             c.mergeCharFormat(f);
         },
         "font-size:24pt", "<font size=\"6\">"},
        {"superscript",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
             c.mergeCharFormat(f);
         },
         "vertical-align:super", "<sup>"},
        {"centred",
         [](QTextCursor& c) {
             QTextBlockFormat f;
             f.setAlignment(Qt::AlignHCenter);
             c.mergeBlockFormat(f);
         },
         "text-align:center", "<p align=\"center\">"},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.label);
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("plain "));
        cursor.insertText(QStringLiteral("styled"));
        // Selects the six characters of "styled" backwards, so only that word gets the format.
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 6);
        c.apply(cursor);

        const QString css = renderCardHtml(document, QStringLiteral("t"), true, false);
        const QString plain = renderCardHtml(document, QStringLiteral("t"), false, false);
        ASSERT_EQ(parse(css).error, QString());
        ASSERT_EQ(parse(plain).error, QString());
        EXPECT_TRUE(css.contains(QString::fromUtf8(c.css))) << css.toStdString();
        EXPECT_FALSE(css.contains(QString::fromUtf8(c.plain)));
        EXPECT_TRUE(plain.contains(QString::fromUtf8(c.plain))) << plain.toStdString();
        // Plain mode must write no style attribute at all.
        EXPECT_FALSE(plain.contains(u"style=")) << plain.toStdString();
        // Only the styled word is formatted.
        EXPECT_TRUE(parse(plain).bodyText.contains(u"plain styled"));
    }
}

TEST(RenderCardHtml, DamagedStreamGivesEmptyTextAndTheError)
{
    QByteArray stream = CardDocument::fromPlainText(QStringLiteral("text")).encode();
    // Cutting off the last three bytes damages the stream.
    stream.chop(3);
    QString error;
    EXPECT_EQ(renderCardHtml(stream, QStringLiteral("t"), true, false, &error), QString());
    // On failure each function returns an empty text and sets an error naming the kind of output.
    EXPECT_EQ(error, u"CardB HTML not saved to stream");
    error.clear();
    EXPECT_EQ(renderCardText(stream, &error), QString());
    EXPECT_EQ(error, u"CardB text not saved to stream");
}

// ---- plain text -----------------------------------------------------------

TEST(RenderCardText, KeepsTextAndParagraphsAndDropsPictures)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("First \u017Dalia \u65E5\u672C"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("a"));
    // The picture between "a" and "b" is expected to vanish, giving "ab".
    insertPicture(cursor, {QStringLiteral("p"), QStringLiteral("png"), imageBytes(plainImage({2, 2}), "PNG")});
    cursor.insertText(QStringLiteral("b") + QChar(QChar::LineSeparator) + QStringLiteral("c\u00A0d"));
    cursor.insertBlock();
    cursor.insertBlock();
    insertPicture(cursor, {QStringLiteral("p"), QStringLiteral("png"), imageBytes(plainImage({2, 2}), "PNG")});
    cursor.insertBlock();
    // The two empty blocks and the block holding only a picture give three line breaks in a row
    // after "c d".
    cursor.insertText(QStringLiteral("a long paragraph that a narrow page would wrap, ").repeated(20));
    const QString expected = QStringLiteral("First \u017Dalia \u65E5\u672C\nab\nc\u00A0d\n\n\n")
        + QStringLiteral("a long paragraph that a narrow page would wrap, ").repeated(20);
    // A narrow width makes the layout wrap, yet the text is expected without those wrap breaks.
    document.setTextWidth(50);

    // Preset so the test can see that success leaves the error untouched.
    QString error = QStringLiteral("untouched");
    EXPECT_EQ(renderCardText(document, &error), expected);
    const QByteArray stream = CardDocument::fromTextDocument(document).encode();
    // The stored plain text has the non-breaking space turned into a blank.
    EXPECT_EQ(renderCardText(stream, &error), QString(expected).replace(u'\u00A0', u' '));
    EXPECT_EQ(error, u"untouched");
}

TEST(RenderCardText, LaysOutTheHtmlWhenTheStreamHasNoText)
{
    CardDocument card;
    card.html = QStringLiteral("<p>one</p><p>two</p>");
    // The stream holds only HTML, so the text comes from laying that HTML out: two paragraphs give
    // two lines.
    EXPECT_EQ(renderCardText(card.encode()), u"one\ntwo");
    QString error;
    // An empty stream gives empty text and sets no error.
    EXPECT_EQ(renderCardText(QByteArray(), &error), QString());
    EXPECT_EQ(error, QString());
}

TEST(RenderCardText, WritesTableCellsOnePerLine)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("before"));
    QTextTable* table = cursor.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("left"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("right"));
    const QString text = renderCardText(document);
    EXPECT_FALSE(text.contains(QChar(0xFDD0)));
    EXPECT_FALSE(text.contains(QChar(0xFDD1)));
    // SkipEmptyParts drops the blank lines around the table, so only the three texts are compared.
    EXPECT_EQ(text.split(u'\n', Qt::SkipEmptyParts), QStringList({"before", "left", "right"}));
}

// ---- rebuilding a body from its text copy ---------------------------------

TEST(UpdateCardBfromCardT, MakesOneParagraphPerLine)
{
    // CRLF, LF and CR each end a line; trailing breaks give empty paragraphs, an empty text gives
    // one empty paragraph, and markup stays literal text.
    const struct {
        QString cardT;
        QStringList paragraphs;
    } cases[] = {
        {QStringLiteral("first\r\nsecond"), {"first", "second"}},
        {QStringLiteral("a\nb\rc"), {"a", "b", "c"}},
        {QStringLiteral("x\n\n"), {"x", "", ""}},
        {QStringLiteral(""), {""}},
        {QStringLiteral("  <b>not bold</b> & 'so'"), {"  <b>not bold</b> & 'so'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cardT.toStdString());
        // The old content must be replaced completely.
        QByteArray cardB = "old";
        ASSERT_TRUE(UpdateCardBfromCardT(c.cardT, cardB));
        QTextDocument document;
        CardDocument::decode(cardB).toTextDocument(document);
        QStringList paragraphs;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            paragraphs.append(block.text());
            // Every rebuilt paragraph must be plain, not bold.
            EXPECT_EQ(block.charFormat().fontWeight(), QFont::Normal);
        }
        EXPECT_EQ(paragraphs, c.paragraphs);
    }
}

TEST(UpdateCardBfromCardT, NullTextLeavesTheBody)
{
    const QByteArray before = CardDocument::fromPlainText(QStringLiteral("kept")).encode();
    QByteArray cardB = before;
    // A null QString, unlike the empty one above, is refused and leaves the body as it was.
    EXPECT_FALSE(UpdateCardBfromCardT(QString(), cardB));
    EXPECT_EQ(cardB, before);
}

// ---- empty cards ----------------------------------------------------------

TEST(IsCardEmpty, OnlyANakedEmptyParagraphCounts)
{
    // Only one empty paragraph with no character format counts as empty; a blank, a second
    // paragraph, a picture, a list, a table or a format on the empty block does not.
    const struct {
        const char* label;
        std::function<void(QTextDocument&)> fill;
        bool empty;
    } cases[] = {
        {"new document", [](QTextDocument&) {}, true},
        {"cleared plain text", [](QTextDocument& d) { d.setPlainText(QString()); }, true},
        {"rebuilt from empty text",
         [](QTextDocument& d) {
             QByteArray cardB;
             UpdateCardBfromCardT(QStringLiteral(""), cardB);
             CardDocument::decode(cardB).toTextDocument(d);
         },
         true},
        {"a letter", [](QTextDocument& d) { d.setPlainText(QStringLiteral("x")); }, false},
        {"a blank", [](QTextDocument& d) { d.setPlainText(QStringLiteral(" ")); }, false},
        {"two empty paragraphs", [](QTextDocument& d) { d.setPlainText(QStringLiteral("\n")); }, false},
        {"a picture",
         [](QTextDocument& d) {
             QTextCursor c(&d);
             insertPicture(c, {QStringLiteral("p"), QStringLiteral("png"), imageBytes(plainImage({1, 1}), "PNG")});
         },
         false},
        {"an empty list item", [](QTextDocument& d) { QTextCursor(&d).insertList(QTextListFormat::ListDisc); }, false},
        {"a table", [](QTextDocument& d) { QTextCursor(&d).insertTable(1, 1); }, false},
        {"empty but bold",
         [](QTextDocument& d) {
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             QTextCursor(&d).setBlockCharFormat(bold);
         },
         false},
        {"empty but red",
         [](QTextDocument& d) {
             QTextCharFormat red;
             red.setForeground(Qt::red);
             QTextCursor(&d).setBlockCharFormat(red);
         },
         false},
        {"text typed and deleted",
         [](QTextDocument& d) {
             QTextCursor c(&d);
             c.insertText(QStringLiteral("gone"));
             c.select(QTextCursor::Document);
             // Deleting everything again returns to the empty state.
             c.removeSelectedText();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QTextDocument document;
        c.fill(document);
        EXPECT_EQ(isCardEmpty(document), c.empty);
    }
}

// ---- picture rule ---------------------------------------------------------

struct RuleCase {
    const char* label;
    std::function<QByteArray()> bytes;
    PictureOptions options;
    QSize size;
    const char* format;
    // True when the rule must return the input bytes unchanged.
    bool sameBytes;
};

TEST(PictureRule, ShrinksWidePicturesAndKeepsTheRest)
{
    // The cases show a default maximum width of 800: 2000x1000 becomes 800x400, 800x3 stays, and
    // 1000x10 becomes 800x8.
    const PictureOptions defaults;
    PictureOptions noResize;
    noResize.resize = false;
    PictureOptions narrow;
    // With 100 as maximum, 300x150 becomes 100x50.
    narrow.maxWidth = 100;
    const RuleCase cases[] = {
        {"wide png",
         [] {
             return imageBytes(plainImage({2000, 1000}), "PNG");
         },
         defaults,
         {800, 400},
         "png",
         false},
        {"small png",
         [] {
             return imageBytes(plainImage({300, 150}), "PNG");
         },
         defaults,
         {300, 150},
         "png",
         true},
        {"exactly max width",
         [] {
             return imageBytes(plainImage({800, 3}), "PNG");
         },
         defaults,
         {800, 3},
         "png",
         true},
        {"resize off",
         [] {
             return imageBytes(plainImage({2000, 1000}), "PNG");
         },
         noResize,
         {2000, 1000},
         "png",
         true},
        {"other width",
         [] {
             return imageBytes(plainImage({300, 150}), "PNG");
         },
         narrow,
         {100, 50},
         "png",
         false},
        {"gif kept", [] { return gifBytes(); }, defaults, {1, 1}, "gif", true},
        {"small bmp kept",
         [] {
             return imageBytes(plainImage({30, 20}), "BMP");
         },
         defaults,
         {30, 20},
         "bmp",
         true},
        {"wide bmp to png",
         [] {
             return imageBytes(plainImage({1000, 10}), "BMP");
         },
         defaults,
         {800, 8},
         "png",
         false},
        {"wide jpeg stays jpeg",
         [] {
             return imageBytes(plainImage({1600, 400}), "JPEG");
         },
         defaults,
         {800, 200},
         "jpeg",
         false},
    };
    // Collects every generated name to check that no two cases got the same one.
    QSet<QString> names;
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray bytes = c.bytes();
        const CardPicture picture = applyPictureRule(bytes, QString(), c.options);
        EXPECT_EQ(picture.format, QString::fromLatin1(c.format));
        EXPECT_EQ(decoded(picture.bytes).size(), c.size);
        EXPECT_EQ(picture.bytes == bytes, c.sameBytes);
        // A JPEG picture's name is expected to end in .jpg; the other formats use their format
        // name.
        const QString extension = picture.format == u"jpeg" ? QStringLiteral("jpg") : picture.format;
        EXPECT_TRUE(picture.name.startsWith(u"pic-")) << picture.name.toStdString();
        EXPECT_TRUE(picture.name.endsWith(u'.' + extension)) << picture.name.toStdString();
        names.insert(picture.name);
    }
    // As many distinct names as cases: every picture got a name of its own.
    EXPECT_EQ(names.size(), qsizetype(std::size(cases)));
}

TEST(PictureRule, RecompressesJpegOnlyWhenItHelps)
{
    // Noise saved at quality 100 leaves room for a smaller re-encoding.
    const QByteArray fine = imageBytes(noisyImage({400, 300}), "JPEG", 100);
    const PictureOptions defaults;
    const CardPicture compressed = applyPictureRule(fine, QStringLiteral("jpg"), defaults);
    EXPECT_EQ(compressed.format, u"jpeg");
    EXPECT_LT(compressed.bytes.size(), fine.size());
    EXPECT_EQ(decoded(compressed.bytes).size(), QSize(400, 300));

    PictureOptions off;
    off.compress = false;
    // With compression off the bytes come back unchanged.
    EXPECT_EQ(applyPictureRule(fine, QString(), off).bytes, fine);

    // Already coarser than the quality asked for: re-encoding would grow it.
    const QByteArray coarse = imageBytes(noisyImage({400, 300}), "JPEG", 5);
    EXPECT_EQ(applyPictureRule(coarse, QString(), defaults).bytes, coarse);
}

TEST(PictureRule, TurnsAPictureAsItsExifSays)
{
    const QByteArray jpeg = withExifRotation(imageBytes(plainImage({200, 100}), "JPEG"));
    PictureOptions options;
    // Compression is off so that the turn is the only change.
    options.compress = false;
    const CardPicture picture = applyPictureRule(jpeg, QString(), options);
    EXPECT_EQ(picture.format, u"jpeg");
    // Stored upright, so no reader has to know about EXIF.
    EXPECT_EQ(decoded(picture.bytes).size(), QSize(100, 200));
}

TEST(PictureRule, TheContentDecidesTheFormat)
{
    const QByteArray png = imageBytes(plainImage({5, 5}), "PNG");
    // The bytes are PNG, so the "jpg" hint is ignored.
    EXPECT_EQ(applyPictureRule(png, QStringLiteral("jpg"), PictureOptions()).format, u"png");
}

TEST(PictureRule, RejectsWhatIsNoPicture)
{
    for (const QByteArray& bytes :
         {QByteArray("this is not a picture at all"), QByteArray(), imageBytes(plainImage({50, 50}), "PNG").left(40)}) {
        // try and catch instead of EXPECT_THROW, so the error text can be checked too.
        try {
            applyPictureRule(bytes, QStringLiteral("png"), PictureOptions());
            ADD_FAILURE() << "no error for " << bytes.toHex().toStdString();
        } catch (const DocumentError& e) {
            EXPECT_TRUE(e.text().startsWith(u"The picture could not be read")) << e.text().toStdString();
        }
    }
    // The overload for an image in memory must also refuse a null image.
    EXPECT_THROW(applyPictureRule(QImage(), PictureOptions()), DocumentError);
}

TEST(PictureRule, PastedImagesBecomePng)
{
    QImage image(2000, 1000, QImage::Format_ARGB32);
    // Half-transparent blue: the PNG must keep the alpha value of 100 through the shrink from
    // 2000x1000 to 800x400.
    image.fill(QColor(0, 0, 255, 100));
    const CardPicture picture = applyPictureRule(image, PictureOptions());
    EXPECT_EQ(picture.format, u"png");
    EXPECT_TRUE(picture.name.endsWith(u".png"));
    const QImage back = decoded(picture.bytes);
    EXPECT_EQ(back.size(), QSize(800, 400));
    EXPECT_TRUE(back.hasAlphaChannel());
    EXPECT_EQ(qAlpha(back.pixel(10, 10)), 100);
}

}  // namespace
}  // namespace brevann
