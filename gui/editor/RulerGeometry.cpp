/*
 * Converts between the ruler's units and pixels, picks the spacing of the scale's ticks, snaps
 * dragged positions to them, and turns a dropped marker into new paragraph indents. The functions
 * are stateless and build on each other: snap uses ticks and toPixels, and moved keeps the rules
 * the header states for the indents it returns. indentsOf and apply are a pair: indentsOf adds a
 * list's offset, the left margin and the indent steps into one left indent, and apply splits such
 * a left indent back into steps and margin.
 */
#include "gui/editor/RulerGeometry.h"

#include <QTextBlockFormat>

#include <algorithm>
#include <cmath>

namespace brevann {

namespace {

// Like std::clamp, but a range that has closed up yields its lower end
// instead of undefined behaviour.
double clampTo(double value, double low, double high)
{
    // When high is below low, min gives at most high and max then returns low, so no call can
    // fail.
    return std::max(low, std::min(value, high));
}

}  // namespace

double RulerGeometry::pixelsPerUnit(int unit, double dpi)
{
    switch (RulerUnit(unit)) {
    case RulerUnit::Inches:
        return dpi;
    case RulerUnit::Millimetres:
        return dpi / 25.4;
    case RulerUnit::Picas:
        return dpi / 6.0;
    case RulerUnit::Pixels:
        return 1.0;
    case RulerUnit::Points:
        return dpi / 72.0;
    case RulerUnit::Centimetres:
        break;
    }
    // Centimetres and any number outside the enum both end here.
    return dpi / 2.54;
}

RulerGeometry::Ticks RulerGeometry::ticks(int unit)
{
    switch (RulerUnit(unit)) {
    case RulerUnit::Inches:
        return {1, 8};
    case RulerUnit::Millimetres:
        return {10, 10};
    case RulerUnit::Picas:
        return {6, 6};
    case RulerUnit::Pixels:
        return {100, 10};
    case RulerUnit::Points:
        return {72, 8};
    case RulerUnit::Centimetres:
        break;
    }
    return {1, 4};
}

double RulerGeometry::snap(double pixels, int unit, double dpi)
{
    const Ticks t = ticks(unit);
    // labelEvery is a double, so the division is exact: inches at 96 dpi give 1 / 8 inch = 12 px,
    // and 50 px snaps to round(4.17) * 12 = 48.
    const double step = toPixels(t.labelEvery / t.subdivisions, unit, dpi);
    // Only a dpi of zero or less gives no step; the position is returned unsnapped rather than
    // dividing by zero.
    if (step <= 0)
        return pixels;
    return std::round(pixels / step) * step;
}

double RulerGeometry::markerPosition(const ParagraphIndents& indents, RulerMarker marker, double textWidth)
{
    switch (marker) {
    case RulerMarker::FirstLine:
        return indents.left + indents.firstLine;
    case RulerMarker::Hanging:
    case RulerMarker::Left:
        return indents.left;
    case RulerMarker::Right:
        break;
    }
    // The right marker is measured from the left edge, so its position is the width less the right
    // indent.
    return textWidth - indents.right;
}

ParagraphIndents RulerGeometry::moved(const ParagraphIndents& indents, RulerMarker marker, double position,
                                      double textWidth)
{
    ParagraphIndents result = indents;
    // The last place a line may start: the text needs some width.
    const double lastStart = textWidth - indents.right - kMinTextWidth;
    switch (marker) {
    case RulerMarker::FirstLine: {
        // With textWidth 500 and right 30, lastStart is 450; a drop at 470 starts the first line
        // at 450, and with left 40 firstLine becomes 410.
        const double start = clampTo(position, 0, lastStart);
        result.firstLine = start - indents.left;
        break;
    }
    case RulerMarker::Hanging: {
        // The first line's absolute start is taken before left changes, so it stays put: left 40
        // and firstLine 20 give 60; a drop at 10 gives left 10 and firstLine 50.
        const double firstStart = indents.left + indents.firstLine;
        result.left = clampTo(position, 0, lastStart);
        result.firstLine = firstStart - result.left;
        break;
    }
    case RulerMarker::Left:
        // The first line moves along, so it must fit on both sides too.
        result.left =
            clampTo(position, std::max(0.0, -indents.firstLine), lastStart - std::max(0.0, indents.firstLine));
        break;
    case RulerMarker::Right: {
        // The right edge stays kMinTextWidth past whichever of the left indent or the first line's
        // start lies further right: left 40 and firstLine 20 give 80.
        const double firstEnd = std::max(indents.left, indents.left + indents.firstLine) + kMinTextWidth;
        // When firstEnd lies beyond textWidth the clamp yields firstEnd, and max keeps the right
        // indent at 0 instead of negative.
        result.right = std::max(0.0, textWidth - clampTo(position, firstEnd, textWidth));
        break;
    }
    }
    return result;
}

ParagraphIndents RulerGeometry::indentsOf(const QTextBlockFormat& format, double stepWidth, double fixedLeft)
{
    // The fields go in declaration order: firstLine, left, right.
    return {format.textIndent(), fixedLeft + format.leftMargin() + format.indent() * stepWidth, format.rightMargin()};
}

void RulerGeometry::apply(QTextBlockFormat& format, const ParagraphIndents& indents, double stepWidth, double fixedLeft)
{
    // The part of the left indent that belongs to the paragraph itself; a list's offset is not
    // stored in its format.
    const double own = indents.left - fixedLeft;
    int steps = 0;
    if (stepWidth > 0)
        steps = std::max(0, std::min(format.indent(), int(std::floor(own / stepWidth + 1e-9))));
    format.setIndent(steps);
    // A left indent smaller than fixedLeft gives a negative own; the margin is then held at 0.
    format.setLeftMargin(std::max(0.0, own - steps * stepWidth));
    format.setTextIndent(indents.firstLine);
    format.setRightMargin(indents.right);
}

}  // namespace brevann
