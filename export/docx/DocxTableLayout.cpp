/*
 * Turns a QTextTableFormat and its cells into WordprocessingML table markup. gridWidths first
 * works out every grid column's width in twips from the format's constraints. writeTableProperties
 * sums those widths into w:tblPr, and writeCellProperties writes each cell's w:tcPr from a width
 * and spans the caller supplies. Small helpers write the repeated w:shd and dxa-width elements,
 * and every length is either converted with twipsFromPixels or taken from the page's text width.
 */
#include "export/docx/DocxTableLayout.h"

#include <QTextTableFormat>
#include <QXmlStreamWriter>

#include "export/docx/DocxRunFormat.h"
#include "export/docx/DocxUnits.h"

namespace brevann::docx {

namespace {

// Floor for any table or column width, so a tiny or zero constraint still leaves a usable column.
constexpr int kMinColumnTwips = 300;

// A percentage is taken of the page's text width: 50% of 9026 twips gives 4513. A fixed width is
// converted from pixels, and any other type fills the whole text width.
int tableWidth(const QTextTableFormat& format)
{
    const QTextLength width = format.width();
    switch (width.type()) {
    case QTextLength::PercentageLength:
        return qMax(kMinColumnTwips, qRound(kTextWidthTwips * width.rawValue() / 100));
    case QTextLength::FixedLength:
        return qMax(kMinColumnTwips, twipsFromPixels(width.rawValue()));
    default:
        return kTextWidthTwips;
    }
}

// nullptr means no border is written at all; the caller relies on that to skip w:tblBorders.
const char* borderName(QTextFrameFormat::BorderStyle style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_None:
        return nullptr;
    case QTextFrameFormat::BorderStyle_Dotted:
        return "dotted";
    case QTextFrameFormat::BorderStyle_Dashed:
        return "dashed";
    case QTextFrameFormat::BorderStyle_DotDash:
        return "dotDash";
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return "dotDotDash";
    case QTextFrameFormat::BorderStyle_Double:
        return "double";
    case QTextFrameFormat::BorderStyle_Groove:
        return "threeDEngrave";
    case QTextFrameFormat::BorderStyle_Ridge:
        return "threeDEmboss";
    default:
        // Solid, and the raised and sunken looks a plain line stands in for.
        return "single";
    }
}

// Plain ("clear") shading whose fill is the colour, with an automatic pattern colour.
void writeShading(QXmlStreamWriter& xml, const QColor& fill)
{
    xml.writeEmptyElement(QStringLiteral("w:shd"));
    xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("clear"));
    xml.writeAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
    xml.writeAttribute(QStringLiteral("w:fill"), hexColor(fill));
}

// dxa widths are in twips, the unit every width here is already in.
void writeWidth(QXmlStreamWriter& xml, const QString& name, int twips)
{
    xml.writeEmptyElement(name);
    xml.writeAttribute(QStringLiteral("w:w"), QString::number(twips));
    xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
}

}  // namespace

