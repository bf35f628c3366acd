/*
 * Turns a QTextBlockFormat and its place in a list into a paragraph's w:pPr.
 * writeParagraphProperties checks each property in the schema's child order and writes only those
 * that carry something. LazyElement opens w:pPr on the first child and closes it in its
 * destructor, so a paragraph with nothing to write gets no element. Margins and indents go from
 * editor pixels to twips, and the paragraph mark's run format goes last through
 * writeRunProperties.
 */
#include "export/docx/DocxParagraphFormat.h"

#include <QTextBlockFormat>
#include <QXmlStreamWriter>

#include "export/docx/DocxRunFormat.h"
#include "export/docx/DocxUnits.h"

namespace brevann::docx {

namespace {

// The hanging indent that leaves room for a list item's number or bullet.
constexpr int kListHangingTwips = 360;

const char* justification(Qt::Alignment alignment)
{
    // Keeps only horizontal bits without AlignAbsolute, so AlignRight | AlignAbsolute still gives
    // "right"; left alignment falls to the default and writes nothing.
    switch (alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
    case Qt::AlignHCenter:
        return "center";
    case Qt::AlignRight:
        return "right";
    case Qt::AlignJustify:
        return "both";
    default:
        return nullptr;
    }
}

void writeLineSpacing(QXmlStreamWriter& xml, const QTextBlockFormat& format)
{
    const qreal height = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // The height is a percentage and w:line counts 240ths of a line, so 150 gives 360; 100 is
        // single spacing, which is already the default.
        if (height > 0 && height != 100) {
            xml.writeAttribute(QStringLiteral("w:line"), QString::number(qRound(240 * height / 100)));
            xml.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("auto"));
        }
        break;
    // Fixed and minimum heights are pixels, written as exact and atLeast twips.
    case QTextBlockFormat::FixedHeight:
        if (height > 0) {
            xml.writeAttribute(QStringLiteral("w:line"), QString::number(twipsFromPixels(height)));
            xml.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("exact"));
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        if (height > 0) {
            xml.writeAttribute(QStringLiteral("w:line"), QString::number(twipsFromPixels(height)));
            xml.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("atLeast"));
        }
        break;
    default:
        break;
    }
}

// Mirrors the conditions in writeLineSpacing, so w:spacing is opened for line spacing only when an
// attribute will follow; change both together.
bool hasLineSpacing(const QTextBlockFormat& format)
{
    const int type = format.lineHeightType();
    const qreal height = format.lineHeight();
    if (type == QTextBlockFormat::ProportionalHeight)
        return height > 0 && height != 100;
    return (type == QTextBlockFormat::FixedHeight || type == QTextBlockFormat::MinimumHeight) && height > 0;
}

}  // namespace

namespace {

// w:pPr, written only once something goes into it: most paragraphs have no
// properties of their own, and an empty element is only bytes to write.
class LazyElement {
public:
    LazyElement(QXmlStreamWriter& xml, const QString& name) : m_xml(xml), m_name(name) { }
    // Closes only what open started, so the element is balanced whether or not any child was
    // written.
    ~LazyElement()
    {
        if (m_open)
            m_xml.writeEndElement();
    }
    LazyElement(const LazyElement&) = delete;
    LazyElement& operator=(const LazyElement&) = delete;

    // Call before each child.
    QXmlStreamWriter& open()
    {
        if (!m_open) {
            m_xml.writeStartElement(m_name);
            m_open = true;
        }
        return m_xml;
    }

private:
    QXmlStreamWriter& m_xml;
    const QString m_name;
    bool m_open = false;
};

}  // namespace

