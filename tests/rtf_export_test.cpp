/*
 * Tests the RTF export by writing cards as QTextDocuments through RtfWriter, then reading them
 * back with readRtf or opening them in LibreOffice and comparing the result. describe and
 * characterKey turn a document into one text line per paragraph, so the original and the read-back
 * document can be compared line by line and any lost format shows up as a differing line. gradient
 * and imageBytes build the picture bytes, and formattedCard fills a card with nearly every format
 * the writer handles. Further tests cover joined parts and their page breaks, link escaping, empty
 * exports, failed writes, the extension table and the header band.
 */
#include "document/CardDocument.h"
#include "document/HeaderDocument.h"
#include "document/HeaderStyle.h"
#include "export/ExportFile.h"
#include "export/rtf/RtfWriter.h"
#include "formats/rtf/RtfReader.h"
#include "services/FileError.h"
#include "store/DbError.h"

#include "support/OfficeConvert.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace brevann;
using namespace Qt::StringLiterals;

namespace {

// Encodes an image in the named Qt image format into memory, so tests get file bytes without
// touching disk.
QByteArray imageBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Every pixel differs: red rises with x, green with y, and blue stays at 90. A lossy or wrong
// conversion therefore changes the picture, and a wrong scale changes its size. For width 16 and x
// = 8, red is 8*255/16 = 2040/16, which integer division makes 127.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x * 255 / width, y * 255 / height, 90));
    }
    return image;
}

// Three encodings of three differently sized gradients, so each picture can be told apart by its
// bytes and by its size after the round trip.
struct Pictures {
    QByteArray png = imageBytes(gradient(16, 12), "PNG");
    QByteArray jpeg = imageBytes(gradient(10, 8), "JPEG");
    QByteArray bmp = imageBytes(gradient(6, 5), "BMP");  // not a format word processors read
};

