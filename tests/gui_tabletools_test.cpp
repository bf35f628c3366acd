// The table tools beyond inserting and deleting: selecting a cell, row,
// column or table for the commands that follow, splitting a table in two,
// merged cells under every table command, the dotted grid of borderless
// tables (a view that never reaches the card), and the Table menu's
// submenus that look disabled when nothing in them can run.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "document/CardDocument.h"
#include "gui/Tf_Main.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/TableEditing.h"
#include "gui/editor/TableGridLines.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "support/SessionFixture.h"
#include "support/TestSupport.h"
#include "support/WhenModal.h"

// Lets googletest print a QString in failure messages as quoted text. The overload sits in the
// global namespace, where QString lives, so argument-dependent lookup finds it.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace brevann;

namespace {

QString cellText(const QTextTableCell& cell)
{
    // The cursor runs from the cell's first position to its last, so selectedText() holds the
    // whole cell, and an empty cell gives an empty string.
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// Row by row, cells joined by "|"; a merged cell is written once, where it
// starts, and "^" stands where it reaches.
QStringList cellTexts(QTextTable* table)
{
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            // cellAt returns the cell that covers (r, c), and for a merged cell row() and column()
            // give where it starts. In mergedTable, cellAt(2, 0) has row() 1, so row 2 begins with
            // "^".
            const QTextTableCell cell = table->cellAt(r, c);
            cells << (cell.row() == r && cell.column() == c ? cellText(cell) : QStringLiteral("^"));
        }
        rows << cells.join("|");
    }
    return rows;
}

QList<QTextTable*> tablesOf(QTextDocument& doc)
{
    // Only direct children of the root frame are counted, so a table nested in a cell is not
    // returned. The order is the order in the document.
    QList<QTextTable*> tables;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables << table;
    return tables;
}

// "above", then a 3 x 3 table "r0c0" ... with r1c0 merged down over r2c0,
// then "below". The caret is in r0c1.
QTextTable* mergedTable(QTextDocument& doc, QTextCursor& cursor)
{
    doc.setPlainText("above\nbelow");
    // The cursor goes to the end of "above" and the table is inserted there; each test checks that
    // "above" stays the first block and "below" the last.
    cursor = QTextCursor(doc.begin());
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextTable* table = TableEditing::insertTable(cursor, 3, 3);
    // Merges 2 rows by 1 column starting at row 1, column 0, so rows 1 and 2 share one cell in
    // column 0.
    table->mergeCells(1, 0, 2, 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (table->cellAt(r, c).row() == r)
                table->cellAt(r, c).firstCursorPosition().insertText(QString("r%1c%2").arg(r).arg(c));
    cursor = table->cellAt(0, 1).firstCursorPosition();
    return table;
}

TEST(TableSelectionTest, ASelectionMadeByTheSelectCommandsIsWhatTheNextCommandActsOn)
{
    struct Case {
        const char* name;
        int row, column;  // where the caret stands
        bool (*select)(QTextCursor&);
        std::function<bool(QTextCursor&)> act;
        QStringList after;
    };
    // Removes only the selected text and keeps the cells, so these cases show which cells the
    // selection covered.
    const auto deleteText = [](QTextCursor& c) {
        c.removeSelectedText();
        return true;
    };
    // In the expected lists, an empty string between bars is a cell whose text was removed.
    // Selecting cell (0, 1) and deleting leaves "r0c0||r0c2". Selecting column 0 from the merged
    // cell at (2, 0) empties r0c0 and the merged cell, whose covered place in row 2 still shows
    // "^".
    const Case cases[] = {
        {"cell, then Delete",
         0,
         1,
         &TableEditing::selectCell,
         deleteText,
         {"r0c0||r0c2", "r1c0|r1c1|r1c2", "^|r2c1|r2c2"}},
        {"row, then Delete Rows",
         0,
         2,
         &TableEditing::selectRow,
         &TableEditing::deleteRows,
         {"r1c0|r1c1|r1c2", "^|r2c1|r2c2"}},
        {"row, then Delete: only the row's text goes",
         0,
         0,
         &TableEditing::selectRow,
         deleteText,
         {"||", "r1c0|r1c1|r1c2", "^|r2c1|r2c2"}},
        {"column, then Delete Columns",
         1,
         2,
         &TableEditing::selectColumn,
         &TableEditing::deleteColumns,
         {"r0c0|r0c1", "r1c0|r1c1", "^|r2c1"}},
        {"column through a merged cell, then Delete",
         2,
         0,
         &TableEditing::selectColumn,
         deleteText,
         {"|r0c1|r0c2", "|r1c1|r1c2", "^|r2c1|r2c2"}},
        // The merged cell reaches into row 2: selecting row 1 takes both.
        {"row of a merged cell, then Delete Rows",
         1,
         1,
         &TableEditing::selectRow,
         &TableEditing::deleteRows,
         {"r0c0|r0c1|r0c2"}},
    };
    // Each case builds a fresh document, so no case sees another's edits, and the text around the
    // table must survive each one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        QTextCursor cursor;
        QTextTable* table = mergedTable(doc, cursor);
        cursor = table->cellAt(c.row, c.column).firstCursorPosition();
        ASSERT_TRUE(c.select(cursor));
        ASSERT_TRUE(c.act(cursor));
        EXPECT_EQ(cellTexts(table), c.after);
        EXPECT_EQ(doc.begin().text(), "above");
        EXPECT_EQ(doc.lastBlock().text(), "below");
    }
}