void writeParagraphProperties(QXmlStreamWriter& xml, const QTextBlockFormat& format, const ListPlace& list,
                              qreal indentWidth, const QTextCharFormat* mark, qreal baseFontPoints)
{
    // Declared first so it is destroyed last, after every child has been written.
    LazyElement properties(xml, QStringLiteral("w:pPr"));
    // Levels outside 1 to 6 get neither a heading style nor an outline level.
    const int heading = format.headingLevel();
    if (heading >= 1 && heading <= 6) {
        properties.open().writeEmptyElement(QStringLiteral("w:pStyle"));
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("Heading%1").arg(heading));
    }
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        properties.open().writeEmptyElement(QStringLiteral("w:pageBreakBefore"));
    // numId 0 means the paragraph is in no list.
    if (list.numId > 0) {
        properties.open().writeStartElement(QStringLiteral("w:numPr"));
        xml.writeEmptyElement(QStringLiteral("w:ilvl"));
        xml.writeAttribute(QStringLiteral("w:val"), QString::number(list.level));
        xml.writeEmptyElement(QStringLiteral("w:numId"));
        xml.writeAttribute(QStringLiteral("w:val"), QString::number(list.numId));
        xml.writeEndElement();
    }
    if (format.background().style() != Qt::NoBrush) {
        properties.open().writeEmptyElement(QStringLiteral("w:shd"));
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("clear"));
        xml.writeAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
        xml.writeAttribute(QStringLiteral("w:fill"), hexColor(format.background().color()));
    }
    if (format.layoutDirection() == Qt::RightToLeft)
        properties.open().writeEmptyElement(QStringLiteral("w:bidi"));

    // Only positive spacing is written; zero or negative margins leave the default of no space.
    const int before = twipsFromPixels(format.topMargin());
    const int after = twipsFromPixels(format.bottomMargin());
    if (before > 0 || after > 0 || hasLineSpacing(format)) {
        properties.open().writeEmptyElement(QStringLiteral("w:spacing"));
        if (before > 0)
            xml.writeAttribute(QStringLiteral("w:before"), QString::number(before));
        if (after > 0)
            xml.writeAttribute(QStringLiteral("w:after"), QString::number(after));
        writeLineSpacing(xml, format);
    }

    // A list item's indent otherwise comes from its numbering level.
    const qreal leftPixels = format.leftMargin() + format.indent() * indentWidth;
    // A list item adds where its list puts items to its own margin and indent.
    const int left = twipsFromPixels(leftPixels + (list.numId > 0 ? list.indentPixels : 0));
    const int right = twipsFromPixels(format.rightMargin());
    const int first = twipsFromPixels(format.textIndent());
    // A list item writes its own indent only when its block adds a margin, indent or first-line
    // indent; otherwise the numbering level's indent stands.
    const bool listIndent = list.numId > 0 && (leftPixels != 0 || first != 0);
    // Example: a plain paragraph with indent 1 and indentWidth 40 gets w:left for 40 pixels; a
    // list item with no margin, indent or text indent writes w:ind only if it has a right margin.
    if ((list.numId == 0 && (left != 0 || first != 0)) || listIndent || right != 0) {
        properties.open().writeEmptyElement(QStringLiteral("w:ind"));
        if (list.numId == 0 ? left != 0 : listIndent)
            xml.writeAttribute(QStringLiteral("w:left"), QString::number(left));
        if (right != 0)
            xml.writeAttribute(QStringLiteral("w:right"), QString::number(right));
        // A list item writing its own left without a first-line indent keeps a 360-twip hanging
        // for the number; otherwise a positive text indent is a first line and a negative one a
        // hanging.
        if (listIndent && first == 0)
            xml.writeAttribute(QStringLiteral("w:hanging"), QString::number(kListHangingTwips));
        else if (first > 0)
            xml.writeAttribute(QStringLiteral("w:firstLine"), QString::number(first));
        else if (first < 0)
            xml.writeAttribute(QStringLiteral("w:hanging"), QString::number(-first));
    }
    if (const char* jc = justification(format.alignment())) {
        properties.open().writeEmptyElement(QStringLiteral("w:jc"));
        xml.writeAttribute(QStringLiteral("w:val"), QLatin1String(jc));
    }
    if (heading >= 1 && heading <= 6) {
        properties.open().writeEmptyElement(QStringLiteral("w:outlineLvl"));
        xml.writeAttribute(QStringLiteral("w:val"), QString::number(heading - 1));
    }
    // The mark's run properties come last in w:pPr and give an empty paragraph its height.
    if (mark)
        writeRunProperties(properties.open(), *mark, baseFontPoints);
}

}  // namespace brevann::docx
