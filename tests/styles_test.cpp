/*
 * Tests style sheets: reading and writing them as files, applying them to a text document, and
 * keeping them through a card stream, the settings file and new cards. Each test fixes one rule. A
 * style template can have text parts, paragraph parts, or both. A sheet always keeps its normal
 * style at index 0. Applying or clearing a style must leave links, pictures and list membership in
 * place. A rejected file must leave the sheet as it was. `sampleSheet` builds on the default first
 * entry, so the templates it adds sit at indexes 1 to 3.
 */
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "document/StyleFormatting.h"
#include "document/StyleSheet.h"
#include "session/DefaultStyleSheet.h"
#include "settings/IniFile.h"
#include "support/SessionFixture.h"

namespace brevann {
namespace {

// A template that sets both text and paragraph parts. Several tests check its values field by
// field after a round trip, so changing one of them means changing those checks too.
StyleTemplate heading()
{
    StyleTemplate t;
    t.name = "Heading";
    t.fontFamily = "Georgia";
    t.pointSize = 16;
    t.bold = true;
    t.textColor = QColor("#203040");
    t.alignment = StyleTemplate::Center;
    t.spaceBefore = 12;
    t.lineSpacing = 150;
    return t;
}

// Adds Heading, Quote and Marker after the sheet's built-in first entry, which puts them at
// indexes 1, 2 and 3. Quote has only paragraph parts and Marker has only text parts.
StyleSheet sampleSheet()
{
    StyleSheet sheet;
    sheet.append(heading());
    StyleTemplate quote;
    quote.name = "Quote";
    quote.hasText = false;
    quote.leftIndent = 30;
    quote.firstIndent = -10;
    quote.alignment = StyleTemplate::Justify;
    sheet.append(quote);
    StyleTemplate marker;
    marker.name = "Marker";
    marker.hasParagraph = false;
    marker.italic = true;
    marker.strikeOut = true;
    marker.backColor = QColor("#ffff00");
    sheet.append(marker);
    return sheet;
}

// `ASSERT_TRUE` only returns from this helper. The calling test goes on even when the file could
// not be opened.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// ---- style sheet files -------------------------------------------------------

TEST(StyleSheetFile, RoundTripKeepsEveryTemplateAndItsParts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mine" + StyleSheet::extension());
    const StyleSheet written = sampleSheet();
    QString error;
    ASSERT_TRUE(written.saveTo(path, &error)) << error.toStdString();

    StyleSheet read;
    ASSERT_TRUE(read.loadFrom(path, &error)) << error.toStdString();
    EXPECT_EQ(read, written);
    // Index 2 is Quote and index 3 is Marker, because index 0 is the built-in normal style. An
    // unset text colour must come back unset, not as some default colour.
    EXPECT_FALSE(read.at(2).hasText);
    EXPECT_FALSE(read.at(3).hasParagraph);
    EXPECT_FALSE(read.at(3).textColor.isValid());
}

TEST(StyleSheetFile, DamagedOrForeignFileIsRefusedNamingTheFileAndChangesNothing)
{
    QTemporaryDir dir;
    const QByteArray good = sampleSheet().toJson();
    // Each case is a broken file body, paired with a phrase that the error text must contain.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"cut", good.left(good.size() / 2), "it is not a style sheet"},
        {"foreign", R"({"format":"other","version":1,"styles":[{"name":"x","text":{}}]})", "it is not a style sheet"},
        {"array", "[1,2]", "it is not a style sheet"},
        {"newer", R"({"format":"brevann-styles","version":9,"styles":[{"name":"x","text":{}}]})", "newer version"},
        {"empty", R"({"format":"brevann-styles","version":1,"styles":[]})", "it holds no styles"},
        {"nameless", R"({"format":"brevann-styles","version":1,"styles":[{"text":{}}]})", "a style has no name"},
        {"size", R"({"format":"brevann-styles","version":1,"styles":[{"name":"Big","text":{"size":-3}}]})",
         "\"size\" must be a number from 1 to 1638 (style \"Big\")"},
        {"colour", R"({"format":"brevann-styles","version":1,"styles":[{"name":"C","text":{"color":"blue"}}]})",
         "\"color\" must be a colour"},
        {"bold", R"({"format":"brevann-styles","version":1,"styles":[{"name":"B","text":{"bold":"yes"}}]})",
         "\"bold\" must be true or false"},
        {"hollow", R"({"format":"brevann-styles","version":1,"styles":[{"name":"H"}]})",
         "neither a text nor a paragraph style"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name is built from the case name, so every case writes its own file and the
        // error can be checked for that exact path.
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".qvmstyles");
        writeFile(path, c.bytes);
        StyleSheet sheet = sampleSheet();
        QString error;
        EXPECT_FALSE(sheet.loadFrom(path, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        // Every failed load must leave the earlier contents in place, not a partly read sheet.
        EXPECT_EQ(sheet, sampleSheet());
    }

    StyleSheet sheet;
    QString error;
    EXPECT_FALSE(sheet.loadFrom(dir.filePath("missing.qvmstyles"), &error));
    EXPECT_TRUE(error.contains("missing.qvmstyles"));
    // A file that does not exist also leaves an empty sheet equal to a default one.
    EXPECT_EQ(sheet, StyleSheet());
}

TEST(StyleSheetFile, StyleZeroStaysAndNamesAreFoundInAnyCase)
{
    StyleSheet sheet = sampleSheet();
    // A new sheet starts with this normal style, so `sampleSheet`'s own templates come after it.
    EXPECT_EQ(sheet.at(0).name, "Normal text");
    EXPECT_EQ(sheet.at(0).fontFamily, "Arial");
    EXPECT_EQ(sheet.at(0).pointSize, 10);
    // Index 0 can never be removed, and `count()` is one past the end, so both calls are refused.
    EXPECT_FALSE(sheet.remove(0));
    EXPECT_FALSE(sheet.remove(sheet.count()));
    // The lookup ignores case, so "quote" finds "Quote" at index 2. After the removal, Marker
    // moves down into that index.
    EXPECT_EQ(sheet.indexOf("quote"), 2);
    EXPECT_TRUE(sheet.remove(2));
    EXPECT_EQ(sheet.indexOf("Quote"), -1);
    EXPECT_EQ(sheet.indexOf("Marker"), 2);
}

// ---- formatting a document ---------------------------------------------------

// "Plain start " then a link "site", a picture, " middle" and a second
// paragraph "Second line".
class StyleFormattingTest : public ::testing::Test {
protected:
    // The picture resource is registered before `setHtml`, so the `img` tag can resolve it.
    void SetUp() override
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        doc.addResource(QTextDocument::ImageResource, QUrl("pic.png"), image);
        doc.setHtml("<p>Plain start <a href=\"https://example.org\">site</a><img src=\"pic.png\"/> middle</p>"
                    "<p>Second line</p>");
    }

    // Returns a cursor whose anchor is `from` and whose position is `to`.
    QTextCursor select(int from, int to)
    {
        QTextCursor c(&doc);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        return c;
    }

    // Returns the format of the character at `position`. A cursor reports the format of the
    // character just before it, so it is placed one step further on. For example, `at(7)` gives
    // the format of the 't' in "start".
    QTextCharFormat at(int position)
    {
        QTextCursor c(&doc);
        c.setPosition(position + 1);
        return c.charFormat();
    }

    // Scans only the first block's fragments and returns the picture's start position, or -1 if no
    // fragment has an image format.
    int imagePosition()
    {
        for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().position();
        return -1;
    }

    QTextDocument doc;
};

TEST_F(StyleFormattingTest, TemplateFormatsTheSelectionAndItsParagraphsOnly)
{
    // "start site" and the picture, all in the first paragraph.
    QTextCursor c = select(6, 18);
    // "Plain start " takes positions 0 to 11, "site" 12 to 15 and the picture 16. So 6 to 18 runs
    // from the 's' of "start" up to the space after the picture.
    StyleFormatting::apply(c, heading());

    const QTextCharFormat inside = at(7);
    EXPECT_EQ(inside.fontFamilies().toStringList().value(0), "Georgia");
    EXPECT_EQ(inside.fontPointSize(), 16);
    EXPECT_EQ(inside.fontWeight(), QFont::Bold);
    EXPECT_EQ(inside.foreground().color(), QColor("#203040"));
    // Position 1 is the 'l' of "Plain", which lies before the selection and must keep its own
    // font.
    EXPECT_NE(at(1).fontFamilies().toStringList().value(0), "Georgia");
    EXPECT_TRUE(at(13).isAnchor()) << "the link stays a link";
    ASSERT_GE(imagePosition(), 0) << "the picture survives";
    EXPECT_EQ(at(imagePosition()).toImageFormat().name(), "pic.png");

    EXPECT_EQ(doc.begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(doc.begin().blockFormat().lineHeight(), 150);
    // Only the first paragraph holds part of the selection, so the second keeps its alignment.
    EXPECT_NE(doc.begin().next().blockFormat().alignment(), Qt::AlignHCenter);
}

TEST_F(StyleFormattingTest, ParagraphOnlyTemplateLeavesTheTextAlone)
{
    // An empty cursor still picks the paragraph it stands in. Quote has no text parts, so no font
    // family is set on the characters.
    QTextCursor c = select(0, 0);
    StyleFormatting::apply(c, sampleSheet().at(2));
    EXPECT_EQ(doc.begin().blockFormat().leftMargin(), 30);
    EXPECT_EQ(doc.begin().blockFormat().textIndent(), -10);
    EXPECT_TRUE(at(1).fontFamilies().toStringList().isEmpty());
}

TEST_F(StyleFormattingTest, ClearFormatReturnsTextAndParagraphsToTheNormalStyle)
{
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    StyleFormatting::apply(all, heading());
    QTextCharFormat extra;
    extra.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    extra.setFontOverline(true);
    // Adds formats that no template sets, to check that clearing removes them as well.
    all.mergeCharFormat(extra);
    QTextCursor second(doc.begin().next());
    second.createList(QTextListFormat::ListDisc);

    const StyleTemplate normal;
    QTextCursor textOnly = select(0, 5);
    // Positions 0 to 5 cover "Plain". Only text formats should be cleared there, and the alignment
    // the paragraph got from Heading should stay.
    StyleFormatting::clearTextFormat(textOnly, normal);
    EXPECT_EQ(at(1).fontFamilies().toStringList().value(0), "Arial");
    EXPECT_EQ(at(1).fontWeight(), QFont::Normal);
    EXPECT_EQ(at(1).verticalAlignment(), QTextCharFormat::AlignNormal);
    EXPECT_FALSE(at(1).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(doc.begin().blockFormat().alignment(), Qt::AlignHCenter) << "clearing the text keeps the paragraph";

    all.select(QTextCursor::Document);
    StyleFormatting::clearFormat(all, normal);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        SCOPED_TRACE(b.text().toStdString());
        EXPECT_EQ(b.blockFormat().alignment(), Qt::AlignLeft);
        EXPECT_EQ(b.blockFormat().topMargin(), 0);
        EXPECT_EQ(b.blockFormat().lineHeight(), 100);
    }
    // Position 7 lies outside the text-only clear, so only the whole-document clear can have
    // brought it back to size 10.
    EXPECT_EQ(at(7).fontPointSize(), 10);
    EXPECT_FALSE(at(7).fontOverline());
    EXPECT_TRUE(at(13).isAnchor());
    EXPECT_EQ(at(13).anchorHref(), "https://example.org");
    EXPECT_GE(imagePosition(), 0);
    EXPECT_NE(doc.begin().next().textList(), nullptr) << "a list item stays in its list";
}

TEST_F(StyleFormattingTest, AWholeSelectedParagraphIsTheOneAStyleIsTakenFromAndGivenTo)
{
    QTextCursor bold = select(0, 5);
    StyleFormatting::apply(bold, heading());
    // A whole paragraph picked with its end: the caret's side is the next
    // paragraph, which is not what the user picked.
    QTextCursor paragraph(&doc);
    // The anchor is at the start of the first block and the position is at its end. The next step
    // moves the position over the block separator into the second paragraph.
    paragraph.select(QTextCursor::BlockUnderCursor);
    paragraph.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    // The style must be read from the first paragraph, where only "Plain" is bold Georgia, and not
    // from the side the caret is on.
    const StyleTemplate taken = StyleFormatting::styleAt(paragraph, "Taken");
    EXPECT_EQ(taken.name, "Taken");
    EXPECT_EQ(taken.fontFamily, "Georgia");
    EXPECT_TRUE(taken.bold);
    EXPECT_EQ(taken.alignment, StyleTemplate::Center);
    EXPECT_TRUE(StyleFormatting::describe(paragraph).contains("Font: Georgia, 16 pt, bold"));

    // The paragraph style goes to the picked paragraph alone.
    StyleFormatting::apply(paragraph, sampleSheet().at(2));
    EXPECT_EQ(doc.begin().blockFormat().leftMargin(), 30);
    // The selection reaches into the second paragraph only by the separator, so that paragraph
    // keeps its zero margin.
    EXPECT_EQ(doc.begin().next().blockFormat().leftMargin(), 0);
}

TEST(StyleFormatting, StyledBodySurvivesTheCardStream)
{
    QTextDocument doc;
    doc.setPlainText("Title line\nBody");
    QTextCursor c(doc.begin());
    c.select(QTextCursor::BlockUnderCursor);
    StyleFormatting::apply(c, heading());

    QTextDocument back;
    // Encodes to a card stream, decodes it again and rebuilds a new document, so everything that
    // follows is read from `back`.
    CardDocument::decode(CardDocument::fromTextDocument(doc).encode()).toTextDocument(back);
    QTextCursor first(back.begin());
    // Cursor position 2 reports the format of the 'i' in "Title", which is inside the styled first
    // block.
    first.setPosition(2);
    EXPECT_EQ(first.charFormat().fontFamilies().toStringList().value(0), "Georgia");
    EXPECT_EQ(first.charFormat().fontPointSize(), 16);
    EXPECT_EQ(first.charFormat().foreground().color(), QColor("#203040"));
    EXPECT_EQ(back.begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(back.begin().blockFormat().topMargin(), 12);
    EXPECT_EQ(back.begin().blockFormat().lineHeight(), 150);
    // Reading a template back from the rebuilt formats must give the same font family.
    EXPECT_EQ(StyleTemplate::fromFormats("x", first.charFormat(), first.blockFormat(), back.defaultFont()).fontFamily,
              "Georgia");
}

// ---- the default style sheet and new cards -------------------------------------

TEST(DefaultStyleSheetTest, RoundTripThroughTheSettingsFile)
{
    QTemporaryDir dir;
    StyleSheet sheet = sampleSheet();
    // `edit(0)` returns a reference, so these assignments change the normal style inside `sheet`
    // itself.
    StyleTemplate& normal = sheet.edit(0);
    normal.fontFamily = "Liberation Serif";
    normal.pointSize = 12;
    normal.italic = true;
    normal.underline = true;
    normal.textColor = QColor("#102030");
    normal.alignment = StyleTemplate::Right;
    normal.leftIndent = 5;
    normal.firstIndent = -3;
    normal.spaceAfter = 8;
    normal.lineSpacing = 200;

    {
        // This scope ends the first `IniFile` before a second one opens the same path, so the load
        // reads what was written.
        IniFile ini(dir.filePath("user.ini"));
        DefaultStyleSheet::fromStyleSheet(sheet).save(ini);
    }
    IniFile ini(dir.filePath("user.ini"));
    DefaultStyle stored;
    stored.load(ini);
    EXPECT_EQ(stored.font.name, "Liberation Serif");
    EXPECT_EQ(stored.font.size, 12);
    // Turning the stored data back into a sheet must give every template, not only the font fields
    // checked above.
    EXPECT_EQ(DefaultStyleSheet::toStyleSheet(stored), sheet);

    // A further template that was damaged by hand is left out, the rest stay.
    stored.moreTemplates[0] = "{broken";
    // One unreadable further template costs only that entry. Index 0 comes from the main style
    // fields and is unchanged.
    const StyleSheet partly = DefaultStyleSheet::toStyleSheet(stored);
    EXPECT_EQ(partly.count(), sheet.count() - 1);
    EXPECT_EQ(partly.at(0), sheet.at(0));
}

class NewCardStyleTest : public test::SessionFixture { };

TEST_F(NewCardStyleTest, NewCardsAreStoredInTheDefaultStyleAndKeepItAfterReopen)
{
    const QString file = newFile().titles({"Old"}).openIn(session);
    StyleTemplate normal = heading();
    normal.name = "Normal text";
    session.setNewCardStyle(normal);
    // One card gets no body text and one gets body text, to check that both keep the default
    // style.
    ASSERT_TRUE(session.AddNewCard("Empty"));
    ASSERT_TRUE(session.AddNewCard("Filled", "first words"));
    session.closeFile();
    // Closing and reopening checks the stored cards, not the session's copies in memory.
    ASSERT_TRUE(session.Open_file(file));

    for (const char* title : {"Empty", "Filled"}) {
        SCOPED_TRACE(title);
        CardRow row;
        ASSERT_TRUE(session.file().readCardByTitle(title, row));
        QTextDocument doc;
        CardDocument::decode(row.cardB).toTextDocument(doc);
        // What the user types first comes out in the default style.
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        c.insertText("typed");
        c.movePosition(QTextCursor::End);
        // After inserting at the end, the cursor stands after "typed", so its format is the one
        // the user's first typing got.
        EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), "Georgia");
        EXPECT_EQ(c.charFormat().fontPointSize(), 16);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(c.blockFormat().alignment(), Qt::AlignHCenter);
    }
    CardRow filled;
    ASSERT_TRUE(session.file().readCardByTitle("Filled", filled));
    // The style must not change the stored plain text of the filled card.
    EXPECT_EQ(CardDocument::plainTextOf(filled.cardB), "first words");
}

}  // namespace
}  // namespace brevann
