/*
 * Table commands for the card editor, built on Qt's QTextTable. Each public TableEditing method
 * finds the table at the cursor and returns false, or an empty value, when there is none;
 * otherwise it changes rows, columns, cells, the table's format or the whole table. The cells a
 * command works on come from rangeOf: the cell selection, or the caret's cell with its spans.
 * Commands made of several changes wrap them in the cursor's edit block, so they undo as one step.
 * The helpers in the anonymous namespace deal with merged cells: they split them before rows or
 * columns are taken, visit each one once, and make sorting refuse a table that has any.
 */
#include "gui/editor/TableEditing.h"

#include <QLocale>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <algorithm>
#include <optional>

namespace brevann {

namespace {

// A rectangle of cells: its first row and how many rows, its first column and how many columns.
// The default is one cell at the top left.
struct CellRange {
    int row = 0, rows = 1, column = 0, columns = 1;
};

// The cells the cursor covers: its cell selection, or the cell it is in.
CellRange rangeOf(const QTextCursor& cursor, QTextTable* table)
{
    CellRange r;
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&r.row, &r.rows, &r.column, &r.columns);
        return r;
    }
    // Without a cell selection the caret's cell counts with its spans, so a merged cell covers all
    // of its rows and columns.
    const QTextTableCell cell = table->cellAt(cursor);
    r.row = cell.row();
    r.rows = cell.rowSpan();
    r.column = cell.column();
    r.columns = cell.columnSpan();
    return r;
}

void forEachCell(QTextTable* table, const CellRange& r, const std::function<void(QTextTableCell&)>& act)
{
    // Goes through the rectangle row by row; a cell that reaches beyond the rectangle is visited
    // only when its top left lies inside it.
    for (int row = r.row; row < r.row + r.rows; ++row)
        for (int column = r.column; column < r.column + r.columns; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            // A merged cell is visited once, at its top left.
            if (cell.isValid() && cell.row() == row && cell.column() == column)
                act(cell);
        }
}

// Removes the table with the paragraph marks around it, leaving the cursor
// where it stood.
void removeTable(QTextTable* table, QTextCursor& cursor)
{
    QTextCursor c(table->document());
    // One position before the first cell and one after the last take the table's boundaries into
    // the selection, so no empty table frame is left.
    c.setPosition(table->firstPosition() - 1);
    c.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // The caller's cursor may have pointed into the removed table; it now stands at the place
    // where the table was.
    cursor.setPosition(c.position());
}

bool hasSpans(QTextTable* table)
{
    // Each grid position of a merged cell reports the cell's spans, so finding any one position is
    // enough.
    for (int row = 0; row < table->rows(); ++row)
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                return true;
        }
    return false;
}

// Qt's removeRows and removeColumns shrink a merged cell by one for each
// row (column) they take, but never remove one that lies wholly inside the
// rows (columns) taken: it stays behind as a broken cell. Such cells are
// split first; only their top left piece holds text.
void splitCellsInside(QTextTable* table, int first, int count, bool rows)
{
    for (int row = 0; row < table->rows(); ++row)
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // Only the top left position of each cell is examined, so a merged cell is handled
            // once.
            if (cell.row() != row || cell.column() != column)
                continue;
            const int start = rows ? row : column;
            const int span = rows ? cell.rowSpan() : cell.columnSpan();
            // With rows 2 to 4 taken (first 2, count 3), a cell at row 3 that spans 2 rows ends at
            // 5 <= 5 and is split. A cell at row 1 that spans 3 rows starts outside the taken
            // rows, so Qt shrinks it instead.
            if (span > 1 && start >= first && start + span <= first + count)
                table->splitCell(row, column, rows ? 1 : cell.rowSpan(), rows ? cell.columnSpan() : 1);
        }
}

void removeRows(QTextTable* table, int first, int count)
{
    splitCellsInside(table, first, count, true);
    // The split must come first: once the rows are gone, the broken cell can no longer be reached.
    table->removeRows(first, count);
}

