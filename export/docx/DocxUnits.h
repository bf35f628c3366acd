#pragma once

#include <QtGlobal>

#include <cmath>

namespace brevann::docx {

// A document's lengths are in pixels of 1/96 inch; the package counts in
// twentieths of a point (twips), half-points and English Metric Units.
inline int twipsFromPixels(qreal pixels)
{
    return static_cast<int>(std::lround(pixels * 15.0));
}

inline qint64 emuFromPixels(qreal pixels)
{
    return static_cast<qint64>(std::llround(pixels * 9525.0));
}

inline int halfPointsFromPoints(qreal points)
{
    return static_cast<int>(std::lround(points * 2.0));
}

// The text width of the page the package describes (A4, margins of one
// inch), which percentage widths of tables are taken from.
constexpr int kPageWidthTwips = 11906;
constexpr int kPageHeightTwips = 16838;
constexpr int kPageMarginTwips = 1440;
constexpr int kTextWidthTwips = kPageWidthTwips - 2 * kPageMarginTwips;

}  // namespace brevann::docx