// A card as users format them: fonts, sizes, every character style, colours,
// paragraph formats, a list with a nested list, a table with merged cells, a
// page break, pictures of three formats, a link and text from many scripts.
void formattedCard(QTextDocument& document, const Pictures& pictures)
{
    // Runs naming no family fall back to this default font, and characterKey resolves them the
    // same way on both sides of the comparison.
    document.setDefaultFont(QFont(u"DejaVu Sans"_s, 11));
    CardDocument::addPicture(document, {u"photo.png"_s, u"png"_s, pictures.png});
    CardDocument::addPicture(document, {u"photo.jpg"_s, u"jpeg"_s, pictures.jpeg});
    CardDocument::addPicture(document, {u"scan.bmp"_s, u"bmp"_s, pictures.bmp});
    QTextCursor cursor(&document);

    QTextBlockFormat centered;
    centered.setAlignment(Qt::AlignHCenter);
    centered.setBottomMargin(6);
    cursor.setBlockFormat(centered);
    QTextCharFormat title;
    title.setFontFamilies({u"DejaVu Serif"_s});
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    // The braces and the backslash are RTF's own control characters and must be escaped. The CJK
    // text needs Unicode output, and the emoji lies beyond 16 bits.
    cursor.insertText(u"Caf\u00e9 {menu} \\ \u4e2d\u6587 \U0001F600"_s, title);

    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setLeftMargin(30);
    justified.setRightMargin(15);
    // A negative text indent makes a hanging first line inside the 30 point left margin.
    justified.setTextIndent(-10);
    justified.setTopMargin(4);
    justified.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.insertBlock(justified);
    cursor.insertText(u"plain "_s, QTextCharFormat());
    // Each run starts from an empty format, so the styles set by earlier runs do not carry into
    // the next one.
    const auto run = [&](const QString& text, auto&& style) {
        QTextCharFormat format;
        style(format);
        cursor.insertText(text, format);
    };
    run(u"italic "_s, [](QTextCharFormat& f) { f.setFontItalic(true); });
    run(u"underlined "_s, [](QTextCharFormat& f) { f.setFontUnderline(true); });
    run(u"struck "_s, [](QTextCharFormat& f) { f.setFontStrikeOut(true); });
    run(u"red on yellow"_s, [](QTextCharFormat& f) {
        f.setForeground(QColor(0xc0, 0, 0));
        f.setBackground(QColor(0xff, 0xff, 0));
    });
    run(u"\tsmall mono "_s, [](QTextCharFormat& f) {
        f.setFontFamilies({u"DejaVu Sans Mono"_s});
        f.setFontPointSize(8.5);
    });
    run(u"up"_s, [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    // The font's family name is itself non-ASCII, so it must survive the font table and not only
    // the body text.
    run(u" named in Greek"_s,
        [](QTextCharFormat& f) { f.setFontFamilies({u"\u0393\u03c1\u03b1\u03bc\u03bc\u03ae"_s}); });
    run(u" a link"_s, [](QTextCharFormat& f) {
        f.setAnchor(true);
        // The address carries an ampersand and a non-ASCII letter, and both must come back
        // unchanged.
        f.setAnchorHref(u"https://example.org/a?b=1&c=\u00e9"_s);
        f.setFontUnderline(true);
        f.setForeground(QColor(0, 0, 0xee));
    });

    // Passing empty block and character formats keeps the new paragraph from inheriting the
    // justification and the link format.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat decimal;
    decimal.setStyle(QTextListFormat::ListDecimal);
    decimal.setIndent(1);
    QTextList* numbered = cursor.createList(decimal);
    cursor.insertText(u"first item"_s);
    cursor.insertBlock();
    cursor.insertText(u"second item"_s);
    cursor.insertBlock();
    QTextListFormat square;
    square.setStyle(QTextListFormat::ListSquare);
    square.setIndent(2);
    // This starts a second list at indent 2. The nested item lives in the square list, not in the
    // decimal one.
    cursor.createList(square);
    cursor.insertText(u"nested item"_s);
    cursor.insertBlock();
    // The block after the nested item would stay in the square list, so it is moved back into the
    // decimal list. describe then reports it as item index 2 of that list.
    numbered->add(cursor.block());
    cursor.insertText(u"third item"_s);

    QTextBlockFormat newPage;
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(newPage, QTextCharFormat());
    cursor.insertText(u"on a new page"_s);

    QTextTableFormat tableFormat;
    tableFormat.setBorder(1);
    // Each cell is filled before the cells are merged. (0,1) and (2,2) are left empty, so the
    // merged cells hold only "across two" and "down two".
    QTextTable* table = cursor.insertTable(3, 3, tableFormat);
    const QList<std::tuple<int, int, QString>> cells = {
        {0, 0, u"across two"_s}, {0, 2, u"r0c2"_s}, {1, 0, u"r1c0"_s}, {1, 1, u"r1c1"_s},
        {1, 2, u"down two"_s},   {2, 0, u"r2c0"_s}, {2, 1, u"r2c1"_s},
    };
    for (const auto& [row, column, text] : cells)
        table->cellAt(row, column).firstCursorPosition().insertText(text);
    QTextTableCellFormat shaded;
    shaded.setBackground(QColor(0xdd, 0xee, 0xff));
    table->cellAt(2, 1).setFormat(shaded);
    // This merges row 0 across columns 0 and 1 into a 1x2 cell. The next call merges column 2 down
    // rows 1 and 2 into a 2x1 cell.
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);

    // This moves the cursor out of the table to the paragraph after it, so the pictures do not
    // land in a cell.
    cursor.movePosition(QTextCursor::End);
    QTextImageFormat sized;
    sized.setName(u"photo.png"_s);
    // An explicit size shows as "picture 80x60". The other two pictures keep their natural size
    // from the stored resource, 10x8 and 6x5.
    sized.setWidth(80);
    sized.setHeight(60);
    cursor.insertImage(sized);
    cursor.insertText(u" "_s);
    QTextImageFormat natural;
    natural.setName(u"photo.jpg"_s);
    cursor.insertImage(natural);
    cursor.insertText(u" "_s);
    QTextImageFormat converted;
    converted.setName(u"scan.bmp"_s);
    cursor.insertImage(converted);
}

// Writes all parts into one RTF byte array in order, with begin before any addPart and finish
// last. The failure test shows that begin rejects a target whose folder is missing, so the name
// given here needs an existing folder.
QByteArray writeRtf(const QList<const QTextDocument*>& parts)
{
    QByteArray rtf;
    QBuffer out(&rtf);
    out.open(QIODevice::WriteOnly);
    RtfWriter writer;
    writer.begin(out, u"/tmp/cards.rtf"_s);
    for (const QTextDocument* part : parts)
        writer.addPart(*part);
    writer.finish();
    return rtf;
}

// The size set on the image format counts only when both width and height are positive. Otherwise
// the size is that of the registered resource, which may be stored as a QImage or as encoded
// bytes.
QSizeF shownSize(const QTextDocument& document, const QTextImageFormat& format)
{
    if (format.width() > 0 && format.height() > 0)
        return {format.width(), format.height()};
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    const QImage image =
        resource.typeId() == QMetaType::QImage ? resource.value<QImage>() : QImage::fromData(resource.toByteArray());
    return image.size();
}

// What a reader sees of a character: its effective font, styles, colours and
// link (the document's default font where the character names none).
QString characterKey(const QTextDocument& document, const QTextCharFormat& format)
{
    // A picture is keyed by its shown size alone, because the read-back document may store it
    // under another name or format.
    if (format.isImageFormat()) {
        const QSizeF size = shownSize(document, format.toImageFormat());
        return u"picture %1x%2"_s.arg(qRound(size.width())).arg(qRound(size.height()));
    }
    QString family = format.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = document.defaultFont().family();
    // A size of zero means the run sets none, so the default font's size stands in, as with the
    // family above.
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : document.defaultFont().pointSizeF();
    const auto colour = [](const QBrush& brush) {
        return brush.style() == Qt::NoBrush ? u"-"_s : brush.color().name();
    };
    return u"%1 %2pt%3%4%5%6%7 fg %8 bg %9%10"_s.arg(family)
        .arg(points)
        .arg(format.fontWeight() > QFont::Medium ? u" bold"_s : QString())
        .arg(format.fontItalic() ? u" italic"_s : QString())
        .arg(format.fontUnderline() ? u" underline"_s : QString())
        .arg(format.fontStrikeOut() ? u" strike"_s : QString())
        .arg(format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? u" super"_s : QString())
        .arg(colour(format.foreground()), colour(format.background()))
        .arg(format.isAnchor() ? u" link "_s + format.anchorHref() : QString());
}

// One line per paragraph: where it stands (table cell, list), its format and
// its text in runs of equal character formats.
QStringList describe(const QTextDocument& document)
{
    QStringList lines;
    // A paragraph missing on either side shifts every following line, so the test's comparison
    // exposes it at once.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        const QTextCursor at(block);
        // The table position, size, spans and cell shading show whether the merges and the shaded
        // cell came back. For "down two" this gives cell 1,2 of 3x3 span 2x1.
        if (const QTextTable* table = at.currentTable()) {
            const QTextTableCell cell = table->cellAt(at);
            const QBrush shade = cell.format().background();
            line += u"cell %1,%2 of %3x%4 span %5x%6 %7| "_s.arg(cell.row())
                        .arg(cell.column())
                        .arg(table->rows())
                        .arg(table->columns())
                        .arg(cell.rowSpan())
                        .arg(cell.columnSpan())
                        .arg(shade.style() == Qt::NoBrush ? QString() : shade.color().name() + u' ');
        }
        if (const QTextList* list = block.textList()) {
            // The list style goes out as its enum number and the item as its index within its
            // list, so a nested item that lands in the wrong list changes the line.
            line += u"list %1 indent %2 item %3 | "_s.arg(int(list->format().style()))
                        .arg(list->format().indent())
                        .arg(list->itemNumber(block));
        }
        const QTextBlockFormat format = block.blockFormat();
        // Only the horizontal alignment bits are kept, so vertical flags a reader may add do not
        // count.
        line += u"align %1 margins %2 %3 %4 %5 indent %6 line %7/%8%9 | "_s
                    .arg(int(format.alignment() & Qt::AlignHorizontal_Mask))
                    .arg(format.leftMargin())
                    .arg(format.rightMargin())
                    .arg(format.topMargin())
                    .arg(format.bottomMargin())
                    .arg(format.textIndent())
                    .arg(format.lineHeightType())
                    .arg(format.lineHeight())
                    .arg(format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? u" new page"_s : QString());
        QString key;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString fragmentKey = characterKey(document, fragment.charFormat());
            // A new bracketed key is written only when the format changes, so neighbouring
            // fragments that differ only in ways the key ignores merge into one run on both sides.
            if (fragmentKey != key) {
                line += u'[' + fragmentKey + u']';
                key = fragmentKey;
            }
            line += fragment.text();
        }
        lines.append(line);
    }
    return lines;
}

