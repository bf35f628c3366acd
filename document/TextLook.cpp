/*
 * Works out how one character format differs from a base font. lookOf reads each property the
 * format sets, falls back to the base font for the rest, and keeps in TextLook only what differs
 * from the base. familiesOf and visibleBrush are its helpers for font families and colours.
 */
#include "document/TextLook.h"

#include <QBrush>
#include <QFont>

#include "document/FontSize.h"

namespace brevann {

bool visibleBrush(const QBrush& brush)
{
    // False for no brush, for an invalid colour, and for a fully transparent one (alpha 0).
    return brush.style() != Qt::NoBrush && brush.color().isValid() && brush.color().alpha() > 0;
}

QStringList familiesOf(const QTextCharFormat& format)
{
    QStringList families = format.fontFamilies().toStringList();
    // Falls back to the single FontFamily property when no family list is set.
    if (families.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
        families.append(format.property(QTextFormat::FontFamily).toString());
    families.removeAll(QString());
    return families;
}

TextLook lookOf(const QTextCharFormat& format, const QFont& base)
{
    TextLook look;
    const QStringList families = familiesOf(format);
    // Only the first family counts, compared without regard to case, so a format naming just the
    // base family reports none.
    if (!families.isEmpty() && families.first().compare(base.family(), Qt::CaseInsensitive) != 0)
        look.families = families;
    if (format.hasProperty(QTextFormat::FontPointSize) || format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // A heading read from HTML is a step above the size: in points here.
        const qreal basePoints = base.pointSizeF() > 0 ? base.pointSizeF() : base.pixelSize() * 0.75;
        const qreal size = pointSizeOf(format, basePoints);
        if (size > 0 && !qFuzzyCompare(size, base.pointSizeF()))
            look.pointSize = size;
    } else if (format.hasProperty(QTextFormat::FontPixelSize)) {
        const int size = format.intProperty(QTextFormat::FontPixelSize);
        if (size > 0 && size != base.pixelSize())
            look.pixelSize = size;
    }
    const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : base.weight();
    if (weight != base.weight())
        look.weight = weight;
    // Bold only when the run reaches DemiBold and the base does not, so text in a bold base font
    // never reports bold.
    look.bold = weight >= QFont::DemiBold && base.weight() < QFont::DemiBold;

    auto flag = [&](QTextFormat::Property property, bool value, bool fallback) {
        return format.hasProperty(property) ? value : fallback;
    };
    const bool italic = flag(QTextFormat::FontItalic, format.fontItalic(), base.italic());
    look.italic = italic && !base.italic();
    // Either underline property present means the format decides; otherwise the base font's
    // underline is used.
    const bool underline =
        (format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline))
        ? format.fontUnderline()
        : base.underline();
    look.underline = underline && !base.underline();
    look.strikeOut = flag(QTextFormat::FontStrikeOut, format.fontStrikeOut(), base.strikeOut()) && !base.strikeOut();
    look.overline = flag(QTextFormat::FontOverline, format.fontOverline(), base.overline()) && !base.overline();
    // A colour counts only when it is set and visible, so a transparent brush reports nothing.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && visibleBrush(format.foreground()))
        look.foreground = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush) && visibleBrush(format.background()))
        look.background = format.background().color();
    look.verticalAlignment = format.verticalAlignment();
    return look;
}

}  // namespace brevann
