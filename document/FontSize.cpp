/*
 * Computes the point size a character format gives: its point size, or its pixel size times 0.75,
 * scaled by the FontSizeAdjustment step.
 */
#include "document/FontSize.h"

#include <QTextCharFormat>
#include <QtGlobal>

#include <iterator>

namespace brevann {

qreal pointSizeOf(const QTextCharFormat& format, qreal basePoints)
{
    qreal size = 0;
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        size = format.fontPointSize();
    else if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
        size = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    // Without a step, the explicit size, or 0, is returned unscaled.
    if (!format.hasProperty(QTextFormat::FontSizeAdjustment))
        return size;
    if (size <= 0)
        size = basePoints;
    if (size <= 0)
        return 0;
    // Qt's steps, from -2 ("small") to +4 ("xx-large").
    static const qreal kFactors[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    // Adjustment +1 gives step 3 and factor 1.2, so 10 points becomes 12. Steps out of range are
    // clamped to the ends of the table.
    const int step = qBound(0, format.intProperty(QTextFormat::FontSizeAdjustment) + 2, int(std::size(kFactors)) - 1);
    return size * kFactors[step];
}

}  // namespace brevann