// Example: three columns, a total of 9026, and constraints of Fixed 100 px, 20 % and none. The
// first two columns get 1500 and 1805 twips, and the open column gets 9026 − 3305 = 5721. Every
// width is at least kMinColumnTwips, so when the known columns exceed the total, each open column
// still gets 300 and the sum can pass the table width.
QList<int> gridWidths(const QTextTableFormat& format, int columns)
{
    const int total = tableWidth(format);
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    QList<int> widths(columns, -1);
    int known = 0;
    int open = 0;
    for (int c = 0; c < columns; ++c) {
        // Columns past the end of the constraint list get a default QTextLength, which is variable
        // and so stays open.
        const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
        if (length.type() == QTextLength::FixedLength)
            widths[c] = twipsFromPixels(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            widths[c] = qRound(total * length.rawValue() / 100);
        if (widths[c] >= 0) {
            widths[c] = qMax(kMinColumnTwips, widths[c]);
            known += widths[c];
        } else {
            ++open;
        }
    }
    // When every column was known, open is zero and the share is never used.
    const int share = open > 0 ? qMax(kMinColumnTwips, (total - known) / open) : 0;
    for (int& width : widths) {
        if (width < 0)
            width = share;
    }
    return widths;
}

void writeTableProperties(QXmlStreamWriter& xml, const QTextTableFormat& format, const QList<int>& grid)
{
    xml.writeStartElement(QStringLiteral("w:tblPr"));
    // The width written is the grid's sum rather than tableWidth, so it matches the columns after
    // the minimum was applied.
    int total = 0;
    for (int width : grid)
        total += width;
    writeWidth(xml, QStringLiteral("w:tblW"), total);
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    // Left is the reader's default and is not written; with both the centre and right flags set,
    // centre wins.
    if (alignment & (Qt::AlignHCenter | Qt::AlignRight)) {
        xml.writeEmptyElement(QStringLiteral("w:jc"));
        xml.writeAttribute(QStringLiteral("w:val"),
                           alignment & Qt::AlignHCenter ? QStringLiteral("center") : QStringLiteral("right"));
    }
    const char* border = format.border() > 0 ? borderName(format.borderStyle()) : nullptr;
    if (border) {
        // Eighths of a point, within what the format allows.
        const int size = qBound(2, qRound(format.border() * 0.75 * 8), 96);
        // Without a border brush the colour stays invalid, and every side is written with "auto".
        const QColor color = format.borderBrush().style() != Qt::NoBrush ? format.borderBrush().color() : QColor();
        xml.writeStartElement(QStringLiteral("w:tblBorders"));
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            xml.writeEmptyElement(QStringLiteral("w:") + QLatin1String(side));
            xml.writeAttribute(QStringLiteral("w:val"), QLatin1String(border));
            xml.writeAttribute(QStringLiteral("w:sz"), QString::number(size));
            xml.writeAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("w:color"), color.isValid() ? hexColor(color) : QStringLiteral("auto"));
        }
        xml.writeEndElement();
    }
    if (format.background().style() != Qt::NoBrush)
        writeShading(xml, format.background().color());
    // Fixed layout makes the reader keep the grid widths instead of fitting the columns to their
    // content.
    xml.writeEmptyElement(QStringLiteral("w:tblLayout"));
    xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("fixed"));
    // Qt's single padding value becomes the same margin on all four sides.
    if (format.cellPadding() > 0) {
        const int padding = twipsFromPixels(format.cellPadding());
        xml.writeStartElement(QStringLiteral("w:tblCellMar"));
        for (const char* side : {"top", "left", "bottom", "right"})
            writeWidth(xml, QStringLiteral("w:") + QLatin1String(side), padding);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeCellProperties(QXmlStreamWriter& xml, const QTextTableCellFormat& format, int width, int columnSpan,
                         int rowSpan, bool continued)
{
    xml.writeStartElement(QStringLiteral("w:tcPr"));
    writeWidth(xml, QStringLiteral("w:tcW"), width);
    if (columnSpan > 1) {
        xml.writeEmptyElement(QStringLiteral("w:gridSpan"));
        xml.writeAttribute(QStringLiteral("w:val"), QString::number(columnSpan));
    }
    // A continued cell gets a bare w:vMerge, which joins it to the cell above. Only the first cell
    // of a row span gets restart, and continued takes precedence over rowSpan.
    if (continued) {
        xml.writeEmptyElement(QStringLiteral("w:vMerge"));
    } else if (rowSpan > 1) {
        xml.writeEmptyElement(QStringLiteral("w:vMerge"));
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("restart"));
    }
    if (format.background().style() != Qt::NoBrush)
        writeShading(xml, format.background().color());
    const QTextCharFormat::VerticalAlignment vertical = format.verticalAlignment();
    // Top is the default and is not written.
    if (vertical == QTextCharFormat::AlignMiddle || vertical == QTextCharFormat::AlignBottom) {
        xml.writeEmptyElement(QStringLiteral("w:vAlign"));
        xml.writeAttribute(QStringLiteral("w:val"),
                           vertical == QTextCharFormat::AlignMiddle ? QStringLiteral("center")
                                                                    : QStringLiteral("bottom"));
    }
    xml.writeEndElement();
}

}  // namespace brevann::docx