TEST(RtfWriter, AFormattedCardReadsBackAsTheSameDocument)
{
    const Pictures pictures;
    QTextDocument card;
    formattedCard(card, pictures);
    const QByteArray rtf = writeRtf({&card});

    // Everything outside ASCII went as \uN.
    EXPECT_TRUE(std::all_of(rtf.cbegin(), rtf.cend(), [](char c) { return uchar(c) < 0x80; }));
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << "a character beyond 16 bits goes as its two halves";

    QTextDocument back;
    QString error;
    ASSERT_TRUE(readRtf(rtf, back, &error)) << error.toStdString();
    const QStringList expected = describe(card);
    const QStringList actual = describe(back);
    EXPECT_EQ(back.toPlainText(), card.toPlainText());
    // This runs to the longer of the two lists. value(i) yields an empty string past the end, so
    // an extra or missing paragraph fails instead of going unchecked.
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "paragraph " << i;

    // PNG and JPEG keep their bytes; the BMP arrives as a PNG of the same picture.
    const QList<CardPicture> read = CardDocument::fromTextDocument(back).pictures;
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read.at(0).bytes, pictures.png);
    EXPECT_EQ(read.at(1).bytes, pictures.jpeg);
    EXPECT_EQ(read.at(2).format, u"png"_s);
    // Both sides are converted to one pixel format, so the check compares pixels and not how the
    // PNG happens to be encoded.
    EXPECT_EQ(QImage::fromData(read.at(2).bytes).convertToFormat(QImage::Format_RGB32),
              QImage::fromData(pictures.bmp).convertToFormat(QImage::Format_RGB32));
}

