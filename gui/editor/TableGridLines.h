#pragma once

#include <QList>
#include <QRectF>

class QPainter;
class QTextDocument;
class QTextTable;

namespace brevann {

// Dotted outlines for the cells of tables drawn without borders, so that
// such a table can be edited. They are painted over the editor and never
// touch the document: a card never stores them.
class TableGridLines {
public:
    // The cell rectangles of every borderless table, in document
    // coordinates, merged cells once.
    static QList<QRectF> cellOutlines(QTextDocument& document);
    static void paint(QPainter& painter, QTextDocument& document);

private:
    static void outlinesOf(QTextTable* table, QList<QRectF>& into);
};

}  // namespace brevann