void removeColumns(QTextTable* table, int first, int count)
{
    splitCellsInside(table, first, count, false);
    table->removeColumns(first, count);
}

QTextDocumentFragment cellContent(const QTextTableCell& cell)
{
    // The cell's rich text from its first to its last cursor position; an empty cell gives an
    // empty fragment.
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selection();
}

// A cell text read as a number in the user's way of writing them or in
// the C way.
std::optional<double> numberOf(const QString& text)
{
    // Trimmed, so spaces around a number do not keep it from being read.
    const QString t = text.trimmed();
    bool ok = false;
    // The default locale comes first, so "3,5" is 3.5 where a comma is the decimal mark; the C
    // reading is the fallback.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Numbers by value ("9" before "10"), numbers before words, words in the
// user's language without regard to case.
int compareKeys(const QString& a, const QString& b)
{
    const auto x = numberOf(a);
    const auto y = numberOf(b);
    if (x && y)
        return *x < *y ? -1 : *x > *y ? 1 : 0;
    if (x || y)
        return x ? -1 : 1;
    // Case is folded, so "Apple" and "apple" compare equal and the stable sort keeps their order.
    return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
}

}  // namespace

QTextTable* TableEditing::tableAt(const QTextCursor& cursor)
{
    return cursor.currentTable();
}

bool TableEditing::moveToCell(QTextCursor& cursor, bool forward)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    int row = cell.row();
    // Forward moves past the cell's whole column span; backward lands on the column to the left,
    // and cellAt then gives any merged cell that covers it.
    int column = forward ? cell.column() + cell.columnSpan() : cell.column() - 1;
    // In a table of 3 columns, forward from (1, 2) reaches column 3, which wraps to (2, 0).
    if (column >= table->columns()) {
        column = 0;
        ++row;
    } else if (column < 0) {
        column = table->columns() - 1;
        --row;
    }
    if (row < 0)
        return true;  // the first cell stays where it is
    if (row >= table->rows())
        table->appendRows(1);
    const QTextTableCell next = table->cellAt(row, column);
    cursor = next.firstCursorPosition();
    // The next cell's text ends up selected, so typing replaces it.
    cursor.setPosition(next.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return true;
}

QTextTable* TableEditing::insertTable(QTextCursor& cursor, int rows, int columns, const TableLook& look)
{
    QTextTableFormat format;
    format.setBorder(look.borderWidth);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(look.borderColor);
    format.setCellPadding(look.cellPadding);
    format.setCellSpacing(look.cellSpacing);
    // One line per cell, not Qt's doubled separate borders.
    format.setBorderCollapse(true);
    // A width of zero or less leaves the table's width unset.
    if (look.widthPercent > 0)
        format.setWidth(QTextLength(QTextLength::PercentageLength, look.widthPercent));
    cursor.beginEditBlock();
    // The selection is replaced by the table, inside the same undo step.
    cursor.removeSelectedText();
    // At least one row and one column, whatever the counts asked for.
    QTextTable* table = cursor.insertTable(std::max(1, rows), std::max(1, columns), format);
    cursor.endEditBlock();
    // The cursor is placed at the start of the first cell.
    cursor = table->cellAt(0, 0).firstCursorPosition();
    return table;
}

bool TableEditing::insertRows(QTextCursor& cursor, bool below)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const CellRange r = rangeOf(cursor, table);
    // As many rows are inserted as the range covers: two selected rows starting at row 3 insert 2
    // rows at row 5 below, or at row 3 above.
    table->insertRows(below ? r.row + r.rows : r.row, r.rows);
    return true;
}

bool TableEditing::insertColumns(QTextCursor& cursor, bool right)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const CellRange r = rangeOf(cursor, table);
    table->insertColumns(right ? r.column + r.columns : r.column, r.columns);
    return true;
}

