/*
 * Runs the RTF reader (readRtf, looksLikeRtf) over sample files from the test data directory and
 * over small inline documents, then checks the QTextDocument it fills: plain text, character and
 * paragraph formats, anchors, image formats and tables. Picture bytes are checked after
 * CardDocument::fromTextDocument turns the filled document into a card. The anonymous helpers load
 * a file, read with a hard failure on refusal, look up the format at a piece of text, and pull
 * top-level tables and cell text from the root frame. The last test feeds malformed and oversized
 * input and requires only success plus some surviving text.
 */
#include "document/CardDocument.h"
#include "formats/rtf/RtfReader.h"

#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace brevann;
using namespace Qt::StringLiterals;

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The macro must expand to a string literal, because it is joined to "/rtf" by adjacent-literal
// concatenation.
const QString kRtfDir = QStringLiteral(BREVANN_TESTDATA_DIR "/rtf");

// Uses EXPECT rather than ASSERT, so a missing or empty file records a failure but still hands
// back empty bytes and lets the calling test go on.
QByteArray rtfFile(const QString& name)
{
    const QByteArray bytes = test::readAll(kRtfDir + u'/' + name);
    EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
    return bytes;
}

// Reads rtf and fails the test when the reader refuses it.
void read(const QByteArray& rtf, QTextDocument& document)
{
    QString error;
    // An ASSERT inside a helper returning void only leaves this helper, so the calling test keeps
    // running on whatever the document holds. A successful read must also leave the error text
    // empty.
    ASSERT_TRUE(readRtf(rtf, document, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
}

QString plainTextOf(const QByteArray& rtf)
{
    QTextDocument document;
    read(rtf, document);
    return document.toPlainText();
}

// The character format of the first character of text in the document.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor cursor(found);
    // QTextCursor::charFormat reports the character before the cursor, so the position moves one
    // past the match start. For "bold" at index 6 of "plain bold ...", position 7 reports the
    // format of its "b".
    cursor.setPosition(found.selectionStart() + 1);
    return cursor.charFormat();
}

QList<QTextTable*> tablesOf(const QTextDocument& document)
{
    QList<QTextTable*> tables;
    // Only direct children of the root frame are looked at, so a table nested inside a cell is not
    // listed.
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.append(table);
    return tables;
}

QString cellText(QTextTable* table, int row, int column)
{
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    // The selection spans the cell from its first to its last cursor position. selectedText writes
    // a paragraph break inside the cell as U+2029, which the two-paragraph cell check expects.
    cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

}  // namespace

// Each case names a sample file and substrings that must appear in its plain text. An empty list
// only requires the file to be detected and read without error.
TEST(RtfReader, RealFilesReadWithTheirText)
{
    struct Case {
        const char* file;
        QStringList words;
    };
    const QList<Case> cases = {
        {"rtfjs_colors.rtf", {u"Normal Line 1"_s, u"Colored & Highlighted Line"_s}},
        {"rtfjs_hyperlink.rtf", {u"a hyperlink to this project."_s, u"left-aligned again"_s}},
        {"rtfjs_import-image.rtf", {u"Audiometer Main Screen Help"_s, u"Personal subject data"_s}},
        {"rtfjs_pile-of-poo.rtf", {u"I\u00f1t\u00ebrn\u00e2ti\u00f4n\u00e0liz\u00e6ti\u00f8n"_s}},
        {"rtfjs_sample.rtf", {u"Hi! I\u2019m a test file."_s, u"Cell 1"_s, u"More in cell 2"_s, u"A page break"_s}},
        {"rtfjs_simplepict.rtf", {u"This is a simple document with images."_s, u"Then a GIF"_s}},
        {"rtfjs_simplepng.rtf", {}},
        {"rtfjs_superscript-subscript.rtf", {u"Normalsupersub and normal once again."_s}},
        {"rtfparserkit_test437Encoding.rtf", {u"Test Title"_s, u"Test Text."_s}},
        {"rtfparserkit_testGitHubIssue6.rtf", {u"INNEN. K\u00dcCHE - TAG"_s, u"Hier ist die zweite Szene."_s}},
        {"rtfparserkit_testJapaneseJisEncoding.rtf", {u"\u4e2d\u570b"_s}},
        {"rtfparserkit_testKoreanEncoding.rtf", {u"MS Project Addin ProjectPlus"_s}},
        {"rtfparserkit_testNegativeUnicode.rtf", {u"F700\uf700\uf701"_s, u"F720"_s}},
        {"rtfparserkit_testSymbolChars.rtf",
         {u"Tab A\tB"_s, u"Emdash: \u2014"_s, u"Bullet: \u2022"_s, u"Rdblquote: \u201d"_s}},
        {"rtfparserkit_testTextConversion.rtf", {u"First Heading"_s, u"Second Heading"_s}},
        {"rtfparserkit_testUnicode.rtf",
         {u"\u0531\u0580\u0561\u0574"_s, u"Johann Strau\u00df"_s, u"Ren\u00e9 Magritte"_s, u"\u4e2d\u56fd"_s,
          u"\u010cesk\u00e1 republika"_s}},
        {"rtfparserkit_testUpr.rtf", {u"End User License Agreement"_s}},
        {"tika_testBinControlWord.rtf", {}},
        {"tika_testRTFEmbeddedLink.rtf", {}},
        {"tika_testRTFRegularImages.rtf", {u"Duck:"_s, u"cat:"_s}},
        {"tika_testRTFTableCellSeparation.rtf", {u"\u00e4"_s, u"\u00fc"_s}},
        {"tika_testRTFUnicodeUCNControlWordCharacterDoubling.rtf", {u"0 \u5e74 abc"_s}},
        {"tika_testRTFVarious.rtf",
         {u"Bold italic underline"_s, u"Row 2 Col 3"_s, u"\u30be\u30eb\u30b2\u3068\u5c3e\u5d0e"_s,
          u"\U00010332\U0001033F"_s}},
        {"tika_testRTFWindowsCodepage1250.rtf", {u"za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144"_s}},
        {"tika_testRTFWordPadCzechCharacters.rtf", {u"\u010cl\u00e1nek t\u00fddne"_s, u"Izaj\u00e1\u0161"_s}},
    };
    for (const Case& c : cases) {
        // Tags every failure in the loop with the file name, since all cases share one test.
        SCOPED_TRACE(c.file);
        const QByteArray rtf = rtfFile(QString::fromLatin1(c.file));
        // The ASSERT stops the whole test at the first undetected file, so later cases are not
        // run.
        ASSERT_TRUE(looksLikeRtf(rtf));
        const QString text = plainTextOf(rtf);
        for (const QString& word : c.words)
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << " not in:\n" << text.toStdString();
    }
}

TEST(RtfReader, HiddenTextAndFallbacksStayOut)
{
    // Hidden text, \upr's ANSI half and the \u fallback characters.
    const QString sample = plainTextOf(rtfFile(QStringLiteral("rtfjs_sample.rtf")));
    // The sample file holds text marked hidden, and none of it may reach the plain text.
    EXPECT_FALSE(sample.contains(u"hidden"));
    const QString poo = plainTextOf(rtfFile(QStringLiteral("rtfjs_pile-of-poo.rtf")));
    EXPECT_TRUE(poo.contains(u"\u2603\U0001F4A9"_s)) << poo.toStdString();
    EXPECT_FALSE(poo.contains(u'?'));
}

TEST(RtfReader, CharacterFormatting)
{
    QTextDocument document;
    // \fs counts half-points, so \fs24 gives 12 pt and \fs40 gives 20 pt. Colour table entry 0 is
    // empty, so \cf1 picks red and \highlight2 picks blue. \plain drops the \b set just before it.
    read(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\fmodern Courier New;}}
{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}
\f0\fs24 plain {\b bold} {\i italic} {\ul under} {\strike struck} {\cf1 red} {\highlight2 marked} {\fs40 big} {\f1 mono} {\super up} {\b\plain reset}\par})",
         document);
    const QTextCharFormat plain = formatOf(document, QStringLiteral("plain"));
    EXPECT_EQ(plain.fontWeight(), QFont::Normal);
    EXPECT_FALSE(plain.fontItalic());
    EXPECT_FALSE(plain.fontUnderline());
    EXPECT_DOUBLE_EQ(plain.fontPointSize(), 12.0);
    EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    // No \cf applies to "plain", so the reader must not set any foreground brush, not even black.
    EXPECT_FALSE(plain.hasProperty(QTextFormat::ForegroundBrush));

    EXPECT_EQ(formatOf(document, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(document, QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(formatOf(document, QStringLiteral("under")).fontUnderline());
    EXPECT_TRUE(formatOf(document, QStringLiteral("struck")).fontStrikeOut());
    EXPECT_EQ(formatOf(document, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(document, QStringLiteral("marked")).background().color(), QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(formatOf(document, QStringLiteral("big")).fontPointSize(), 20.0);
    EXPECT_EQ(formatOf(document, QStringLiteral("mono")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Courier New")});
    EXPECT_EQ(formatOf(document, QStringLiteral("up")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatOf(document, QStringLiteral("reset")).fontWeight(), QFont::Normal);
    // Group ends restore the outer formatting.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("plain bold italic under struck red marked big mono up reset"));
}

TEST(RtfReader, ParagraphFormatting)
{
    QTextDocument document;
    // Paragraph measures come in twips and end up in pixels at 15 twips each: \li720 gives 48,
    // \ri360 gives 24, \fi-360 gives −24, \sb240 gives 16 and \sa120 gives 8. Each \pard resets
    // paragraph properties, which is why the last block is left aligned with no margin.
    read(
        R"({\rtf1\ansi\pard\qc centred\par\pard\qr\li720\ri360\fi-360\sb240\sa120 right\par\pard\qj justified\par\pard left\par})",
        document);
    const QTextBlock centred = document.findBlockByNumber(0);
    const QTextBlock right = document.findBlockByNumber(1);
    // Four blocks means the final \par closes "left" without opening an empty fifth block.
    ASSERT_EQ(document.blockCount(), 4);
    EXPECT_EQ(centred.text(), QStringLiteral("centred"));
    EXPECT_EQ(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(right.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(right.blockFormat().leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(right.blockFormat().rightMargin(), 24.0);
    EXPECT_DOUBLE_EQ(right.blockFormat().textIndent(), -24.0);
    EXPECT_DOUBLE_EQ(right.blockFormat().topMargin(), 16.0);
    EXPECT_DOUBLE_EQ(right.blockFormat().bottomMargin(), 8.0);
    EXPECT_EQ(document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(document.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(document.findBlockByNumber(3).blockFormat().leftMargin(), 0.0);

    // A last paragraph without \par keeps its format too.
    QTextDocument unended;
    read(R"({\rtf1\ansi\pard\qr\li1440 last})", unended);
    ASSERT_EQ(unended.blockCount(), 1);
    EXPECT_EQ(unended.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // \li1440 divided by 15 twips per pixel gives 96.
    EXPECT_DOUBLE_EQ(unended.begin().blockFormat().leftMargin(), 96.0);
}

TEST(RtfReader, UnicodeAndCodePageText)
{
    struct Case {
        const char* body;
        QString text;
    };
    const QList<Case> cases = {
        {R"(caf\'e9)", u"caf\u00e9"_s},
        {R"(\'80 \'93q\'94)", u"\u20ac \u201cq\u201d"_s},  // Windows-1252, not Latin-1
        {R"(\u8364?)", u"\u20ac"_s},
        {R"(\u-10179?\u-9047?)", u"\U0001F4A9"_s},  // surrogate pair, negative form
        {R"(\uc2\u8364\'80\'80x)", u"\u20acx"_s},   // \'hh counts as one skipped character
        {R"({\uc3\u8364 ab}c)", u"\u20acc"_s},      // the group end stops skipping
        {R"(\uc0\u8364 ab)", u"\u20acab"_s},
        {R"(\ansicpg1251 \'c4\'e0)", u"\u0414\u0430"_s},
        {R"({\fonttbl{\f0\fcharset238 A;}{\f1\fcharset0 B;}}\f0\'9a\f1\'9a)", u"\u0161\u0161"_s},
        {R"({\fonttbl{\f0\fcharset128 M;}}\f0\'93\'fa\'96\'7b)", u"\u65e5\u672c"_s},  // Shift-JIS pairs
        {R"(a\~b\_c\{\}\\)", u"a\u00a0b\u2011c{}\\"_s},
        {R"(one\line two\tab three)", u"one\u2028two\tthree"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        QTextDocument document;
        // The header is only "{\rtf1\ansi ", so any code page change has to come from the body
        // itself.
        read(QByteArray("{\\rtf1\\ansi ") + c.body + "}", document);
        // The raw text keeps no-break spaces and line separators as they are.
        EXPECT_EQ(document.toRawText(), c.text);
    }
}

TEST(RtfReader, SkipsDestinationsItDoesNotShow)
{
    // The font table, style sheet, info, header, footer, footnote, starred unknown groups, a
    // metafile picture and the list table all carry text. None of it may reach the output, so only
    // one word remains.
    const QString text = plainTextOf(
        R"({\rtf1\ansi{\fonttbl{\f0 Arial{\*\panose 0102}{\*\falt Helv};}}{\stylesheet{\s1 Heading;}}
{\info{\title Secret title}{\author Someone}}{\header Page head\par}{\footer Page foot\par}
{\*\generator Writer 1.0;}{\*\unknownthing hidden words}{\footnote a note}
{\pict\wmetafile8 0102030405}{\*\listtable{\list{\listname L;}}}visible\par})");
    EXPECT_EQ(text, QStringLiteral("visible"));
}

TEST(RtfReader, HyperlinkFieldBecomesAnchor)
{
    QTextDocument document;
    read(
        R"({\rtf1\ansi Go {\field{\*\fldinst{HYPERLINK "https://example.org/a?b=1"}}{\fldrslt{\ul here}}} now. {\field{\*\fldinst HYPERLINK \\l "part2"}{\fldrslt inside}}\par})",
        document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Go here now. inside"));
    const QTextCharFormat link = formatOf(document, QStringLiteral("here"));
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("https://example.org/a?b=1"));
    EXPECT_TRUE(link.fontUnderline());
    // The anchor ends with the field group, so the text after it carries no link.
    EXPECT_FALSE(formatOf(document, QStringLiteral("now")).isAnchor());
    EXPECT_EQ(formatOf(document, QStringLiteral("inside")).anchorHref(), QStringLiteral("#part2"));

    QTextDocument real;
    read(rtfFile(QStringLiteral("rtfjs_hyperlink.rtf")), real);
    // "pro" lands inside the linked word of the sample file, whose link is also bold.
    EXPECT_EQ(formatOf(real, QStringLiteral("pro")).anchorHref(), QStringLiteral("https://github.com/tbluemel/rtf.js"));
    EXPECT_EQ(formatOf(real, QStringLiteral("pro")).fontWeight(), QFont::Bold);
}

TEST(RtfReader, PngPictureKeepsItsBytes)
{
    const QByteArray png = test::pngBytes(4, 3);
    QTextDocument document;
    // \picwgoal and \pichgoal are in twips, so 600 and 450 become 40 by 30 pixels. The \shppict
    // picture is taken and the \nonshppict alternative left out, which is why exactly one picture
    // is expected.
    read("{\\rtf1\\ansi before {\\*\\shppict{\\pict\\pngblip\\picwgoal600\\pichgoal450\n" + png.toHex()
             + "}}{\\nonshppict{\\pict\\wmetafile8 0102}} after\\par}",
         document);
    const CardDocument card = CardDocument::fromTextDocument(document);
    ASSERT_EQ(card.pictures.size(), 1);
    EXPECT_EQ(card.pictures.first().format, QStringLiteral("png"));
    // The bytes must equal the generated PNG exactly, not a re-encoded image.
    EXPECT_EQ(card.pictures.first().bytes, png);
    EXPECT_TRUE(card.plainText.startsWith(u"before "));
    EXPECT_TRUE(card.plainText.endsWith(u" after"));

    // An inline image sits in the text as U+FFFC, so its character format is looked up through
    // that character.
    const QTextCharFormat image = formatOf(document, QString(QChar::ObjectReplacementCharacter));
    ASSERT_TRUE(image.isImageFormat());
    EXPECT_DOUBLE_EQ(image.toImageFormat().width(), 40.0);
    EXPECT_DOUBLE_EQ(image.toImageFormat().height(), 30.0);

    // Data that is no picture of its kind is dropped with the picture.
    QTextDocument damaged;
    // These eight bytes are no valid PNG, so neither a picture nor a replacement character may be
    // left between x and y.
    read("{\\rtf1 x{\\pict\\pngblip 0102030405060708}y}", damaged);
    EXPECT_TRUE(CardDocument::fromTextDocument(damaged).pictures.isEmpty());
    EXPECT_EQ(damaged.toPlainText(), QStringLiteral("xy"));
}

TEST(RtfReader, PicturesOfRealFiles)
{
    struct Case {
        const char* file;
        QStringList formats;
    };
    // WMF and EMF pictures are skipped; their text stays.
    const QList<Case> cases = {
        {"rtfjs_simplepng.rtf", {QStringLiteral("png")}},
        {"tika_testRTFRegularImages.rtf", {QStringLiteral("jpeg"), QStringLiteral("jpeg")}},
        {"rtfjs_simplepict.rtf", {}},
        {"tika_testBinControlWord.rtf", {}},
    };
    // Every picture kept must decode through QImage, and the formats must match in order. Files
    // holding only metafile pictures yield an empty list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTextDocument document;
        read(rtfFile(QString::fromLatin1(c.file)), document);
        const CardDocument card = CardDocument::fromTextDocument(document);
        QStringList formats;
        for (const CardPicture& picture : card.pictures) {
            formats.append(picture.format);
            EXPECT_FALSE(QImage::fromData(picture.bytes).isNull()) << picture.name.toStdString();
        }
        EXPECT_EQ(formats, c.formats);
    }
}

TEST(RtfReader, TableOfTwoRows)
{
    QTextDocument document;
    // Row two's \row sits in its own group with a fresh \trowd. It must still close row two
    // without starting a third row. The \par in the first row's second cell splits that cell into
    // two paragraphs. "d\cell" follows without a new \pard\intbl yet still lands in the table.
    read(R"({\rtf1\ansi before\par
\trowd\cellx1000\cellx2000\pard\intbl a\cell\pard\intbl {\b b}\par b2\cell\row
\trowd\cellx1000\cellx2000\pard\intbl c\cell d\cell\pard\intbl{\trowd\cellx1000\cellx2000\row}
\pard after\par})",
         document);
    const QList<QTextTable*> tables = tablesOf(document);
    ASSERT_EQ(tables.size(), 1);
    QTextTable* table = tables.first();
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("a"));
    EXPECT_EQ(cellText(table, 0, 1), QStringLiteral("b\u2029b2"));
    EXPECT_EQ(cellText(table, 1, 0), QStringLiteral("c"));
    EXPECT_EQ(cellText(table, 1, 1), QStringLiteral("d"));
    EXPECT_EQ(document.begin().text(), QStringLiteral("before"));
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("after"));
    // A cursor in the last block reports no table, so the table was closed before "after".
    EXPECT_EQ(QTextCursor(document.lastBlock()).currentTable(), nullptr);
}

TEST(RtfReader, TablesOfRealFiles)
{
    struct Case {
        const char* file;
        QList<QPair<int, int>> shapes;  // rows, columns of each table
    };
    // Shapes are compared as an ordered list, so an extra or missing top-level table fails as well
    // as a wrong size.
    const QList<Case> cases = {
        {"rtfjs_sample.rtf", {{2, 3}}},
        {"tika_testRTFTableCellSeparation.rtf", {{4, 2}}},
        {"tika_testRTFVarious.rtf", {{2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTextDocument document;
        read(rtfFile(QString::fromLatin1(c.file)), document);
        QList<QPair<int, int>> shapes;
        for (QTextTable* table : tablesOf(document))
            shapes.append({table->rows(), table->columns()});
        EXPECT_EQ(shapes, c.shapes);
    }
}

TEST(RtfReader, RefusesWhatIsNotRtf)
{
    struct Case {
        QByteArray bytes;
        bool rtf;
    };
    // Detection allows leading blanks and needs only "{\rtf". Text before the brace, a space after
    // it, or a cut-off "{\rt" is refused.
    const QList<Case> cases = {
        {"{\\rtf1\\ansi x}", true}, {" \r\n\t{\\rtf1 x}", true},
        {"{\\rtf", true},           {"", false},
        {"plain text", false},      {"{\\rt", false},
        {"x{\\rtf1 x}", false},     {"{ \\rtf1 x}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(looksLikeRtf(c.bytes), c.rtf);
        QTextDocument document;
        QString error;
        // readRtf must agree with looksLikeRtf and fill the error text exactly when it refuses.
        EXPECT_EQ(readRtf(c.bytes, document, &error), c.rtf);
        EXPECT_EQ(error.isEmpty(), c.rtf);
    }
}

TEST(RtfReader, HostileInputEndsWithoutCrash)
{
    QByteArray random("{\\rtf1 ");
    // The fixed seed 42 makes the 200000 random bytes the same on every run, so a failure can be
    // repeated.
    QRandomGenerator generator(42);
    for (int i = 0; i < 200000; ++i)
        random.append(char(generator.bounded(256)));
    const QByteArray real = rtfFile(QStringLiteral("rtfjs_sample.rtf"));

    struct Case {
        const char* name;
        QByteArray rtf;
        QString mustContain;
    };
    // Numbers beyond any integer range, 100000 nested groups, four million hex digits and
    // 30000-row tables stress limits and running time. Only success and the one required substring
    // are checked, so a case passes as long as the reader finishes, reports success and keeps that
    // text.
    const QList<Case> cases = {
        {"deep nesting", "{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + "c}",
         QStringLiteral("a")},
        {"deep nesting never closed", "{\\rtf1 x" + QByteArray(100000, '{'), QStringLiteral("x")},
        {"truncated file", real.left(real.size() * 2 / 3), QStringLiteral("Hi! I")},
        {"truncated control word", "{\\rtf1 text\\'", QStringLiteral("text")},
        {"huge numbers", "{\\rtf1 \\fs99999999999 \\li-99999999999 \\u99999999999 \\uc99999999999 big}", QString()},
        {"huge bin", "{\\rtf1 a\\bin99999999999 xyz}", QStringLiteral("a")},
        {"giant hex run", "{\\rtf1 a{\\pict\\pngblip " + QByteArray(4'000'000, 'f') + "}b}", QStringLiteral("a")},
        {"unclosed field", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x", QString()},
        {"stray braces", "{\\rtf1 a}}}}b{{", QStringLiteral("a")},
        {"long control word", "{\\rtf1 \\" + QByteArray(100000, 'x') + " z}", QStringLiteral("z")},
        {"cells without rows", "{\\rtf1 \\intbl" + QByteArray(1000, 'x').replace("x", "\\cell ") + "}", QString()},
        {"random bytes", random, QString()},
        // Shapes that made the text layout or the table grid quadratic.
        {"long paragraph of short runs", "{\\rtf1 " + QByteArray("{\\b x}{\\i y}").repeated(30000) + "}",
         QStringLiteral("xyxy")},
        {"long table", "{\\rtf1 \\trowd\\cellx1\\intbl " + QByteArray("t\\cell\\row ").repeated(30000) + "}",
         QStringLiteral("t")},
        {"merges that overlap and run past the table",
         "{\\rtf1 "
             + QByteArray("\\trowd\\clvmgf\\clmgf\\cellx1\\clmrg\\clvmgf\\cellx2\\clvmrg\\clmgf\\cellx3"
                          "\\clmrg\\clvmrg\\cellx4\\intbl a\\cell b\\cell c\\cell\\row ")
                   .repeated(2000)
             + "}",
         QStringLiteral("a")},
        {"many lists that name no definition",
         "{\\rtf1 {\\*\\listoverridetable" + QByteArray("{\\listoverride\\listid7\\ls1}").repeated(200000) + "}"
             + QByteArray("\\pard\\ls9\\ilvl99 x\\par \\pard\\ls8 y\\par ").repeated(5000) + "}",
         QStringLiteral("x")},
        {"many tables",
         "{\\rtf1 " + QByteArray("\\trowd\\cellx1\\intbl a\\cell\\row\\pard b\\par ").repeated(5000) + "}",
         QStringLiteral("b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        QString error;
        // Even the random bytes must be accepted, since every input here starts with "{\rtf".
        const bool ok = readRtf(c.rtf, document, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        EXPECT_TRUE(document.toPlainText().contains(c.mustContain)) << document.toPlainText().left(200).toStdString();
    }
}
