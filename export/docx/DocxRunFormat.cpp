/*
 * Writes character formatting as w:rPr and supplies the colour and font helpers that the paragraph
 * and style writers reuse. writeRunProperties reads every supported property up front and returns
 * with no output when none is set, so plain runs carry no rPr. Otherwise it writes the children in
 * schema order. A background becomes a named highlight when its colour exactly matches a name in
 * the highlight table, and shading otherwise, never both.
 */
#include "export/docx/DocxRunFormat.h"

#include "document/FontSize.h"

#include <QColor>
#include <QStringList>
#include <QTextCharFormat>
#include <QXmlStreamWriter>

#include <iterator>

#include "export/docx/DocxUnits.h"

namespace brevann::docx {

namespace {

// The colours Word's highlighter knows by name; any other background goes
// out as shading, which takes any colour.
const char* highlightName(QRgb rgb)
{
    static const struct {
        QRgb rgb;
        const char* name;
    } kHighlights[] = {
        {0xffff00, "yellow"},    {0x00ff00, "green"},       {0x00ffff, "cyan"},     {0xff00ff, "magenta"},
        {0x0000ff, "blue"},      {0xff0000, "red"},         {0x000080, "darkBlue"}, {0x008080, "darkCyan"},
        {0x008000, "darkGreen"}, {0x800080, "darkMagenta"}, {0x800000, "darkRed"},  {0x808000, "darkYellow"},
        {0x808080, "darkGray"},  {0xc0c0c0, "lightGray"},   {0x000000, "black"},
    };
    // Alpha is masked off, so a half-transparent pure yellow still matches "yellow"; any other
    // shade returns null.
    for (const auto& highlight : kHighlights) {
        if (highlight.rgb == (rgb & 0xffffff))
            return highlight.name;
    }
    return nullptr;
}

const char* underlineName(QTextCharFormat::UnderlineStyle style)
{
    switch (style) {
    // NoUnderline returns null so no w:u is written; SingleUnderline and any value not listed end
    // as "single".
    case QTextCharFormat::NoUnderline:
        return nullptr;
    case QTextCharFormat::DashUnderline:
        return "dash";
    case QTextCharFormat::DotLine:
        return "dotted";
    case QTextCharFormat::DashDotLine:
        return "dotDash";
    case QTextCharFormat::DashDotDotLine:
        return "dotDotDash";
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        return "wave";
    case QTextCharFormat::SingleUnderline:
        break;
    }
    return "single";
}

void writeValue(QXmlStreamWriter& xml, const QString& name, const QString& value)
{
    xml.writeEmptyElement(name);
    xml.writeAttribute(QStringLiteral("w:val"), value);
}

}  // namespace

QString hexColor(const QColor& color)
{
    // The "#rrggbb" name without its '#' and upper-cased, e.g. QColor(255, 128, 0) gives "FF8000";
    // alpha is dropped.
    return color.name(QColor::HexRgb).mid(1).toUpper();
}

void writeFonts(QXmlStreamWriter& xml, const QString& family)
{
    // The same family goes to all four script slots, so Latin, East Asian and complex-script text
    // share one font.
    xml.writeEmptyElement(QStringLiteral("w:rFonts"));
    xml.writeAttribute(QStringLiteral("w:ascii"), family);
    xml.writeAttribute(QStringLiteral("w:hAnsi"), family);
    xml.writeAttribute(QStringLiteral("w:eastAsia"), family);
    xml.writeAttribute(QStringLiteral("w:cs"), family);
}

void writeRunProperties(QXmlStreamWriter& xml, const QTextCharFormat& format, qreal baseFontPoints)
{
    // Only the first family is written; the fallback families are dropped.
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? QString() : families.first();
    // A weight below DemiBold, such as Medium, is written as regular.
    const bool bold = format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold;
    const bool italic = format.fontItalic();
    const QFont::Capitalization caps = format.fontCapitalization();
    const bool strike = format.fontStrikeOut();
    const bool hasColor = format.foreground().style() != Qt::NoBrush;
    const qreal points = pointSizeOf(format, baseFontPoints);
    const bool hasBackground = format.background().style() != Qt::NoBrush;
    const char* underline = underlineName(format.underlineStyle());
    const QTextCharFormat::VerticalAlignment vertical = format.verticalAlignment();
    const bool raised = vertical == QTextCharFormat::AlignSuperScript || vertical == QTextCharFormat::AlignSubScript;

    // A format with none of these properties writes nothing, not even an empty w:rPr.
    if (family.isEmpty() && !bold && !italic && caps == QFont::MixedCase && !strike && !hasColor && points <= 0
        && !hasBackground && !underline && !raised)
        return;

    xml.writeStartElement(QStringLiteral("w:rPr"));
    if (!family.isEmpty()) {
        writeFonts(xml, family);
    }
    if (bold) {
        xml.writeEmptyElement(QStringLiteral("w:b"));
        xml.writeEmptyElement(QStringLiteral("w:bCs"));
    }
    if (italic) {
        xml.writeEmptyElement(QStringLiteral("w:i"));
        xml.writeEmptyElement(QStringLiteral("w:iCs"));
    }
    if (caps == QFont::AllUppercase)
        xml.writeEmptyElement(QStringLiteral("w:caps"));
    else if (caps == QFont::SmallCaps)
        xml.writeEmptyElement(QStringLiteral("w:smallCaps"));
    if (strike)
        xml.writeEmptyElement(QStringLiteral("w:strike"));
    if (hasColor)
        writeValue(xml, QStringLiteral("w:color"), hexColor(format.foreground().color()));
    if (points > 0) {
        // Sizes that come out below 2 half-points are raised to 2, so w:sz never gets zero.
        const QString halfPoints = QString::number(qMax(2, halfPointsFromPoints(points)));
        writeValue(xml, QStringLiteral("w:sz"), halfPoints);
        writeValue(xml, QStringLiteral("w:szCs"), halfPoints);
    }
    // Only a background with a brush is looked up; named colours go out as highlight, the rest as
    // shading below.
    const QColor background = hasBackground ? format.background().color() : QColor();
    const char* highlight = hasBackground ? highlightName(background.rgb()) : nullptr;
    if (highlight)
        writeValue(xml, QStringLiteral("w:highlight"), QLatin1String(highlight));
    if (underline) {
        xml.writeEmptyElement(QStringLiteral("w:u"));
        xml.writeAttribute(QStringLiteral("w:val"), QLatin1String(underline));
        // The underline colour is written only when the format sets a valid one.
        if (format.underlineColor().isValid())
            xml.writeAttribute(QStringLiteral("w:color"), hexColor(format.underlineColor()));
    }
    // Shading takes the backgrounds the highlight table has no name for.
    if (hasBackground && !highlight) {
        xml.writeEmptyElement(QStringLiteral("w:shd"));
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("clear"));
        xml.writeAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
        xml.writeAttribute(QStringLiteral("w:fill"), hexColor(background));
    }
    if (raised)
        writeValue(xml, QStringLiteral("w:vertAlign"),
                   vertical == QTextCharFormat::AlignSuperScript ? QStringLiteral("superscript")
                                                                 : QStringLiteral("subscript"));
    xml.writeEndElement();
}

}  // namespace brevann::docx