bool TableEditing::deleteRows(QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const CellRange r = rangeOf(cursor, table);
    // Taking every row leaves no table, so the whole table is removed instead, along with its
    // paragraph marks.
    if (r.rows >= table->rows())
        return deleteTable(cursor);
    cursor.beginEditBlock();
    removeRows(table, r.row, r.rows);
    cursor.endEditBlock();
    return true;
}

bool TableEditing::deleteColumns(QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const CellRange r = rangeOf(cursor, table);
    // As with rows, taking every column removes the whole table.
    if (r.columns >= table->columns())
        return deleteTable(cursor);
    cursor.beginEditBlock();
    removeColumns(table, r.column, r.columns);
    cursor.endEditBlock();
    return true;
}

bool TableEditing::deleteTable(QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    removeTable(table, cursor);
    return true;
}

namespace {

// A cell selection from the top left cell to the bottom right one; Qt
// widens it over merged cells that reach out of the rectangle.
bool selectCells(QTextCursor& cursor, QTextTable* table, int row, int rows, int column, int columns)
{
    // The top left and bottom right cells of the rectangle; a corner outside the table is invalid.
    const QTextTableCell first = table->cellAt(row, column);
    const QTextTableCell last = table->cellAt(row + rows - 1, column + columns - 1);
    // On failure the cursor is left unchanged.
    if (!first.isValid() || !last.isValid())
        return false;
    // Setting the anchor and position in two different cells gives the cursor a cell selection.
    cursor.setPosition(first.firstPosition());
    cursor.setPosition(last.lastPosition(), QTextCursor::KeepAnchor);
    return true;
}

}  // namespace

bool TableEditing::selectCell(QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    // The cell's text: a cell selection of one cell is no selection in Qt.
    cursor.setPosition(cell.firstPosition());
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return true;
}

bool TableEditing::selectRow(QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const CellRange r = rangeOf(cursor, table);
    // The range's rows across every column, so a caret in a merged cell selects all of the rows it
    // spans.
    return selectCells(cursor, table, r.row, r.rows, 0, table->columns());
}

bool TableEditing::selectColumn(QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const CellRange r = rangeOf(cursor, table);
    // The range's columns from the first row to the last.
    return selectCells(cursor, table, 0, table->rows(), r.column, r.columns);
}

bool TableEditing::selectTable(QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    return selectCells(cursor, table, 0, table->rows(), 0, table->columns());
}

bool TableEditing::splitTable(QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const int at = table->cellAt(cursor).row();
    // There is nothing to split off above the first row.
    if (at <= 0)
        return false;
    // Every row from the caret's row to the end goes into the new table.
    const int rows = table->rows() - at;
    const int columns = table->columns();
    struct Cell {
        int row, column, rowSpan, columnSpan;
        QTextTableCellFormat format;
        QTextDocumentFragment content;
    };
    // Cells that start in the lower part move with their spans; a merged
    // cell reaching across the cut stays above, and the lower table gets
    // empty cells in its place.
    QList<Cell> moved;
    for (int row = at; row < table->rows(); ++row)
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            // Positions are kept relative to the cut, so the row at the cut becomes row 0 of the
            // lower table.
            moved << Cell{
                row - at,         column, cell.rowSpan(), cell.columnSpan(), cell.format().toTableCellFormat(),
                cellContent(cell)};
        }
    cursor.beginEditBlock();
    // The format is read before removal, so the lower table looks like the upper one.
    const QTextTableFormat format = table->format();
    // The content was copied above, because removeRows deletes it with the rows.
    removeRows(table, at, rows);
    // The paragraph after the table: Qt keeps the table's end in a block
    // of its own, which is no paragraph to type into.
    const QTextBlock end = table->document()->findBlock(table->lastPosition() + 1);
    // When no block follows the table's end block, the end block itself is used.
    QTextCursor after(end.next().isValid() ? end.next() : end);
    // A paragraph of its own between the two, where the user can type.
    after.insertBlock();
    QTextTable* lower = after.insertTable(rows, columns, format);
    // Cells are merged before any content goes in, so each moved cell's content lands in a cell of
    // its full size.
    for (const Cell& c : moved)
        if (c.rowSpan > 1 || c.columnSpan > 1)
            lower->mergeCells(c.row, c.column, c.rowSpan, c.columnSpan);
    for (const Cell& c : moved) {
        QTextTableCell cell = lower->cellAt(c.row, c.column);
        cell.setFormat(c.format);
        QTextCursor into = cell.firstCursorPosition();
        // The cell is new and empty, so the fragment becomes its entire content.
        into.insertFragment(c.content);
    }
    cursor.endEditBlock();
    // The cursor ends in the first cell of the lower table.
    cursor = lower->cellAt(0, 0).firstCursorPosition();
    return true;
}

