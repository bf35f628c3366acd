// The editor's text, paragraph and table operations on plain documents: each
// does what its command promises on a selection, and what it makes is kept
// by the card body, a reopen of the card file and the version 4 round trip.

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "export/v4/V4Export.h"
#include "gui/editor/TableEditing.h"
#include "gui/editor/TextFormatting.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "support/SessionFixture.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// "one two three" with "two" selected.
QTextCursor selectTwo(QTextDocument& doc)
{
    // Position 4 is the "t" of "two" and 7 the space after it, so the anchor stays at 4 and the
    // cursor ends at 7, which selects exactly the three letters.
    doc.setPlainText("one two three");
    QTextCursor c(&doc);
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);
    return c;
}

// The tests below pass a position one past the character they mean: 3 reads the "e" of "one", 6
// reads the "w" inside "two", and 9 reads the "h" after it.
QTextCharFormat formatAt(QTextDocument& doc, int position)
{
    QTextCursor c(&doc);
    c.setPosition(position);
    return c.charFormat();  // the format of the character before position
}

// The document as the card body keeps it, read back.
void throughCardBody(const QTextDocument& from, QTextDocument& to)
{
    // Encoding and decoding again means the assertions on the target see only what the card body
    // format keeps, not what the live QTextDocument still holds in memory.
    CardDocument::decode(CardDocument::fromTextDocument(from).encode()).toTextDocument(to);
}

