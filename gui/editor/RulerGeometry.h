#pragma once

#include <QtGlobal>

class QTextBlockFormat;

namespace brevann {

// The measuring units of the ruler, numbered as the settings store them.
enum class RulerUnit { Inches = 0, Centimetres = 1, Millimetres = 2, Picas = 3, Pixels = 4, Points = 5 };

// The handles of the ruler: the first line's start, the hanging indent (the
// left indent of the other lines, the first line staying where it is), the
// left indent that carries the first line along, and the right indent.
enum class RulerMarker { FirstLine, Hanging, Left, Right };

// A paragraph's indents in pixels: left and right from the text area's
// edges, the first line relative to the left indent (negative for a
// hanging paragraph).
struct ParagraphIndents {
    double firstLine = 0;
    double left = 0;
    double right = 0;

    bool operator==(const ParagraphIndents&) const = default;
};

// The arithmetic behind the ruler, kept apart from the widget so that it can
// be checked without a window. Indents are pixels as the editor lays them
// out (a paragraph's margins do not grow with the zoom); dpi is the pixels
// per inch of the scale.
class RulerGeometry {
public:
    // The smallest gap kept between the left-side markers and the right one.
    static constexpr double kMinTextWidth = 20;

    // Document pixels in one unit; an unknown unit counts as centimetres.
    static double pixelsPerUnit(int unit, double dpi);
    static double toPixels(double value, int unit, double dpi) { return value * pixelsPerUnit(unit, dpi); }
    static double toUnits(double pixels, int unit, double dpi) { return pixels / pixelsPerUnit(unit, dpi); }

    // How the scale is drawn: a number every labelEvery units, and that
    // stretch cut into subdivisions small ticks.
    struct Ticks {
        double labelEvery = 1;
        int subdivisions = 1;
    };
    static Ticks ticks(int unit);
    // The nearest small tick: a dragged marker lands on the scale.
    static double snap(double pixels, int unit, double dpi);

    // Where a marker stands, in document pixels from the text area's left.
    static double markerPosition(const ParagraphIndents& indents, RulerMarker marker, double textWidth);
    // The indents after marker was dropped at position. The text keeps at
    // least kMinTextWidth between its left and right indents, no indent
    // goes outside the text area, and the first line never starts left of it.
    static ParagraphIndents moved(const ParagraphIndents& indents, RulerMarker marker, double position,
                                  double textWidth);

    // A block's indents. The steps of the indent commands count into the
    // left indent at stepWidth each; fixedLeft is what a list adds to it.
    static ParagraphIndents indentsOf(const QTextBlockFormat& format, double stepWidth, double fixedLeft = 0);
    // Sets format's indents; indent steps stay while they fit into the left
    // indent, the rest is the left margin.
    static void apply(QTextBlockFormat& format, const ParagraphIndents& indents, double stepWidth,
                      double fixedLeft = 0);
};

}  // namespace brevann