bool TableEditing::mergeCells(QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    // Merging needs a cell selection; a caret alone in a cell gives nothing to merge.
    if (!table || !cursor.hasComplexSelection())
        return false;
    table->mergeCells(cursor);
    return true;
}

bool TableEditing::canSplitCell(const QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    // Only a merged cell can be split.
    return cell.rowSpan() > 1 || cell.columnSpan() > 1;
}

bool TableEditing::splitCell(QTextCursor& cursor)
{
    if (!canSplitCell(cursor))
        return false;
    QTextTable* table = tableAt(cursor);
    const QTextTableCell cell = table->cellAt(cursor);
    // The merged cell is cut back into cells of one row and one column each.
    table->splitCell(cell.row(), cell.column(), 1, 1);
    return true;
}

bool TableEditing::setCellAlignment(QTextCursor& cursor, Qt::Alignment alignment)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    // Bottom is checked first, so flags that ask for both bottom and centre give bottom; any other
    // flags, horizontal ones included, give top.
    const QTextCharFormat::VerticalAlignment vertical = alignment & Qt::AlignBottom ? QTextCharFormat::AlignBottom
        : alignment & Qt::AlignVCenter                                              ? QTextCharFormat::AlignMiddle
                                                                                    : QTextCharFormat::AlignTop;
    cursor.beginEditBlock();
    forEachCell(table, rangeOf(cursor, table), [&](QTextTableCell& cell) {
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        f.setVerticalAlignment(vertical);
        cell.setFormat(f);
    });
    cursor.endEditBlock();
    return true;
}

Qt::Alignment TableEditing::cellAlignment(const QTextCursor& cursor)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return {};
    // Only the caret's cell is read, even when several cells are selected.
    switch (table->cellAt(cursor).format().verticalAlignment()) {
    case QTextCharFormat::AlignMiddle:
        return Qt::AlignVCenter;
    case QTextCharFormat::AlignBottom:
        return Qt::AlignBottom;
    default:
        return Qt::AlignTop;
    }
}

bool TableEditing::setCellBorders(QTextCursor& cursor, CellBorders sides, qreal width)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    cursor.beginEditBlock();
    forEachCell(table, rangeOf(cursor, table), [&](QTextTableCell& cell) {
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        // One lambda serves all four sides through pointers to the setters: a side that is on gets
        // the width and a solid line, a side that is off gets width 0 and no line.
        const auto set = [&](auto setWidth, auto setStyle, bool on) {
            (f.*setWidth)(on ? width : 0);
            (f.*setStyle)(on ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        };
        // All and None touch all four sides, None turning them off; a single side turns only that
        // side on and leaves the others as they were.
        const bool all = sides == CellBorders::All;
        const bool none = sides == CellBorders::None;
        if (all || none || sides == CellBorders::Left)
            set(&QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle, !none);
        if (all || none || sides == CellBorders::Right)
            set(&QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setRightBorderStyle, !none);
        if (all || none || sides == CellBorders::Top)
            set(&QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle, !none);
        if (all || none || sides == CellBorders::Bottom)
            set(&QTextTableCellFormat::setBottomBorder, &QTextTableCellFormat::setBottomBorderStyle, !none);
        cell.setFormat(f);
    });
    cursor.endEditBlock();
    return true;
}