TEST(TableSelectionTest, SelectTableThenDeleteRowsRemovesTheTableAndKeepsTheTextAround)
{
    QTextDocument doc;
    QTextCursor cursor;
    mergedTable(doc, cursor);
    // Selecting the whole table makes deleteRows remove every row, so the table goes; the plain
    // text shows that no empty line is left in its place.
    ASSERT_TRUE(TableEditing::selectTable(cursor));
    ASSERT_TRUE(TableEditing::deleteRows(cursor));
    EXPECT_TRUE(tablesOf(doc).isEmpty());
    EXPECT_EQ(doc.toPlainText(), "above\nbelow");
}

// Every table command on a table with a merged cell, the caret in it: each
// keeps the cells it does not touch and the merged cell's text.
TEST(TableSelectionTest, EveryTableCommandWorksOnATableWithAMergedCell)
{
    struct Case {
        const char* name;
        std::function<bool(QTextCursor&)> act;
        QStringList after;
    };
    // The caret is in the merged cell, which spans rows 1 and 2. Inserting a row above or below
    // adds two empty rows, as many as the cell spans, and inserting a column to the right adds one
    // after column 0. Deleting rows removes both of its rows.
    const Case cases[] = {
        {"insert row above",
         [](QTextCursor& c) { return TableEditing::insertRows(c, false); },
         {"r0c0|r0c1|r0c2", "||", "||", "r1c0|r1c1|r1c2", "^|r2c1|r2c2"}},
        {"insert row below",
         [](QTextCursor& c) { return TableEditing::insertRows(c, true); },
         {"r0c0|r0c1|r0c2", "r1c0|r1c1|r1c2", "^|r2c1|r2c2", "||", "||"}},
        {"insert column right",
         [](QTextCursor& c) { return TableEditing::insertColumns(c, true); },
         {"r0c0||r0c1|r0c2", "r1c0||r1c1|r1c2", "^||r2c1|r2c2"}},
        {"delete rows", &TableEditing::deleteRows, {"r0c0|r0c1|r0c2"}},
        {"delete the merged cell's lower row",
         [](QTextCursor& c) {
             // Only row 2 is deleted; the merged cell shrinks to row 1 and keeps r1c0.
             c = TableEditing::tableAt(c)->cellAt(2, 1).firstCursorPosition();
             return TableEditing::deleteRows(c);
         },
         {"r0c0|r0c1|r0c2", "r1c0|r1c1|r1c2"}},
        {"delete the merged cell's upper row",
         [](QTextCursor& c) {
             // Deleting row 1 leaves the merged cell, with its text, in the remaining row next to
             // r2c1 and r2c2.
             c = TableEditing::tableAt(c)->cellAt(1, 1).firstCursorPosition();
             return TableEditing::deleteRows(c);
         },
         {"r0c0|r0c1|r0c2", "r1c0|r2c1|r2c2"}},
        {"delete two columns under a cell merged across them",
         [](QTextCursor& c) {
             QTextTable* table = TableEditing::tableAt(c);
             // Cell (0, 1) is merged over columns 1 and 2, and the selection runs from (1, 1) to
             // (2, 2). deleteColumns therefore removes both columns and the merged cell with them,
             // leaving column 0.
             table->mergeCells(0, 1, 1, 2);
             c = table->cellAt(1, 1).firstCursorPosition();
             c.setPosition(table->cellAt(2, 2).firstCursorPosition().position(), QTextCursor::KeepAnchor);
             return TableEditing::deleteColumns(c);
         },
         {"r0c0", "r1c0", "^"}},
        {"delete columns", &TableEditing::deleteColumns, {"r0c1|r0c2", "r1c1|r1c2", "r2c1|r2c2"}},
        {"split cell", &TableEditing::splitCell, {"r0c0|r0c1|r0c2", "r1c0|r1c1|r1c2", "|r2c1|r2c2"}},
        {"vertical alignment",
         [](QTextCursor& c) { return TableEditing::setCellAlignment(c, Qt::AlignBottom); },
         {"r0c0|r0c1|r0c2", "r1c0|r1c1|r1c2", "^|r2c1|r2c2"}},
        {"borders",
         [](QTextCursor& c) { return TableEditing::setCellBorders(c, CellBorders::Left); },
         {"r0c0|r0c1|r0c2", "r1c0|r1c1|r1c2", "^|r2c1|r2c2"}},
        {"split table", &TableEditing::splitTable, {"r0c0|r0c1|r0c2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        QTextCursor cursor;
        QTextTable* table = mergedTable(doc, cursor);
        // Each case starts with the caret at (2, 0), inside the merged cell. Deleting columns
        // removes column 0 with the merged cell, so row 2 has no "^". Splitting the cell gives (2,
        // 0) an empty cell of its own. Only the first table is compared: after splitTable it holds
        // row 0, so the split falls above the merged cell's first row.
        cursor = table->cellAt(2, 0).firstCursorPosition();
        ASSERT_TRUE(c.act(cursor));
        EXPECT_EQ(cellTexts(tablesOf(doc).first()), c.after);
    }
    {
        SCOPED_TRACE("sorting refuses: rows with a merged cell are not rows of equal cells");
        QTextDocument doc;
        QTextCursor cursor;
        QTextTable* table = mergedTable(doc, cursor);
        const QStringList before = cellTexts(table);
        // sortRows returns false and must leave the table as it was.
        EXPECT_FALSE(TableEditing::sortRows(cursor, false, false));
        EXPECT_EQ(cellTexts(table), before);
    }
    {
        SCOPED_TRACE("convert to text");
        QTextDocument doc;
        QTextCursor cursor;
        mergedTable(doc, cursor);
        // Each row becomes one line with its cells joined by the separator. The merged cell's text
        // appears once, in row 1, so the line for row 2 has only two cells.
        ASSERT_TRUE(TableEditing::convertToText(cursor, "|"));
        EXPECT_EQ(doc.toPlainText(), "above\nr0c0|r0c1|r0c2\nr1c0|r1c1|r1c2\nr2c1|r2c2\nbelow");
    }
}

// --------------------------------------------------------------- split

class SplitTableTest : public test::SessionFixture { };

TEST_F(SplitTableTest, TheLowerRowsBecomeASecondTableThatSurvivesStoreAndReopen)
{
    QTextDocument doc;
    QTextCursor cursor;
    QTextTable* table = mergedTable(doc, cursor);
    // Row 3 with a cell merged across, and a bottom-aligned cell.
    cursor = table->cellAt(2, 2).firstCursorPosition();
    // A fourth row is added below row 2, because the caret is at (2, 2). "wide" is typed into (3,
    // 1) before that cell is merged with (3, 2). The merged cell then gets bottom alignment and
    // the table a cell padding of 7, so the split can be checked to carry both into the new table.
    ASSERT_TRUE(TableEditing::insertRows(cursor, true));
    table->cellAt(3, 1).firstCursorPosition().insertText("wide");
    table->mergeCells(3, 1, 1, 2);
    cursor = table->cellAt(3, 1).firstCursorPosition();
    ASSERT_TRUE(TableEditing::setCellAlignment(cursor, Qt::AlignBottom));
    TableLook look = TableEditing::look(cursor);
    look.cellPadding = 7;
    ASSERT_TRUE(TableEditing::setLook(cursor, look));

    cursor = table->cellAt(0, 0).firstCursorPosition();
    EXPECT_FALSE(TableEditing::splitTable(cursor)) << "nothing above the first row";
    ASSERT_EQ(tablesOf(doc).size(), 1);

    cursor = table->cellAt(1, 2).firstCursorPosition();
    // Splitting at row 1 leaves row 0 in the first table and moves rows 1 to 3 into a second one.
    ASSERT_TRUE(TableEditing::splitTable(cursor));
    const auto expectSplit = [](QTextDocument& d) {
        const QList<QTextTable*> tables = tablesOf(d);
        ASSERT_EQ(tables.size(), 2);
        EXPECT_EQ(cellTexts(tables[0]), QStringList({"r0c0|r0c1|r0c2"}));
        EXPECT_EQ(cellTexts(tables[1]), QStringList({"r1c0|r1c1|r1c2", "^|r2c1|r2c2", "|wide|^"}));
        // An empty paragraph between them, outside both, to type into.
        QTextCursor between(&d);
        // lastPosition() + 1 is the first position after the first table. It must be an empty
        // block outside both tables that lies before the second table begins.
        between.setPosition(tables[0]->lastPosition() + 1);
        EXPECT_EQ(between.currentTable(), nullptr);
        EXPECT_TRUE(between.block().text().isEmpty());
        EXPECT_LT(between.position(), tables[1]->firstPosition() - 1);
        // The old row 3 is row 2 of the second table: its merged cell keeps the bottom alignment,
        // and the table keeps a padding of 7.
        EXPECT_EQ(tables[1]->cellAt(2, 1).format().verticalAlignment(), QTextCharFormat::AlignBottom);
        EXPECT_EQ(tables[1]->format().cellPadding(), 7);
        EXPECT_EQ(d.begin().text(), "above");
        EXPECT_EQ(d.lastBlock().text(), "below");
    };
    {
        SCOPED_TRACE("as split");
        expectSplit(doc);
        // cursor was left at (1, 2), which now belongs to the second table.
        EXPECT_EQ(TableEditing::tableAt(cursor), tablesOf(doc).value(1)) << "the caret goes with its row";
        QTextCursor next(&doc);
        next.setPosition(tablesOf(doc).value(1)->lastPosition() + 1);
        EXPECT_EQ(next.block().text(), "below") << "the text after the table follows the second one";
    }

    // The split document is encoded into a card in a new file and stored, then the file is closed
    // and reopened, so expectSplit runs again on what the file gave back.
    const QString path = options.e_dbdir + "split.qvmdb";
    ASSERT_TRUE(session.createNewFile(path));
    ASSERT_TRUE(session.AddNewCard("Split"));
    CardRow row = test::cardByTitle(session.file(), "Split");
    row.cardB = CardDocument::fromTextDocument(doc).encode();
    ASSERT_TRUE(session.storeCard(row));
    session.closeFile();
    ASSERT_TRUE(session.Open_file(path));
    {
        SCOPED_TRACE("reopened");
        QTextDocument reopened;
        CardDocument::decode(test::cardByTitle(session.file(), "Split").cardB).toTextDocument(reopened);
        expectSplit(reopened);
    }
}

TEST(SplitTableAtTheEndTest, ATableThatEndsTheCardSplitsInPlace)
{
    QTextDocument doc;
    doc.setPlainText("text");
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    // The table is inserted at the very end of the card, with no text after it. Splitting at its
    // last row must still give two tables in document order, the first ending before the second
    // begins.
    QTextTable* table = TableEditing::insertTable(cursor, 3, 1);
    for (int r = 0; r < 3; ++r)
        table->cellAt(r, 0).firstCursorPosition().insertText(QString("r%1").arg(r));
    cursor = table->cellAt(2, 0).firstCursorPosition();
    ASSERT_TRUE(TableEditing::splitTable(cursor));
    const QList<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(cellTexts(tables[0]), QStringList({"r0", "r1"}));
    EXPECT_EQ(cellTexts(tables[1]), QStringList({"r2"}));
    EXPECT_EQ(doc.begin().text(), "text");
    EXPECT_LT(tables[0]->lastPosition(), tables[1]->firstPosition());
}

// ----------------------------------------------------------- grid lines

TEST(TableGridLinesTest, OnlyBorderlessTablesGetOutlinesOneForEachCell)
{
    QTextDocument doc;
    // A text width gives the layout real widths, so each outline can have a positive size.
    doc.setTextWidth(600);
    QTextCursor cursor;
    QTextTable* table = mergedTable(doc, cursor);
    EXPECT_TRUE(TableGridLines::cellOutlines(doc).isEmpty()) << "a table with borders needs none";

    TableLook look = TableEditing::look(cursor);
    look.borderWidth = 0;
    ASSERT_TRUE(TableEditing::setLook(cursor, look));
    // With border 0 there is one outline for each distinct cell, in row order: (0,0), (0,1),
    // (0,2), the merged (1,0), (1,1), (1,2), (2,1), (2,2). So index 3 is the merged cell, 4 is
    // (1,1), 6 is (2,1) and 7 is (2,2).
    const QList<QRectF> outlines = TableGridLines::cellOutlines(doc);
    ASSERT_EQ(outlines.size(), 8) << "nine cells, two of them merged into one";
    for (const QRectF& r : outlines)
        EXPECT_TRUE(r.isValid() && r.width() > 0 && r.height() > 0);
    // In the order of the cells: the merged cell (the fourth) spans the
    // height of the two rows beside it.
    const QRectF merged = outlines[3];
    // The 0.5 tolerance allows for rounding between the table layout and the outlines.
    EXPECT_NEAR(merged.top(), outlines[4].top(), 0.5);
    EXPECT_NEAR(merged.bottom(), outlines[6].bottom(), 0.5);
    // Cells of a row side by side, without overlapping.
    EXPECT_LE(outlines[0].right(), outlines[1].left() + 0.5);
    EXPECT_LE(outlines[0].bottom(), outlines[3].top() + 0.5);
    // The outlines are where the text is.
    const QRectF text = doc.documentLayout()->blockBoundingRect(table->cellAt(2, 2).firstCursorPosition().block());
    EXPECT_TRUE(outlines[7].contains(text.center()));
}

// ------------------------------------------------------------- window

class TableWindowTest : public ::testing::Test {
protected:
    // The program folder is set for the whole suite and cleared after it.
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        // With no user settings file, the window starts with default options, under which the grid
        // lines action is checked.
        test::removeUserSettingsFile();
        file = dir.path() + "/tables.qvmdb";
        // The file is made by a separate session with scripted prompts and closed before the
        // window opens it from its command line, which holds a program name and the path.
        ScriptedPrompts quiet;
        Options options;
        CardFileSession maker(quiet, options);
        maker.setSampleFallback(false);
        ASSERT_TRUE(maker.createNewFile(file));
        ASSERT_TRUE(maker.AddNewCard("Other", "other"));
        ASSERT_TRUE(maker.AddNewCard("Grid", "text"));
        maker.closeFile();
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        window->show();
        // Every test starts on the card Grid.
        ASSERT_TRUE(window->session().goToCardByTitle("Grid"));
    }

    void TearDown() override { window.reset(); }

    // Finds a submenu by the exact text of a menu-bar menu and of one of its items, mnemonic
    // ampersands included; returns nullptr when either is missing.
    QMenu* submenu(const QString& menuTitle, const QString& title)
    {
        for (QAction* top : window->menuBar()->actions())
            if (top->text() == menuTitle)
                for (QAction* a : top->menu()->actions())
                    if (a->menu() && a->text() == title)
                        return a->menu();
        return nullptr;
    }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Tf_Main> window;
};

TEST_F(TableWindowTest, GridLinesAreAViewThatNeverReachesTheStoredCard)
{
    CardEditor& editor = *window->editor();
    QAction* grid = window->action("ac_table_gridLines");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isChecked());
    editor.moveCursor(QTextCursor::End);
    // A borderless 2 x 2 table is added at the end of Grid. Leaving for Other stores the card, and
    // its stored bytes are kept for comparison later.
    editor.edit([](QTextCursor& c) {
        TableLook look;
        look.borderWidth = 0;
        TableEditing::insertTable(c, 2, 2, look)->cellAt(0, 0).firstCursorPosition().insertText("cell");
    });
    ASSERT_TRUE(window->session().goToCardByTitle("Other"));
    const QByteArray stored = test::cardByTitle(window->session().file(), "Grid").cardB;
    ASSERT_TRUE(window->session().goToCardByTitle("Grid"));

    const QString html = editor.document()->toHtml();
    // The action starts checked, so the three triggers turn it off, on and off. grab() paints the
    // editor each time, and the HTML and the modified flag must stay as they were.
    for (bool on : {false, true, false}) {
        grid->trigger();
        EXPECT_EQ(grid->isChecked(), on);
        EXPECT_EQ(editor.gridLines(), on);
        editor.grab();  // paints the grid, or not
        EXPECT_EQ(editor.document()->toHtml(), html);
        EXPECT_FALSE(editor.document()->isModified());
    }
    ASSERT_TRUE(window->session().goToCardByTitle("Other"));
    // Leaving the card again must store exactly the same bytes, and the stored table still has
    // border 0, so the grid lines were never written into it.
    EXPECT_EQ(test::cardByTitle(window->session().file(), "Grid").cardB, stored);
    QTextDocument storedDoc;
    CardDocument::decode(stored).toTextDocument(storedDoc);
    ASSERT_EQ(tablesOf(storedDoc).size(), 1);
    EXPECT_EQ(tablesOf(storedDoc).first()->format().border(), 0);
}