TEST(RtfWriter, PartsFollowEachOtherWithTheirPageBreaksAndTables)
{
    // A joined document: a break after each card, also after the last one.
    std::vector<std::unique_ptr<QTextDocument>> parts;
    // The first and third cards share a font and a colour, so the writer has to reuse their table
    // entries instead of declaring them twice.
    const QList<std::pair<QString, QColor>> cards = {
        {u"Liberation Serif"_s, QColor(0x11, 0x22, 0x33)},
        {u"DejaVu Sans"_s, QColor(0x44, 0x55, 0x66)},
        {u"Liberation Serif"_s, QColor(0x11, 0x22, 0x33)},
    };
    for (qsizetype i = 0; i < cards.size(); ++i) {
        auto part = std::make_unique<QTextDocument>();
        QTextCursor cursor(part.get());
        QTextCharFormat format;
        format.setFontFamilies({cards.at(i).first});
        format.setForeground(cards.at(i).second);
        cursor.insertText(u"card %1"_s.arg(i + 1), format);
        QTextBlockFormat breakAfter;
        breakAfter.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        cursor.setBlockFormat(breakAfter);
        parts.push_back(std::move(part));
    }
    const QByteArray rtf = writeRtf({parts.at(0).get(), parts.at(1).get(), parts.at(2).get()});
    // Each font and colour is declared once, before the text.
    const qsizetype textStart = rtf.indexOf("\\pard");
    EXPECT_EQ(rtf.count("Liberation Serif;"), 1);
    // The second card's colour 0x44, 0x55, 0x66 shows in decimal as 68, 85, 102, and the shared
    // colour 0x11, 0x22, 0x33 as 17, 34, 51.
    EXPECT_LT(rtf.indexOf("\\red68\\green85\\blue102;"), textStart);
    EXPECT_EQ(rtf.count("\\red17\\green34\\blue51;"), 1);

    QTextDocument back;
    ASSERT_TRUE(readRtf(rtf, back));
    QStringList paragraphs;
    for (QTextBlock block = back.begin(); block.isValid(); block = block.next()) {
        // A break after a card comes back as a break before the next card's paragraph, so only
        // that flag is recorded.
        const bool newPage = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        paragraphs.append((newPage ? u"new page: "_s : QString()) + block.text());
    }
    // The last card's break would only leave an empty page.
    EXPECT_EQ(paragraphs, (QStringList{u"card 1"_s, u"new page: card 2"_s, u"new page: card 3"_s}));
}