TableLook TableEditing::look(const QTextCursor& cursor)
{
    TableLook look;
    QTextTable* table = tableAt(cursor);
    if (!table)
        return look;
    const QTextTableFormat f = table->format();
    look.borderWidth = f.border();
    look.cellPadding = f.cellPadding();
    look.cellSpacing = f.cellSpacing();
    // Only a percentage width is reported, cut down to a whole number (33.3 gives 33); a fixed or
    // unset width reads as 0.
    look.widthPercent = f.width().type() == QTextLength::PercentageLength ? int(f.width().rawValue()) : 0;
    look.borderColor = f.borderBrush().color();
    return look;
}

bool TableEditing::setLook(QTextCursor& cursor, const TableLook& look)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    QTextTableFormat f = table->format();
    f.setBorder(look.borderWidth);
    // A border width of 0 also takes away the border's style.
    f.setBorderStyle(look.borderWidth > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    f.setBorderBrush(look.borderColor);
    f.setCellPadding(look.cellPadding);
    f.setCellSpacing(look.cellSpacing);
    // A width of 0 or less resets the table to the default QTextLength.
    f.setWidth(look.widthPercent > 0 ? QTextLength(QTextLength::PercentageLength, look.widthPercent) : QTextLength());
    table->setFormat(f);
    return true;
}

bool TableEditing::convertToText(QTextCursor& cursor, const QString& separator)
{
    QTextTable* table = tableAt(cursor);
    if (!table)
        return false;
    QStringList lines;
    // Each row becomes one line: the plain text of each of its cells, with line breaks turned into
    // spaces, joined by the separator. A 2 by 2 table holding a, b and c, d with a tab separator
    // gives "a\tb" and "c\td".
    for (int row = 0; row < table->rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // A merged cell gives its text once, on the row where it starts; positions it covers
            // add no fields, so such a row has fewer fields.
            if (cell.row() == row && cell.column() == column)
                cells << cellContent(cell).toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        lines << cells.join(separator);
    }
    cursor.beginEditBlock();
    QTextCursor at(table->document());
    // The cursor starts just before the table; removeTable then leaves it where the table stood.
    at.setPosition(table->firstPosition() - 1);
    removeTable(table, at);
    // The paragraph before the table stays as it was.
    at.insertBlock();
    // Each line goes into a paragraph of its own.
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            at.insertBlock();
        at.insertText(lines.at(i));
    }
    cursor.endEditBlock();
    // The caller's cursor ends after the last line written.
    cursor.setPosition(at.position());
    return true;
}

bool TableEditing::sortRows(QTextCursor& cursor, bool ascending, bool header)
{
    QTextTable* table = tableAt(cursor);
    // Rows of a table with merged cells are no longer rows of equal cells.
    if (!table || hasSpans(table))
        return false;
    // The caret's column gives the sort key.
    const int key = table->cellAt(cursor).column();
    // With a header, the first row takes no part in the sort and stays in place.
    const int first = header ? 1 : 0;
    struct Row {
        QString key;
        QList<QTextDocumentFragment> cells;
    };
    QList<Row> rows;
    for (int row = first; row < table->rows(); ++row) {
        Row r;
        r.key = cellContent(table->cellAt(row, key)).toPlainText();
        for (int column = 0; column < table->columns(); ++column)
            r.cells << cellContent(table->cellAt(row, column));
        rows << r;
    }
    // A stable sort: rows with equal keys keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int c = compareKeys(a.key, b.key);
        // A descending sort turns the comparison around rather than reversing the list, so rows
        // with equal keys keep their order there as well.
        return ascending ? c < 0 : c > 0;
    });
    cursor.beginEditBlock();
    for (int i = 0; i < rows.size(); ++i)
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(first + i, column);
            QTextCursor c = cell.firstCursorPosition();
            c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            // Each cell's whole content is selected and replaced by the fragment that belongs
            // there after the sort.
            c.insertFragment(rows.at(i).cells.at(column));
        }
    cursor.endEditBlock();
    return true;
}

}  // namespace brevann