TEST_F(TableWindowTest, ASubmenuWhoseItemsAreAllDisabledIsDisabled)
{
    // The titles carry their mnemonic ampersands because submenu() compares exact text.
    QMenu* insert = submenu("Ta&ble", "&Insert");
    QMenu* select = submenu("Ta&ble", "Se&lect");
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(select, nullptr);
    CardEditor& editor = *window->editor();
    editor.moveCursor(QTextCursor::End);
    // moveCursor(End) puts the caret after the existing text, outside any table.
    EXPECT_FALSE(insert->menuAction()->isEnabled()) << "caret outside a table";
    EXPECT_FALSE(select->menuAction()->isEnabled());

    // The table is inserted at the caret, which ends up inside it, so both submenus become
    // enabled.
    editor.edit([](QTextCursor& c) { TableEditing::insertTable(c, 2, 2); });
    EXPECT_TRUE(insert->menuAction()->isEnabled()) << "caret in a table";
    EXPECT_TRUE(select->menuAction()->isEnabled());

    // One item enabled is enough: only Select stays usable on a locked card.
    window->action("ac_cards_lock")->trigger();
    ASSERT_FALSE(window->session().CanEditCard());
    // End, then PreviousBlock, takes the caret from the block after the table into its last cell;
    // currentTable() confirms it.
    editor.moveCursor(QTextCursor::End);
    editor.moveCursor(QTextCursor::PreviousBlock);
    ASSERT_NE(editor.textCursor().currentTable(), nullptr);
    EXPECT_FALSE(insert->menuAction()->isEnabled()) << "locked";
    EXPECT_TRUE(select->menuAction()->isEnabled()) << "locked, selecting still works";

    // Select Row on the locked card still makes a cell selection, which hasComplexSelection
    // reports.
    window->action("ac_table_selectRow")->trigger();
    EXPECT_TRUE(editor.textCursor().hasComplexSelection());
}

}  // namespace
