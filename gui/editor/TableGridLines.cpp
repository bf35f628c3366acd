/*
 * Draws dotted grey outlines around the cells of every table whose border is not drawn, over what
 * the editor has already painted, and only reads the document. cellOutlines collects the tables
 * from the whole frame tree, keeps the borderless ones and has outlinesOf turn each into one
 * rectangle per cell. outlinesOf rebuilds the grid from the layout's paragraph rectangles, because
 * the layout reports where a cell's text lies, not where the cell lies. paint draws the list it
 * gets back.
 */
#include "gui/editor/TableGridLines.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace brevann {

namespace {

// A border wider than zero still counts as absent when its style is None, so such a table gets
// outlines too.
bool borderless(const QTextTable* table)
{
    const QTextTableFormat f = table->format();
    return f.border() <= 0 || f.borderStyle() == QTextFrameFormat::BorderStyle_None;
}

// Depth first, a parent before the tables inside it: every child frame is searched, tables
// included, so tables nested in the cells of another table are found as well.
void tablesIn(QTextFrame* frame, QList<QTextTable*>& into)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            into << table;
        tablesIn(child, into);
    }
}

// The laid-out text of a cell: its paragraphs together.
QRectF contentOf(const QTextTableCell& cell, QAbstractTextDocumentLayout* layout)
{
    // Starts null, and united() with a null rectangle returns the other one, so the result does
    // not stretch to the origin.
    QRectF r;
    const QTextBlock last = cell.lastCursorPosition().block();
    for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
        r = r.united(layout->blockBoundingRect(b));
        if (b == last)
            break;
    }
    return r;
}

}  // namespace

void TableGridLines::outlinesOf(QTextTable* table, QList<QRectF>& into)
{
    // Qt tells where each cell's text lies, not where the cell lies: the
    // rows start where their highest text starts and end where the next
    // row starts; the columns likewise. The padding goes around the text.
    QAbstractTextDocumentLayout* layout = table->document()->documentLayout();
    const qreal pad = table->format().cellPadding();
    const qreal inf = std::numeric_limits<qreal>::max();
    // Each edge starts at the far end of the range; a row or column that no cell starts or ends in
    // keeps that value, which the later passes test for.
    QList<qreal> top(table->rows(), inf), bottom(table->rows(), -inf);
    QList<qreal> left(table->columns(), inf), right(table->columns(), -inf);
    struct Placed {
        QTextTableCell cell;
        QRectF text;
    };
    QList<Placed> cells;
    for (int row = 0; row < table->rows(); ++row)
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // A position covered by a merged cell returns that cell, whose origin lies elsewhere;
            // skipping it gives each merged cell exactly one outline.
            if (cell.row() != row || cell.column() != column)
                continue;
            const QRectF text = contentOf(cell, layout);
            top[row] = std::min(top[row], text.top() - pad);
            left[column] = std::min(left[column], text.left() - pad);
            const int lastRow = row + cell.rowSpan() - 1;
            const int lastColumn = column + cell.columnSpan() - 1;
            // A spanning cell sets the top of its first row and the bottom of its last: a cell at
            // row 1 spanning two rows moves bottom[2], not bottom[1].
            bottom[lastRow] = std::max(bottom[lastRow], text.bottom() + pad);
            right[lastColumn] = std::max(right[lastColumn], text.right() + pad);
            cells << Placed{cell, text};
        }
    // Each row ends no earlier than the next one starts, so neighbouring outlines meet: with
    // padding 4, text ending at 30 gives bottom 34, and a next row starting at 40 lifts it to 40.
    for (int row = 0; row + 1 < table->rows(); ++row)
        if (top[row + 1] < inf)
            bottom[row] = std::max(bottom[row], top[row + 1]);
    for (int column = 0; column + 1 < table->columns(); ++column)
        if (left[column + 1] < inf)
            right[column] = std::max(right[column], left[column + 1]);
    for (const Placed& p : cells) {
        const int row = p.cell.row(), column = p.cell.column();
        const int lastRow = row + p.cell.rowSpan() - 1, lastColumn = column + p.cell.columnSpan() - 1;
        // A row or column that lost every cell it starts to a merge keeps
        // the text's own edge.
        const qreal t = top[row] < inf ? top[row] : p.text.top() - pad;
        const qreal l = left[column] < inf ? left[column] : p.text.left() - pad;
        const qreal b = bottom[lastRow] > -inf ? bottom[lastRow] : p.text.bottom() + pad;
        const qreal r = right[lastColumn] > -inf ? right[lastColumn] : p.text.right() + pad;
        into << QRectF(QPointF(l, t), QPointF(r, b));
    }
}

QList<QRectF> TableGridLines::cellOutlines(QTextDocument& document)
{
    QList<QTextTable*> tables;
    tablesIn(document.rootFrame(), tables);
    QList<QRectF> outlines;
    for (QTextTable* table : tables)
        if (borderless(table))
            outlinesOf(table, outlines);
    return outlines;
}

void TableGridLines::paint(QPainter& painter, QTextDocument& document)
{
    const QList<QRectF> outlines = cellOutlines(document);
    if (outlines.isEmpty())
        return;
    painter.save();
    // A zero-width pen is cosmetic: one device pixel wide whatever scale the painter is set to.
    painter.setPen(QPen(QColor(128, 128, 128), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& r : outlines)
        painter.drawRect(r);
    painter.restore();
}

}  // namespace brevann
