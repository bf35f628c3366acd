#pragma once

#include <QList>

class QTextTableCellFormat;
class QTextTableFormat;
class QXmlStreamWriter;

namespace brevann::docx {

// The widths of a table's grid columns in twips: fixed and percentage
// constraints as the table gives them, the other columns sharing the rest of
// the table's width.
QList<int> gridWidths(const QTextTableFormat& format, int columns);

// w:tblPr: width, alignment, borders, shading, cell padding, in the schema's order.
void writeTableProperties(QXmlStreamWriter& xml, const QTextTableFormat& format, const QList<int>& grid);

// w:tcPr of a cell spanning columnSpan grid columns; continued: the cell
// is covered by a cell above that spans rows.
void writeCellProperties(QXmlStreamWriter& xml, const QTextTableCellFormat& format, int width, int columnSpan,
                         int rowSpan, bool continued);

}  // namespace brevann::docx