TEST(RtfWriter, ALinkAddressCannotBreakOutOfItsField)
{
    QTextDocument card;
    QTextCursor cursor(&card);
    QTextCharFormat link;
    link.setAnchor(true);
    // The address holds quotes, a backslash switch and braces, all of which could end the field
    // instruction early or add to it.
    link.setAnchorHref(uR"(http://x.test/"a" \l evil\ {\field})"_s);
    cursor.insertText(u"click"_s, link);
    cursor.insertText(u" after"_s, QTextCharFormat());

    QTextDocument back;
    ASSERT_TRUE(readRtf(writeRtf({&card}), back));
    EXPECT_EQ(back.toPlainText(), u"click after"_s);
    const QTextCharFormat read = back.begin().begin().fragment().charFormat();
    EXPECT_TRUE(read.isAnchor());
    // Quotes and backslashes come back percent-encoded, while the braces and spaces stay as they
    // are.
    EXPECT_EQ(read.anchorHref(), uR"(http://x.test/%22a%22 %5Cl evil%5C {%5Cfield})"_s);
}

TEST(RtfWriter, AnEmptyExportIsAnEmptyDocument)
{
    // With no parts, begin and finish alone must still give a complete document that a reader
    // accepts.
    const QByteArray rtf = writeRtf({});
    EXPECT_TRUE(looksLikeRtf(rtf));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    QTextDocument back;
    ASSERT_TRUE(readRtf(rtf, back));
    EXPECT_TRUE(back.toPlainText().isEmpty());
}

TEST(RtfWriter, AFailedWriteNamesTheTarget)
{
    QTextDocument card;
    card.setPlainText(u"text"_s);
    QByteArray bytes;
    // A buffer opened read-only makes every write fail while the target path still names a file in
    // an existing folder.
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    QTemporaryDir dir;
    const QString target = dir.filePath(u"cards.rtf"_s);
    RtfWriter writer;
    writer.begin(readOnly, target);
    writer.addPart(card);
    try {
        writer.finish();
        FAIL() << "writing to a read-only device succeeded";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.text().contains(target)) << e.text().toStdString();
    }
    // A target whose folder is missing fails at once, also naming it.
    RtfWriter nowhere;
    try {
        // This path is expected not to exist on the test machine, so begin should throw before
        // anything is written.
        nowhere.begin(readOnly, u"/data/out/cards.rtf"_s);
        FAIL() << "a target in a missing folder was taken";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.text().contains(u"/data/out/cards.rtf"_s)) << e.text().toStdString();
    }
}

TEST(RtfWriter, TheFormatTablePicksItByItsExtension)
{
    const ExportFormat* format = exportFormatFor(u".rtf"_s);
    ASSERT_NE(format, nullptr);
    // The writer made from the ".rtf" entry must be an RtfWriter.
    EXPECT_NE(dynamic_cast<RtfWriter*>(format->makeWriter().get()), nullptr);
    // The extension lookup is case-sensitive, so the upper-case form finds no entry.
    EXPECT_EQ(exportFormatFor(u".RTF"_s), nullptr);
}

