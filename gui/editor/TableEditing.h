#pragma once

#include <QColor>
#include <QString>
#include <QTextCursor>

class QTextTable;

namespace brevann {

// Which sides of the selected cells a border command draws.
enum class CellBorders { All, None, Left, Right, Top, Bottom };

// The table the Table menu works on: how it looks as a whole.
struct TableLook {
    qreal borderWidth = 1;
    qreal cellPadding = 4;
    qreal cellSpacing = 0;
    int widthPercent = 100;  // 0: as wide as its text
    QColor borderColor{Qt::black};
};

// The editor's table operations on a cursor of any document: nothing here
// needs a window. Operations on the current table do nothing (and return
// false) when the cursor is not in one.
class TableEditing {
public:
    static QTextTable* tableAt(const QTextCursor& cursor);

    // Tab and Shift+Tab in a table: the next or previous cell, its text
    // selected; Tab in the last cell adds a row. False outside a table.
    static bool moveToCell(QTextCursor& cursor, bool forward);

    static QTextTable* insertTable(QTextCursor& cursor, int rows, int columns, const TableLook& look = {});
    static bool insertRows(QTextCursor& cursor, bool below);
    static bool insertColumns(QTextCursor& cursor, bool right);
    // The rows or columns the cursor (or its cell selection) covers.
    static bool deleteRows(QTextCursor& cursor);
    static bool deleteColumns(QTextCursor& cursor);
    static bool deleteTable(QTextCursor& cursor);
    // Selects the caret's cell, row, column or the whole table as a cell
    // selection, so that the row, column and cell commands and typing act
    // on it. A merged cell in the way widens the selection to cover it.
    static bool selectCell(QTextCursor& cursor);
    static bool selectRow(QTextCursor& cursor);
    static bool selectColumn(QTextCursor& cursor);
    static bool selectTable(QTextCursor& cursor);
    // Cuts the table above the caret's row: that row and the ones below
    // become a second table with the same look, one empty paragraph apart.
    // False in the first row, where there is nothing above to keep.
    static bool splitTable(QTextCursor& cursor);
    // Merges the selected cells; splits a merged cell back into single ones.
    static bool mergeCells(QTextCursor& cursor);
    static bool splitCell(QTextCursor& cursor);
    static bool canSplitCell(const QTextCursor& cursor);
    // Vertical alignment of the selected cells: top, centre or bottom.
    static bool setCellAlignment(QTextCursor& cursor, Qt::Alignment alignment);
    static Qt::Alignment cellAlignment(const QTextCursor& cursor);
    static bool setCellBorders(QTextCursor& cursor, CellBorders sides, qreal width = 1);
    static TableLook look(const QTextCursor& cursor);
    static bool setLook(QTextCursor& cursor, const TableLook& look);
    // Each row becomes one paragraph, its cells joined by the separator.
    static bool convertToText(QTextCursor& cursor, const QString& separator = QStringLiteral("\t"));
    // Rows sorted by the text of the cursor's column, the first row kept on
    // top when it is a header (header: true); numbers compare as numbers.
    static bool sortRows(QTextCursor& cursor, bool ascending, bool header);
};

}  // namespace brevann