TEST(TextFormattingTest, EachCharacterToggleChangesOnlyTheSelectionAndSurvivesTheCardBody)
{
    // Each case pairs a command with a check that reads the property straight from the
    // QTextCharFormat. The result is then checked against Qt's own format and not only against
    // TextFormatting::isOn.
    struct Case {
        const char* name;
        CharToggle toggle;
        std::function<bool(const QTextCharFormat&)> has;
    };
    // Hidden text is recognised here only by a point size strictly between 0 and 1, so a change to
    // how hiding is stored must change this check too.
    const Case cases[] = {
        {"bold", CharToggle::Bold, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
        {"italic", CharToggle::Italic, [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {"underline", CharToggle::Underline, [](const QTextCharFormat& f) { return f.fontUnderline(); }},
        {"strike out", CharToggle::StrikeOut, [](const QTextCharFormat& f) { return f.fontStrikeOut(); }},
        {"overline", CharToggle::Overline, [](const QTextCharFormat& f) { return f.fontOverline(); }},
        {"all capitals", CharToggle::AllCapitals,
         [](const QTextCharFormat& f) { return f.fontCapitalization() == QFont::AllUppercase; }},
        {"subscript", CharToggle::Subscript,
         [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
        {"superscript", CharToggle::Superscript,
         [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
        {"hidden", CharToggle::Hidden,
         [](const QTextCharFormat& f) { return f.fontPointSize() > 0 && f.fontPointSize() < 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document per case keeps a format left by one toggle from leaking into the next
        // case's checks.
        QTextDocument doc;
        QTextCursor cursor = selectTwo(doc);
        // Checking that the format is off first shows the toggle turned it on, rather than finding
        // it already set.
        EXPECT_FALSE(TextFormatting::isOn(cursor, c.toggle));
        TextFormatting::toggle(cursor, c.toggle);
        EXPECT_TRUE(TextFormatting::isOn(cursor, c.toggle));
        EXPECT_EQ(doc.toPlainText(), "one two three") << "the text itself stays";

        QTextDocument reopened;
        throughCardBody(doc, reopened);
        // The three reads fall on "e", "w" and "h", one on each side of "two" and one inside, so
        // they show the format stays within the selection's ends.
        EXPECT_FALSE(c.has(formatAt(reopened, 3))) << "before the selection";
        EXPECT_TRUE(c.has(formatAt(reopened, 6))) << "inside the selection";
        EXPECT_FALSE(c.has(formatAt(reopened, 9))) << "after the selection";

        // Toggled again it is gone, also after the card body.
        QTextCursor again(&reopened);
        again.setPosition(4);
        again.setPosition(7, QTextCursor::KeepAnchor);
        EXPECT_TRUE(TextFormatting::isOn(again, c.toggle));
        TextFormatting::toggle(again, c.toggle);
        QTextDocument cleared;
        throughCardBody(reopened, cleared);
        EXPECT_FALSE(c.has(formatAt(cleared, 6)));
    }
}

// "two" is made bold first, so selecting "one two" (positions 0 to 7) gives a mixed selection.
TEST(TextFormattingTest, AToggleOnAPartlyFormattedSelectionTurnsItOnForAll)
{
    QTextDocument doc;
    QTextCursor cursor = selectTwo(doc);
    TextFormatting::toggle(cursor, CharToggle::Bold);
    cursor.setPosition(0);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    // A mixed selection counts as off, so the next toggle must turn bold on for all of it rather
    // than clear it.
    EXPECT_FALSE(TextFormatting::isOn(cursor, CharToggle::Bold));
    TextFormatting::toggle(cursor, CharToggle::Bold);
    EXPECT_TRUE(TextFormatting::isOn(cursor, CharToggle::Bold));
    // Position 1 reads the "o" of "one", which was plain before, so this proves the untouched part
    // was made bold too.
    EXPECT_EQ(formatAt(doc, 1).fontWeight(), QFont::Bold);
}

TEST(TextFormattingTest, ShowingHiddenTextGivesItBackItsLook)
{
    QTextDocument doc;
    QTextCursor cursor = selectTwo(doc);
    // Hiding and then showing must restore the default point size. The text must also not be left
    // with a fully transparent foreground.
    TextFormatting::setOn(cursor, CharToggle::Hidden, true);
    TextFormatting::setOn(cursor, CharToggle::Hidden, false);
    const QTextCharFormat f = formatAt(doc, 6);
    EXPECT_EQ(f.fontPointSize(), doc.defaultFont().pointSizeF());
    EXPECT_NE(f.foreground().color().alpha(), 0) << "still transparent";
}

TEST(TextFormattingTest, FontSizesGrowEachPieceFromItsOwnSize)
{
    struct Case {
        const char* name;
        std::function<void(QTextCursor&)> act;
        // Each case's small and large values are the sizes the 9 pt and 20 pt pieces must have
        // afterwards. Growing steps 9 to 10 and 20 to 22, and shrinking steps 9 to 8 and 20 to 18,
        // so each piece moves from its own size. The point steps change each piece by exactly one.
        qreal small, large;  // the 9 pt and the 20 pt piece afterwards
    };
    const Case cases[] = {
        {"grow", [](QTextCursor& c) { TextFormatting::growFont(c, true); }, 10, 22},
        {"shrink", [](QTextCursor& c) { TextFormatting::growFont(c, false); }, 8, 18},
        {"one point up", [](QTextCursor& c) { TextFormatting::growFontByPoint(c, 1); }, 10, 21},
        {"one point down", [](QTextCursor& c) { TextFormatting::growFontByPoint(c, -1); }, 8, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        doc.setPlainText("ab");
        QTextCursor cursor(&doc);
        cursor.setPosition(0);
        cursor.setPosition(1, QTextCursor::KeepAnchor);
        // The same format object is reused with only its point size changed, and merged, so "a"
        // ends at 9 pt and "b" at 20 pt with no other property set.
        QTextCharFormat f;
        f.setFontPointSize(9);
        cursor.mergeCharFormat(f);
        cursor.setPosition(1);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        f.setFontPointSize(20);
        cursor.mergeCharFormat(f);
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        c.act(cursor);
        // Position 1 reads "a" and position 2 reads "b", one check for each piece.
        EXPECT_EQ(formatAt(doc, 1).fontPointSize(), c.small);
        EXPECT_EQ(formatAt(doc, 2).fontPointSize(), c.large);
    }
    // The ends of the list hold.
    QTextDocument doc;
    doc.setPlainText("x");
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    // Thirty grow steps from the default size go past the top, and the size must stop at 72
    // instead of growing further or wrapping.
    for (int i = 0; i < 30; ++i)
        TextFormatting::growFont(cursor, true);
    EXPECT_EQ(formatAt(doc, 1).fontPointSize(), 72);
}

TEST(TextFormattingTest, ColoursAreSetAndRemoved)
{
    QTextDocument doc;
    QTextCursor cursor = selectTwo(doc);
    TextFormatting::setTextColor(cursor, Qt::red);
    TextFormatting::setTextBackground(cursor, Qt::yellow);
    QTextDocument reopened;
    throughCardBody(doc, reopened);
    EXPECT_EQ(formatAt(reopened, 6).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formatAt(reopened, 6).background().color(), QColor(Qt::yellow));
    // Position 2 reads the "n" of "one", outside the selection, which must carry no foreground
    // property at all after the round trip.
    EXPECT_FALSE(formatAt(reopened, 2).hasProperty(QTextFormat::ForegroundBrush));

    // An invalid QColor means remove. The checks below expect the brush properties gone from the
    // format, not set to some colour.
    TextFormatting::setTextColor(cursor, QColor());
    TextFormatting::setTextBackground(cursor, QColor());
    EXPECT_FALSE(formatAt(doc, 6).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatAt(doc, 6).hasProperty(QTextFormat::BackgroundBrush));
}

// With the cursor at the end and no selection, the toggle must change the cursor's insertion
// format. Position 5 then reads the last letter of "plain" and 12 reads a letter inside "slanted".
TEST(TextFormattingTest, WithoutSelectionTheNextTypedTextTakesTheFormat)
{
    QTextDocument doc;
    doc.setPlainText("plain");
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    TextFormatting::toggle(cursor, CharToggle::Italic);
    cursor.insertText("slanted");
    EXPECT_FALSE(formatAt(doc, 5).fontItalic());
    EXPECT_TRUE(formatAt(doc, 12).fontItalic());
}

// Three paragraphs, the selection from the middle of the first into the
// second: the paragraph commands change those two and not the third.
TEST(TextFormattingTest, ParagraphCommandsChangeEveryTouchedParagraphAndSurvive)
{
    struct Case {
        const char* name;
        std::function<void(QTextCursor&)> act;
        std::function<bool(const QTextBlockFormat&)> has;
    };
    const Case cases[] = {
        {"centre", [](QTextCursor& c) { TextFormatting::setAlignment(c, Qt::AlignHCenter); },
         [](const QTextBlockFormat& f) { return f.alignment() & Qt::AlignHCenter; }},
        {"right", [](QTextCursor& c) { TextFormatting::setAlignment(c, Qt::AlignRight); },
         [](const QTextBlockFormat& f) { return (f.alignment() & Qt::AlignRight) != 0; }},
        {"justify", [](QTextCursor& c) { TextFormatting::setAlignment(c, Qt::AlignJustify); },
         [](const QTextBlockFormat& f) { return (f.alignment() & Qt::AlignJustify) != 0; }},
        {"indent twice", [](QTextCursor& c) { TextFormatting::indent(c, 2); },
         [](const QTextBlockFormat& f) { return f.indent() == 2; }},
        {"line spacing 1.5", [](QTextCursor& c) { TextFormatting::setLineSpacing(c, LineSpacing::OneAndHalf); },
         [](const QTextBlockFormat& f) {
             // Proportional heights are percentages: 150 for one and a half lines, and 200 for
             // double spacing.
             return f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() == 150;
         }},
        {"double spacing", [](QTextCursor& c) { TextFormatting::setLineSpacing(c, LineSpacing::Double); },
         [](const QTextBlockFormat& f) { return f.lineHeight() == 200; }},
        {"right to left", [](QTextCursor& c) { TextFormatting::setDirection(c, Qt::RightToLeft); },
         [](const QTextBlockFormat& f) { return f.layoutDirection() == Qt::RightToLeft; }},
        {"background", [](QTextCursor& c) { TextFormatting::setParagraphBackground(c, Qt::cyan); },
         [](const QTextBlockFormat& f) { return f.background().color() == QColor(Qt::cyan); }},
    };
    // "first\nsecond\nthird": a selection across the first two paragraphs,
    // and the first paragraph selected whole as a triple click does (up to
    // the start of the second, which must stay as it was).
    struct Selection {
        // For each of the three paragraphs, changed holds whether the command must have altered
        // it.
        int from, to;
        bool changed[3];
    };
    // In "first\nsecond\nthird" the second paragraph starts at 6. So 2 to 8 reaches into it, while
    // 0 to 6 only ends at its start and must leave it untouched.
    const Selection selections[] = {{2, 8, {true, true, false}}, {0, 6, {true, false, false}}};
    for (const Case& c : cases) {
        for (const Selection& sel : selections) {
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(sel.from) + " to " + std::to_string(sel.to));
            QTextDocument doc;
            doc.setPlainText("first\nsecond\nthird");
            QTextCursor cursor(&doc);
            cursor.setPosition(sel.from);
            cursor.setPosition(sel.to, QTextCursor::KeepAnchor);
            c.act(cursor);
            QTextDocument reopened;
            throughCardBody(doc, reopened);
            // The check compares both ways, so a paragraph changed when it should not be fails
            // just as a missed one does.
            for (int block = 0; block < 3; ++block)
                EXPECT_EQ(c.has(reopened.findBlockByNumber(block).blockFormat()), sel.changed[block]) << block;
        }
    }
}

TEST(TextFormattingTest, IndentNeverGoesBelowZero)
{
    QTextDocument doc;
    doc.setPlainText("x");
    QTextCursor cursor(&doc);
    TextFormatting::indent(cursor, 1);
    // An outdent of 3 from 1 must clamp at 0 rather than give a negative indent.
    TextFormatting::indent(cursor, -3);
    EXPECT_EQ(cursor.blockFormat().indent(), 0);
}

TEST(TextFormattingTest, ListTogglesMakeSwitchAndEndLists)
{
    QTextDocument doc;
    doc.setPlainText("a\nb\nc");
    QTextCursor cursor(&doc);
    cursor.setPosition(0);
    // Paragraphs "a", "b" and "c" start at 0, 2 and 4, so 0 to 3 covers the first two and leaves
    // "c" out.
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    TextFormatting::toggleList(cursor, QTextListFormat::ListDisc);
    EXPECT_EQ(TextFormatting::listStyle(cursor), QTextListFormat::ListDisc);
    // Both selected paragraphs must join one list, not get one list each.
    EXPECT_EQ(doc.findBlockByNumber(1).textList(), doc.findBlockByNumber(0).textList());
    EXPECT_EQ(doc.findBlockByNumber(2).textList(), nullptr);

    // Toggling a different style on a list switches the list's style and keeps the list. The new
    // style is checked after the card body.
    TextFormatting::toggleList(cursor, QTextListFormat::ListDecimal);
    QTextDocument reopened;
    throughCardBody(doc, reopened);
    ASSERT_NE(reopened.findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(reopened.findBlockByNumber(1).textList()->format().style(), QTextListFormat::ListDecimal);

    // Toggling the style the list already has ends the list, and the indent the list gave must go
    // back to 0.
    TextFormatting::toggleList(cursor, QTextListFormat::ListDecimal);
    EXPECT_EQ(doc.findBlockByNumber(0).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().indent(), 0);
}

TEST(TextFormattingTest, InsertionsSurviveTheCardBody)
{
    QTextDocument doc;
    doc.setPlainText("before after");
    QTextCursor cursor(&doc);
    // Position 6 is the space before "after", so the page break splits there and the second
    // paragraph starts with " after".
    cursor.setPosition(6);
    TextFormatting::insertPageBreak(cursor);
    cursor.movePosition(QTextCursor::End);
    TextFormatting::insertHorizontalLine(cursor);
    cursor.insertText("below");
    cursor.insertText(" ");
    TextFormatting::insertHyperlink(cursor, "https://example.org/x", "site");
    cursor.insertText(" tail");

    QTextDocument reopened;
    throughCardBody(doc, reopened);
    QStringList lines;
    for (QTextBlock b = reopened.begin(); b.isValid(); b = b.next())
        lines << b.text();
    // The horizontal line makes its own empty paragraph, and the text typed after it goes into the
    // next paragraph. That gives four lines in all.
    EXPECT_EQ(lines, QStringList({"before", " after", "", "below site tail"}));
    EXPECT_TRUE(reopened.findBlockByNumber(1).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(
        reopened.findBlockByNumber(2).blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    const QTextBlock last = reopened.findBlockByNumber(3);
    // Offset 8 in "below site tail" reads the "i" of "site", and offset 13 reads the "a" of
    // "tail".
    const QTextCharFormat link = formatAt(reopened, last.position() + 8);
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), "https://example.org/x");
    EXPECT_FALSE(formatAt(reopened, last.position() + 13).isAnchor()) << "text after the link is no link";
}

TEST(TextFormattingTest, APageBreakIsNotCopiedIntoTheParagraphsTypedAfterIt)
{
    QTextDocument doc;
    doc.setPlainText("before");
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    TextFormatting::insertPageBreak(cursor);
    cursor.insertText("new page");
    // Paragraph 1 is the empty one after "before" that carries the break. "new page" goes into it,
    // and the new paragraph 2 starts with a copy of its format, break included.
    cursor.insertBlock();  // Enter copies the paragraph's format
    TextFormatting::dropCopiedPageBreak(cursor);
    cursor.insertText("same page");
    const auto breaks = [&](int block) {
        return bool(doc.findBlockByNumber(block).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    };
    EXPECT_FALSE(breaks(0));
    EXPECT_TRUE(breaks(1));
    EXPECT_FALSE(breaks(2));
    // A paragraph that only follows an ordinary one keeps its own break.
    QTextCursor first(doc.findBlockByNumber(1));
    // Paragraph 1 follows paragraph 0, which has no break, so its break is its own and must stay.
    TextFormatting::dropCopiedPageBreak(first);
    EXPECT_TRUE(breaks(1));
}

// ---------------------------------------------------------------- tables

QStringList cellTexts(QTextTable* table)
{
    // Each row becomes one string with its cells joined by "|". Each cell's text is taken by
    // selecting from its first to its last cursor position. For a merged cell, cellAt returns the
    // spanning cell, so its text repeats for each column it covers.
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            QTextCursor a = table->cellAt(r, c).firstCursorPosition();
            a.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            cells << a.selectedText();
        }
        rows << cells.join("|");
    }
    return rows;
}

// A 3 x 2 table filled "r0c0" ... with the cursor in the middle row.
QTextTable* filledTable(QTextDocument& doc, QTextCursor& cursor)
{
    // The "above" paragraph gives text before the table, so the deletion tests can check that the
    // table's neighbours survive.
    doc.setPlainText("above");
    cursor = QTextCursor(&doc);
    cursor.movePosition(QTextCursor::End);
    QTextTable* table = TableEditing::insertTable(cursor, 3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(QString("r%1c%2").arg(r).arg(c));
    // The cursor is left in row 1, column 0. The commands in the tests act on that row or column.
    cursor = table->cellAt(1, 0).firstCursorPosition();
    return table;
}

// Every case starts from a fresh copy of the same table with the cursor in r1c0. Inserted rows and
// columns appear empty, and deletions remove the cursor's row or column.
TEST(TableEditingTest, RowsAndColumnsGoWhereTheCommandSays)
{
    struct Case {
        const char* name;
        std::function<bool(QTextCursor&)> act;
        QStringList cells;
    };
    const Case cases[] = {
        {"row above",
         [](QTextCursor& c) { return TableEditing::insertRows(c, false); },
         {"r0c0|r0c1", "|", "r1c0|r1c1", "r2c0|r2c1"}},
        {"row below",
         [](QTextCursor& c) { return TableEditing::insertRows(c, true); },
         {"r0c0|r0c1", "r1c0|r1c1", "|", "r2c0|r2c1"}},
        {"column left",
         [](QTextCursor& c) { return TableEditing::insertColumns(c, false); },
         {"|r0c0|r0c1", "|r1c0|r1c1", "|r2c0|r2c1"}},
        {"column right",
         [](QTextCursor& c) { return TableEditing::insertColumns(c, true); },
         {"r0c0||r0c1", "r1c0||r1c1", "r2c0||r2c1"}},
        {"delete row", [](QTextCursor& c) { return TableEditing::deleteRows(c); }, {"r0c0|r0c1", "r2c0|r2c1"}},
        {"delete column", [](QTextCursor& c) { return TableEditing::deleteColumns(c); }, {"r0c1", "r1c1", "r2c1"}},
        {"sort descending",
         [](QTextCursor& c) { return TableEditing::sortRows(c, false, false); },
         {"r2c0|r2c1", "r1c0|r1c1", "r0c0|r0c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        QTextCursor cursor;
        QTextTable* table = filledTable(doc, cursor);
        EXPECT_TRUE(c.act(cursor));
        EXPECT_EQ(cellTexts(table), c.cells);
    }
}

TEST(TableEditingTest, TabWalksTheCellsAndAddsARowAtTheEnd)
{
    QTextDocument doc;
    QTextCursor cursor;
    QTextTable* table = filledTable(doc, cursor);  // in r1c0
    // Moving on selects the whole text of the next cell. From the end of a row it goes to the
    // first cell of the next row.
    ASSERT_TRUE(TableEditing::moveToCell(cursor, true));
    EXPECT_EQ(cursor.selectedText(), "r1c1") << "the next cell's text is selected";
    ASSERT_TRUE(TableEditing::moveToCell(cursor, true));
    EXPECT_EQ(cursor.selectedText(), "r2c0") << "on to the next row";
    ASSERT_TRUE(TableEditing::moveToCell(cursor, false));
    EXPECT_EQ(cursor.selectedText(), "r1c1") << "and back";
    cursor = table->cellAt(2, 1).firstCursorPosition();
    // Moving on from the last cell appends a fourth row and puts the cursor in it.
    ASSERT_TRUE(TableEditing::moveToCell(cursor, true));
    EXPECT_EQ(table->rows(), 4);
    EXPECT_EQ(table->cellAt(cursor).row(), 3);
    cursor = table->cellAt(0, 0).firstCursorPosition();
    // Moving back from the first cell still succeeds, but the cursor stays in row 0, column 0.
    ASSERT_TRUE(TableEditing::moveToCell(cursor, false));
    EXPECT_EQ(table->cellAt(cursor).row(), 0) << "the first cell has nothing before it";
    EXPECT_EQ(table->cellAt(cursor).column(), 0);
}

TEST(TableEditingTest, CommandsOutsideATableDoNothing)
{
    QTextDocument doc;
    doc.setPlainText("no table here");
    QTextCursor cursor(&doc);
    const std::function<bool(QTextCursor&)> commands[] = {
        [](QTextCursor& c) { return TableEditing::insertRows(c, true); },
        [](QTextCursor& c) { return TableEditing::insertColumns(c, true); },
        [](QTextCursor& c) { return TableEditing::deleteRows(c); },
        [](QTextCursor& c) { return TableEditing::deleteColumns(c); },
        [](QTextCursor& c) { return TableEditing::deleteTable(c); },
        [](QTextCursor& c) { return TableEditing::mergeCells(c); },
        [](QTextCursor& c) { return TableEditing::splitCell(c); },
        [](QTextCursor& c) { return TableEditing::setCellAlignment(c, Qt::AlignBottom); },
        [](QTextCursor& c) { return TableEditing::setCellBorders(c, CellBorders::All); },
        [](QTextCursor& c) { return TableEditing::convertToText(c); },
        [](QTextCursor& c) { return TableEditing::sortRows(c, true, false); },
    };
    // Every command must report failure, and the text must come out unchanged.
    for (const auto& command : commands)
        EXPECT_FALSE(command(cursor));
    EXPECT_EQ(doc.toPlainText(), "no table here");
}

TEST(TableEditingTest, SortKeepsTheHeaderAndComparesNumbersAsNumbers)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextTable* table = TableEditing::insertTable(cursor, 4, 1);
    const QStringList texts = {"Size", "10", "9", "100"};
    for (int r = 0; r < 4; ++r)
        table->cellAt(r, 0).firstCursorPosition().insertText(texts[r]);
    // The cursor's row is 2, a data row. The "Size" header still stays on top.
    cursor = table->cellAt(2, 0).firstCursorPosition();
    ASSERT_TRUE(TableEditing::sortRows(cursor, true, true));
    // Compared as strings the order would be "10", "100", "9"; compared as numbers it is 9, 10,
    // 100.
    EXPECT_EQ(cellTexts(table), QStringList({"Size", "9", "10", "100"}));
}

TEST(TableEditingTest, DeletingTheLastRowOrTheTableLeavesTheTextAround)
{
    QTextDocument doc;
    QTextCursor cursor;
    filledTable(doc, cursor);
    QTextTable* table = TableEditing::tableAt(cursor);
    ASSERT_TRUE(table);
    cursor = table->cellAt(0, 0).firstCursorPosition();
    // The selection runs from the first to the last cell, so it is a complex selection that covers
    // every row.
    cursor.setPosition(table->cellAt(2, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    ASSERT_TRUE(cursor.hasComplexSelection());
    // Deleting every row removes the table itself. Only the text around it stays.
    EXPECT_TRUE(TableEditing::deleteRows(cursor));
    EXPECT_EQ(TableEditing::tableAt(cursor), nullptr);
    EXPECT_TRUE(doc.toPlainText().startsWith("above")) << doc.toPlainText().toStdString();
    EXPECT_FALSE(doc.toPlainText().contains("r1c0"));
}

TEST(TableEditingTest, ConvertToTextGivesOneParagraphPerRow)
{
    QTextDocument doc;
    QTextCursor cursor;
    filledTable(doc, cursor);
    ASSERT_TRUE(TableEditing::convertToText(cursor));
    // Each row becomes one paragraph with its cells separated by tabs, after the "above"
    // paragraph.
    EXPECT_EQ(doc.toPlainText(), "above\nr0c0\tr0c1\nr1c0\tr1c1\nr2c0\tr2c1");
    EXPECT_EQ(TableEditing::tableAt(cursor), nullptr);
}

TEST(TableEditingTest, MergeAndSplitCells)
{
    QTextDocument doc;
    QTextCursor cursor;
    QTextTable* table = filledTable(doc, cursor);
    // A cursor inside a single cell has nothing to merge, so the merge reports failure.
    EXPECT_FALSE(TableEditing::mergeCells(cursor)) << "one cell alone";
    cursor = table->cellAt(0, 0).firstCursorPosition();
    cursor.setPosition(table->cellAt(0, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    ASSERT_TRUE(TableEditing::mergeCells(cursor));
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    cursor = table->cellAt(0, 0).firstCursorPosition();
    // Only a cell that spans more than one column can be split. After the split, canSplitCell
    // turns false again.
    EXPECT_TRUE(TableEditing::canSplitCell(cursor));
    ASSERT_TRUE(TableEditing::splitCell(cursor));
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 1);
    EXPECT_FALSE(TableEditing::canSplitCell(cursor));
}

// A table made with the table commands, the way a user builds one, then
// checked after every step a card body goes through.
class TableRoundTrip : public test::SessionFixture {
protected:
    // The document of the one card named "Table" in the open file.
    void readCard(QTextDocument& doc)
    {
        // The card is found by its title "Table", and its stored body is decoded into the given
        // document.
        const CardRow row = test::cardByTitle(session.file(), "Table");
        CardDocument::decode(row.cardB).toTextDocument(doc);
    }

    static void expectTable(QTextDocument& doc)
    {
        QTextCursor cursor(&doc);
        QTextTable* table = nullptr;
        // The table is found by walking the paragraphs until one lies inside a table. This check
        // does not depend on where the table sits in the body.
        for (QTextBlock b = doc.begin(); b.isValid() && !table; b = b.next())
            table = QTextCursor(b).currentTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows(), 3);
        EXPECT_EQ(table->columns(), 3);
        EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2) << "merged header";
        // Building gives Name|Size, then beta|10 and alpha|9, and an empty second column is added.
        // Sorting with the header kept puts alpha before beta, and merging spans "Name" over two
        // columns.
        EXPECT_EQ(cellTexts(table), QStringList({"Name|Name|Size", "alpha||9", "beta||10"}));
        // Cell (1,2) holds "9" after the sort. It received the bottom alignment and the width-2
        // borders on all sides.
        const QTextTableCellFormat cell = table->cellAt(1, 2).format().toTableCellFormat();
        EXPECT_EQ(cell.verticalAlignment(), QTextCharFormat::AlignBottom);
        EXPECT_EQ(cell.leftBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
        EXPECT_EQ(cell.bottomBorder(), 2);
        const QTextTableFormat format = table->format();
        EXPECT_EQ(format.border(), 3);
        EXPECT_EQ(format.cellPadding(), 6);
        EXPECT_EQ(format.width(), QTextLength(QTextLength::PercentageLength, 80));
    }
};

TEST_F(TableRoundTrip, ATableMadeWithTheCommandsSurvivesReopenAndTheVersion4File)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("Prices");
    cursor.insertBlock();
    QTextTable* table = TableEditing::insertTable(cursor, 2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText("Name");
    table->cellAt(0, 1).firstCursorPosition().insertText("Size");
    table->cellAt(1, 0).firstCursorPosition().insertText("beta");
    table->cellAt(1, 1).firstCursorPosition().insertText("10");
    cursor = table->cellAt(1, 0).firstCursorPosition();
    // The new row goes below beta's row, at index 2, and is then filled with "alpha" and "9".
    ASSERT_TRUE(TableEditing::insertRows(cursor, true));
    table->cellAt(2, 0).firstCursorPosition().insertText("alpha");
    table->cellAt(2, 1).firstCursorPosition().insertText("9");
    cursor = table->cellAt(0, 0).firstCursorPosition();
    // The new column goes right of column 0, so "Size" moves to column 2 and the empty cells sit
    // in column 1.
    ASSERT_TRUE(TableEditing::insertColumns(cursor, true));
    cursor = table->cellAt(1, 0).firstCursorPosition();
    ASSERT_TRUE(TableEditing::sortRows(cursor, true, true));
    cursor = table->cellAt(0, 0).firstCursorPosition();
    cursor.setPosition(table->cellAt(0, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    ASSERT_TRUE(TableEditing::mergeCells(cursor));
    cursor = table->cellAt(1, 2).firstCursorPosition();
    ASSERT_TRUE(TableEditing::setCellAlignment(cursor, Qt::AlignBottom));
    ASSERT_TRUE(TableEditing::setCellBorders(cursor, CellBorders::All, 2));
    // The table's current look is read first and only three fields are changed, so setLook keeps
    // the rest of the settings as they were.
    TableLook look = TableEditing::look(cursor);
    look.borderWidth = 3;
    look.cellPadding = 6;
    look.widthPercent = 80;
    ASSERT_TRUE(TableEditing::setLook(cursor, look));
    {
        SCOPED_TRACE("as made");
        expectTable(doc);
    }

    // The body is saved the way the editor stores a card: new file, new card, encoded body, store,
    // close and reopen.
    const QString source = options.e_dbdir + "tables.qvmdb";
    ASSERT_TRUE(session.createNewFile(source));
    ASSERT_TRUE(session.AddNewCard("Table"));
    CardRow row = test::cardByTitle(session.file(), "Table");
    row.cardB = CardDocument::fromTextDocument(doc).encode();
    ASSERT_TRUE(session.storeCard(row));
    session.closeFile();
    ASSERT_TRUE(session.Open_file(source));
    {
        SCOPED_TRACE("reopened");
        QTextDocument reopened;
        readCard(reopened);
        expectTable(reopened);
    }

    // The card is then exported alone to a version 4 file and imported into a second new card
    // file. The table is checked once more there.
    const QString v4 = dir.path() + "/tables.qvmx";
    ExportJob job{session.file(), v4, {}, {}};
    job.cards.push_back({0, test::cardByTitle(session.file(), "Table").uid});
    // The test requires the export to return 1 for this one-card job.
    ASSERT_EQ(Export_qvmx(job), 1);
    ASSERT_TRUE(session.createNewFile(options.e_dbdir + "imported.qvmdb"));
    prompts.clear();
    ASSERT_TRUE(session.importer().ImportFile(v4));
    {
        SCOPED_TRACE("through the version 4 file");
        QTextDocument imported;
        readCard(imported);
        expectTable(imported);
    }
}

}  // namespace