// A banded header style (white on blue): the band is the title paragraph's
// background, in the colour table and read back, by us and by LibreOffice.
TEST(RtfWriter, TheHeaderBandIsThePapersBackgroundOfTheTitle)
{
    HeaderStyle style;
    // A Windows colour value holds blue in its third byte, so 0x00FF0000 is pure blue and
    // 0x00FFFFFF is white.
    style.textColor = 0x00FFFFFF;  // Windows colour values: white,
    style.backColor = 0x00FF0000;  // and blue
    QTextDocument header;
    HeaderDocument::prepareJoined(header, u"Banded title"_s, style, Qt::LeftToRight, QPalette());
    QTextDocument body;
    body.setPlainText(u"Body text"_s);
    const QByteArray rtf = writeRtf({&header, &body});
    // The band colour must be declared in the colour table as blue 255.
    EXPECT_TRUE(rtf.contains("\\red0\\green0\\blue255;")) << rtf.toStdString();

    QTextDocument back;
    QString error;
    ASSERT_TRUE(readRtf(rtf, back, &error)) << error.toStdString();
    EXPECT_EQ(back.begin().text(), u"Banded title"_s);
    EXPECT_EQ(back.begin().blockFormat().background().color(), QColor(Qt::blue));
    // Only the title paragraph carries the band, and the body's first paragraph has no background
    // brush.
    EXPECT_EQ(back.begin().next().blockFormat().background().style(), Qt::NoBrush) << "the body has no band";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::writeAll(dir.filePath(u"band.rtf"_s), rtf);
    const QString html = test::convertWithOffice(dir.filePath(u"band.rtf"_s), u"html"_s, dir.path(), &error);
    ASSERT_FALSE(html.isEmpty()) << error.toStdString();
    const QString written = QString::fromUtf8(test::readAll(html)).toLower();
    // LibreOffice may write a background in any of these three HTML spellings, so any one of them
    // passes.
    EXPECT_TRUE(written.contains(u"background: #0000ff"_s) || written.contains(u"background-color: #0000ff"_s)
                || written.contains(u"bgcolor=\"#0000ff\""_s))
        << written.toStdString();
}

// LibreOffice, as users open the file: several cards with headers, formatting,
// a table, a picture, page breaks and text from many scripts.
TEST(RtfWriter, LibreOfficeOpensAJoinedDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Pictures pictures;
    std::vector<std::unique_ptr<QTextDocument>> parts;
    const QStringList titles = {u"First card \u00c5ngstr\u00f6m"_s,
                                u"Second card \u041f\u0440\u0438\u0432\u0435\u0442"_s,
                                u"Third card \u65e5\u672c\u8a9e"_s};
    // Headers and bodies alternate, giving six parts. Only the second body is the fully formatted
    // card, while the others stay plain text.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto header = std::make_unique<QTextDocument>();
        QTextCursor cursor(header.get());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(14);
        cursor.insertText(titles.at(i), bold);
        parts.push_back(std::move(header));
        auto body = std::make_unique<QTextDocument>();
        if (i == 1) {
            formattedCard(*body, pictures);
        } else {
            body->setPlainText(u"Body of card %1 with caf\u00e9 and \u20ac"_s.arg(i + 1));
        }
        QTextCursor end(body.get());
        end.movePosition(QTextCursor::End);
        // The current format of the last paragraph is kept and only the break is added, so the
        // last paragraph of the formatted card keeps its own format.
        QTextBlockFormat breakAfter = end.blockFormat();
        breakAfter.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        end.setBlockFormat(breakAfter);
        parts.push_back(std::move(body));
    }
    const QString file = dir.filePath(u"cards.rtf"_s);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        RtfWriter writer;
        writer.begin(out, file);
        for (const auto& part : parts)
            writer.addPart(*part);
        writer.finish();
    }

    QString error;
    const QString pdf = test::convertWithOffice(file, u"pdf"_s, dir.path(), &error);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
    const QString text = test::pdfText(pdf, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    // Every card's text in order, each card on pages of its own.
    const QStringList inOrder = {titles.at(0),    u"Body of card 1 with caf\u00e9 and \u20ac"_s,
                                 titles.at(1),    u"second item"_s,
                                 u"across two"_s, u"down two"_s,
                                 titles.at(2),    u"Body of card 3"_s};
    qsizetype at = 0;
    for (const QString& expected : inOrder) {
        const qsizetype found = text.indexOf(expected, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << expected.toStdString() << "\n" << text.toStdString();
        // The search point moves only past a match, so each text must appear after the one before
        // it. A missing text does not move the search point, so the texts after it are still
        // checked.
        if (found >= 0)
            at = found + expected.size();
    }
    // Pages are split at form feed characters in the extracted text. Each card starts on a new
    // page, so the first card's page must not hold the second card's title.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    EXPECT_GE(pages.size(), 3) << text.toStdString();
    EXPECT_FALSE(pages.value(0).contains(titles.at(1)));

    const QStringList images = test::pdfImages(pdf, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The formatted card holds three pictures, so at least three images must reach the PDF,
    // including the BMP that went out converted.
    EXPECT_GE(images.size(), 3) << "the three pictures of the second card";
}

}  // namespace
