/*
 * Turns a header template's stored settings into Qt values: a font built from its comma-separated
 * family list and style flags, and a horizontal alignment.
 */
#include "document/HeaderStyle.h"

#include <QStringList>

namespace brevann {

QFont HeaderStyle::font() const
{
    QStringList families;
    for (const QString& family : fontFamily.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!family.trimmed().isEmpty())
            families.append(family.trimmed());
    }
    QFont f;
    if (!families.isEmpty())
        f.setFamilies(families);
    // With no family given, value(0) is an empty string and the hint is SansSerif; "DejaVu Serif"
    // gets Serif, while "Noto Sans Serif" contains "sans" and so gets SansSerif.
    const QString first = families.value(0).toLower();
    if (first.contains(QLatin1String("serif")) && !first.contains(QLatin1String("sans")))
        f.setStyleHint(QFont::Serif);
    else if (first.contains(QLatin1String("mono")))
        f.setStyleHint(QFont::Monospace);
    else
        f.setStyleHint(QFont::SansSerif);
    f.setPointSize(fontSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

Qt::Alignment HeaderStyle::qtAlignment() const
{
    switch (alignment) {
    case AlignCenter:
        return Qt::AlignHCenter;
    case AlignRight:
        return Qt::AlignRight;
    case AlignLeft:
        break;
    }
    return Qt::AlignLeft;
}

}  // namespace brevann
