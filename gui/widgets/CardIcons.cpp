/*
 * Draws the numbered card icons: each number picks one of 40 vector pictograms and one of eight
 * colours, and the picture is painted on a 16-unit grid scaled to the requested pixel size. An Ink
 * object holds the colours derived from one base colour together with helpers that outline, fill,
 * cut and highlight shapes, and each draw function builds its picture from those helpers. Rendered
 * images are cached by number and size. cardIcon hands out one QIcon per number whose engine
 * renders lazily at whatever size a view asks for, while cardIconPixmap renders one size directly;
 * numbers outside 0 to 315 give null results.
 */
#include "gui/widgets/CardIcons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <QTransform>

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace brevann {

namespace {

// Cards store icon numbers, so the pictogram list, the palette and the
// numbering below are frozen: append nothing, reorder nothing, and change a
// drawing only to fix a fault everybody would agree is one.
//
// Icon n is pictogram n % 40 in colour n / 40: the list shows all pictograms
// in one colour, then all in the next, so neighbours always differ in shape
// and a colour is easy to find. 40 x 8 = 320; the last four are not used.
constexpr int kIconCount = 316;
// Each pictogram appears once per colour; number % 40 selects it.
constexpr int kPictogramCount = 40;

// Indexed by number / 40; the highest number, 315, gives 7, the last entry.
constexpr std::array<QRgb, 8> kPalette = {
    0xffe2362d,  // red
    0xfff5861f,  // orange
    0xfff8c81b,  // yellow
    0xff3ea83a,  // green
    0xff14a6aa,  // teal
    0xff2d6edc,  // blue
    0xff8a50d0,  // purple
    0xffe65096,  // pink
};

// Drawings use a 16 x 16 grid scaled to the requested size. Filled shapes put
// their edges on whole units and get a one-unit outline just outside them, so
// the 16 pixel icons stay crisp and the 32 pixel ones are an exact double.
constexpr qreal kGrid = 16.0;
// The outline width in grid units, so 1 pixel at 16 pixels and 2 at 32.
constexpr qreal kLine = 1.0;
// Larger pictures are refused rather than allocated.
constexpr int kMaxSize = 512;

// The gradient kinds Ink::brush knows; only Body and Shade follow the icon's colour, the others
// are fixed.
enum class Fill { Body, Shade, Paper, Metal, Light };

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    return ellipse(cx, cy, r, r);
}

// A radius of 0 or less gives a plain rectangle with sharp corners.
QPainterPath rect(qreal x, qreal y, qreal w, qreal h, qreal radius = 0)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    else
        path.addRect(QRectF(x, y, w, h));
    return path;
}

// Closed, for filled shapes; polyline below leaves the path open for strokes.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    return path;
}

// A single two-point stroke, used for lines and for bars along a centre line.
QPainterPath segment(qreal x1, qreal y1, qreal x2, qreal y2)
{
    return polyline({{x1, y1}, {x2, y2}});
}

// What is left of one circle where a second one covers part of it, as two
// arcs (boolean path operations would do, at many times the cost).
QPainterPath crescent(QPointF c1, qreal r1, QPointF c2, qreal r2)
{
    // Worked on the moon: centres (8, 8.4) and (11.6, 5.6), radii 6.4 and 5.2 give d ≈ 4.56 and a
    // ≈ 3.81, so alpha ≈ 53.5°, beta ≈ 81.7° and toC2 ≈ 37.9°. The first arc then runs 253° round
    // the far side of the first circle and the second returns 163° along the covering circle. The
    // acos arguments stay within −1 to 1 only when the circles cross.
    constexpr double degrees = 180 / std::numbers::pi;
    const QPointF towards = c2 - c1;
    const double d = std::hypot(towards.x(), towards.y());
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);  // c1 to the common chord
    const double alpha = std::acos(a / r1) * degrees;
    const double beta = std::acos((d - a) / r2) * degrees;
    // Angles as arcTo counts them: counter-clockwise on the screen.
    const double toC2 = std::atan2(-towards.y(), towards.x()) * degrees;
    QPainterPath path;
    // The first arc starts at one end of the common chord and sweeps the long way round, ending at
    // the other.
    path.arcMoveTo(QRectF(c1.x() - r1, c1.y() - r1, 2 * r1, 2 * r1), toC2 + alpha);
    path.arcTo(QRectF(c1.x() - r1, c1.y() - r1, 2 * r1, 2 * r1), toC2 + alpha, 360 - 2 * alpha);
    // From the second centre the chord ends lie beta either side of the direction back to the
    // first centre; sweeping clockwise closes the outline where it began.
    path.arcTo(QRectF(c2.x() - r2, c2.y() - r2, 2 * r2, 2 * r2), toC2 + 180 + beta, -2 * beta);
    path.closeSubpath();
    return path;
}

// The brushes and outlines of one colour, and the few ways a pictogram is
// put together from them.
class Ink {
public:
    Ink(QPainter& painter, QColor base) : p(painter), base(base)
    {
        // darker(240) divides the brightness by 2.4, so the outline follows the hue of the fill.
        outlineColour = base.darker(240);
        // A weighted brightness from 0 to 255; above 170 the colour is light enough that white
        // marks would vanish, so marks take the outline colour instead.
        const int luma = (299 * base.red() + 587 * base.green() + 114 * base.blue()) / 1000;
        detailColour = luma > 170 ? outlineColour : QColor(255, 255, 255);
    }

    QColor outline() const { return outlineColour; }
    // The colour a little deeper, for parts that go without an outline.
    QColor shade() const { return base.darker(130); }
    // Marks drawn on top of the colour: white, or dark on a light colour.
    QColor detail() const { return detailColour; }

    QBrush brush(Fill fill) const
    {
        // Given in grid units, so under the painter's scale the gradient spans the drawing from
        // top to bottom at any pixel size.
        QLinearGradient g(0, 1, 0, 15);
        switch (fill) {
        case Fill::Body:
            g.setColorAt(0, base.lighter(135));
            g.setColorAt(1, base);
            break;
        case Fill::Shade:
            g.setColorAt(0, base.lighter(105));
            g.setColorAt(1, base.darker(125));
            break;
        case Fill::Paper:
            g.setColorAt(0, QColor(255, 255, 255));
            g.setColorAt(1, QColor(226, 230, 236));
            break;
        case Fill::Metal:
            g.setColorAt(0, QColor(214, 218, 222));
            g.setColorAt(1, QColor(140, 146, 154));
            break;
        case Fill::Light:
            g.setColorAt(0, QColor(255, 252, 220));
            g.setColorAt(1, QColor(255, 226, 130));
            break;
        }
        return QBrush(g);
    }

    // Filled parts that read as one shape: one outline around all of them
    // (drawn twice as wide underneath, the fills cover its inner half).
    void shape(std::initializer_list<QPainterPath> parts, Fill fill = Fill::Body, Qt::PenJoinStyle join = Qt::RoundJoin)
    {
        // The pen is twice the outline width and centred on the edge; the fill then hides its
        // inner half, leaving one unit outside the shape.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(outlineColour, 2 * kLine, Qt::SolidLine, Qt::RoundCap, join));
        for (const QPainterPath& part : parts)
            p.drawPath(part);
        const QBrush b = brush(fill);
        // Every outline is drawn before any fill, so where parts overlap the fills hide the inner
        // outlines and the parts read as one shape.
        for (const QPainterPath& part : parts)
            p.fillPath(part, b);
    }

    // Thick strokes along centre lines (each with its own width), outlined
    // like shapes: all outlines first, so strokes that meet read as one.
    void bars(std::initializer_list<std::pair<QPainterPath, qreal>> strokes, Qt::PenCapStyle cap = Qt::RoundCap,
              Fill fill = Fill::Body)
    {
        p.setBrush(Qt::NoBrush);
        for (const auto& [centre, width] : strokes) {
            // One unit wider on each side than the stroke that is drawn over it.
            p.setPen(QPen(outlineColour, width + 2 * kLine, Qt::SolidLine, cap, Qt::RoundJoin));
            p.drawPath(centre);
        }
        const QBrush b = brush(fill);
        for (const auto& [centre, width] : strokes) {
            // The fill is drawn as a pen with the gradient brush, so it follows the centre line at
            // the given width.
            p.setPen(QPen(b, width, Qt::SolidLine, cap, Qt::RoundJoin));
            p.drawPath(centre);
        }
    }

    void bar(const QPainterPath& centre, qreal width, Qt::PenCapStyle cap = Qt::RoundCap, Fill fill = Fill::Body)
    {
        bars({{centre, width}}, cap, fill);
    }

    // Thin marks without an outline.
    void line(const QPainterPath& path, qreal width, const QColor& colour, Qt::PenCapStyle cap = Qt::RoundCap)
    {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin));
        p.drawPath(path);
    }

    void fill(const QPainterPath& path, const QBrush& brush) { p.fillPath(path, brush); }
    void fill(const QPainterPath& path, Fill fill) { p.fillPath(path, brush(fill)); }

    // A see-through hole with an outlined rim.
    void hole(const QPainterPath& path)
    {
        // The rim is drawn first; clearing the inside then removes the inner half of the rim
        // together with everything under the hole.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(outlineColour, 2 * kLine));
        p.drawPath(path);
        const QPainter::CompositionMode mode = p.compositionMode();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(path, Qt::black);
        // The previous mode is restored so later drawing blends normally.
        p.setCompositionMode(mode);
    }

    // A soft highlight that makes round things look round.
    void gloss(const QRectF& area)
    {
        // A white gradient inside an ellipse, fading from nearly opaque at the top to nearly clear
        // at the bottom.
        QLinearGradient g(area.topLeft(), area.bottomLeft());
        g.setColorAt(0, QColor(255, 255, 255, 190));
        g.setColorAt(1, QColor(255, 255, 255, 20));
        QPainterPath path;
        path.addEllipse(area);
        p.fillPath(path, g);
    }

private:
    // A reference to the caller's painter, so an Ink must not outlive it.
    QPainter& p;
    QColor base;
    QColor outlineColour;
    QColor detailColour;
};

// --- The pictograms, in their frozen order ---------------------------------

void drawDot(Ink& k)
{
    // A circle of radius 6 around the grid centre, with its highlight in the upper left.
    k.shape({circle(8, 8, 6)});
    k.gloss(QRectF(4.6, 3.4, 5, 3.4));
}

void drawSquare(Ink& k)
{
    k.shape({rect(2, 2, 12, 12, 2.2)});
    k.gloss(QRectF(3.5, 3, 9, 3));
}

void drawTriangle(Ink& k)
{
    k.shape({polygon({{8, 1.6}, {14.6, 13.5}, {1.4, 13.5}})});
}

void drawDiamond(Ink& k)
{
    k.shape({polygon({{8, 1.3}, {14.7, 8}, {8, 14.7}, {1.3, 8}})});
}

void drawStar(Ink& k)
{
    QPolygonF points;
    // Ten points alternate between outer radius 7.2 and inner radius 3.0 at 36° steps, starting
    // straight up; the centre lies 0.7 below the grid centre.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 7.2 : 3.0;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points << QPointF(8 + r * std::cos(a), 8.7 + r * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    k.shape({path});
}

void drawHeart(Ink& k)
{
    QPainterPath path;
    path.moveTo(8, 14.2);
    path.cubicTo(5, 11.8, 1.4, 9.2, 1.4, 5.6);
    path.cubicTo(1.4, 3.3, 3.1, 1.8, 4.9, 1.8);
    path.cubicTo(6.3, 1.8, 7.4, 2.7, 8, 4.1);
    path.cubicTo(8.6, 2.7, 9.7, 1.8, 11.1, 1.8);
    path.cubicTo(12.9, 1.8, 14.6, 3.3, 14.6, 5.6);
    path.cubicTo(14.6, 9.2, 11, 11.8, 8, 14.2);
    k.shape({path});
    k.gloss(QRectF(3, 3, 3.2, 2.6));
}

void drawFlag(Ink& k)
{
    QPainterPath cloth;
    cloth.moveTo(4, 2);
    cloth.cubicTo(7, 0.6, 9.5, 3.8, 14, 2.2);
    cloth.lineTo(14, 9.4);
    cloth.cubicTo(9.5, 11, 7, 7.8, 4, 9.2);
    cloth.closeSubpath();
    // The pole is drawn first so the cloth and the knob cover its top.
    k.bar(segment(3, 2.5, 3, 14.8), 1.2, Qt::FlatCap, Fill::Metal);
    k.shape({cloth});
    k.shape({circle(3, 2, 1.3)}, Fill::Metal);
}

void drawBookmark(Ink& k)
{
    // Miter joins keep the corners and the notch at the bottom sharp.
    k.shape({polygon({{4, 1}, {12, 1}, {12, 15}, {8, 11}, {4, 15}})}, Fill::Body, Qt::MiterJoin);
}

void drawCheck(Ink& k)
{
    // One stroke with two segments; the round caps and join come from bar's defaults.
    k.bar(polyline({{3.2, 8.2}, {6.4, 11.4}, {12.8, 4.4}}), 3.2);
}

void drawCross(Ink& k)
{
    // Both diagonals go into one path so a single bar call outlines them as one cross.
    QPainterPath path = segment(4, 4, 12, 12);
    path.addPath(segment(12, 4, 4, 12));
    k.bar(path, 3.2);
}

void drawExclamation(Ink& k)
{
    QPainterPath stroke;
    stroke.moveTo(6.2, 2.6);
    stroke.cubicTo(6.2, 1.2, 9.8, 1.2, 9.8, 2.6);
    stroke.lineTo(8.9, 9.6);
    stroke.cubicTo(8.8, 10.5, 7.2, 10.5, 7.1, 9.6);
    stroke.closeSubpath();
    // Stroke and dot are passed together so they get their outlines before either fill.
    k.shape({stroke, circle(8, 13.2, 1.7)});
}

void drawQuestion(Ink& k)
{
    QPainterPath hook;
    hook.moveTo(4.9, 5.4);
    hook.cubicTo(4.9, 1.6, 11.1, 1.6, 11.1, 5.0);
    hook.cubicTo(11.1, 7.4, 8, 7.4, 8, 9.6);
    k.bar(hook, 2.6);
    k.shape({circle(8, 13.3, 1.6)});
}

void drawPage(Ink& k)
{
    // The page body first, then the folded corner over its top-right cut.
    k.shape({polygon({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}})}, Fill::Body, Qt::MiterJoin);
    k.shape({polygon({{10, 1}, {10, 4}, {13, 4}})}, Fill::Light, Qt::MiterJoin);
    QPainterPath lines;
    // Four text lines, the last ending at 9 instead of 11.
    for (qreal y : {6.5, 8.5, 10.5, 12.5}) {
        lines.moveTo(5, y);
        lines.lineTo(y == 12.5 ? 9 : 11, y);
    }
    k.line(lines, 1, k.detail(), Qt::FlatCap);
}

void drawFolder(Ink& k)
{
    // The back with its tab in the deeper shade, then the front panel over its lower part.
    k.shape({polygon({{1, 2}, {6, 2}, {7.5, 3.5}, {15, 3.5}, {15, 14}, {1, 14}})}, Fill::Shade, Qt::MiterJoin);
    k.shape({rect(1, 6, 14, 8)}, Fill::Body, Qt::MiterJoin);
}

void drawEnvelope(Ink& k)
{
    k.shape({rect(1, 3, 14, 10)}, Fill::Body, Qt::MiterJoin);
    // The flap in the outline colour, then the two lower folds in the detail colour.
    k.line(polyline({{1.5, 3.6}, {8, 9}, {14.5, 3.6}}), 1, k.outline());
    k.line(polyline({{1.8, 12.3}, {6, 8}}), 1, k.detail());
    k.line(polyline({{14.2, 12.3}, {10, 8}}), 1, k.detail());
}

void drawPhone(Ink& k)
{
    QPainterPath arm;
    arm.moveTo(4.2, 3.2);
    arm.cubicTo(1.6, 6.8, 8.6, 13.6, 12.6, 11.6);
    QPainterPath pads = segment(5.6, 1.9, 2.9, 4.7);
    pads.addPath(segment(11.1, 13.2, 14, 10.6));
    // Handle and ear pieces go into one bars call, so their outlines all lie under the fills.
    k.bars({{arm, 2.6}, {pads, 3.4}});
}

void drawHouse(Ink& k)
{
    k.shape({polygon({{8, 1.5}, {14.8, 8}, {13, 8}, {13, 14}, {3, 14}, {3, 8}, {1.2, 8}})});
    // The door in the outline colour and two windows in the detail colour, drawn on top without
    // outlines.
    k.fill(rect(7, 9, 2.4, 5), k.outline());
    k.fill(rect(4.6, 9, 1.6, 1.6), k.detail());
    k.fill(rect(10.2, 9, 1.6, 1.6), k.detail());
}

void drawPerson(Ink& k)
{
    QPainterPath body;
    body.moveTo(2.5, 14.5);
    body.lineTo(2.5, 12.6);
    body.cubicTo(2.5, 10, 4.8, 8.8, 8, 8.8);
    body.cubicTo(11.2, 8.8, 13.5, 10, 13.5, 12.6);
    body.lineTo(13.5, 14.5);
    body.closeSubpath();
    k.shape({body});
    // The head after the body, so its outline lies over the shoulders.
    k.shape({circle(8, 4.8, 3.2)});
}

void drawClock(Ink& k)
{
    k.shape({circle(8, 8, 7)});
    // A paper face inside the coloured rim, then the hands in the outline colour.
    k.shape({circle(8, 8, 4.4)}, Fill::Paper);
    k.line(polyline({{8, 4.9}, {8, 8}, {10.4, 9.4}}), 1.2, k.outline());
}

void drawCalendar(Ink& k)
{
    k.shape({rect(2, 3, 12, 12, 1)}, Fill::Paper);
    // The top strip is filled over the paper without a new outline; the line below marks its lower
    // edge.
    k.fill(rect(2, 3, 12, 3.5), k.brush(Fill::Body));
    k.line(segment(2, 6.5, 14, 6.5), 1, k.outline(), Qt::FlatCap);
    // Three columns by two rows of day squares.
    for (qreal x : {4.0, 7.0, 10.0})
        for (qreal y : {8.5, 11.5})
            k.fill(rect(x, y, 2, 2), k.brush(Fill::Body));
    QPainterPath rings = segment(5, 1.8, 5, 4.4);
    rings.addPath(segment(11, 1.8, 11, 4.4));
    // The rings come last so they stand over the top edge of the calendar.
    k.bar(rings, 1.3, Qt::RoundCap, Fill::Metal);
}

void drawKey(Ink& k)
{
    // Bow, shaft and two teeth are one outlined shape.
    k.shape({circle(4.8, 8, 3.8), rect(8, 7, 7, 2.2), rect(11.5, 9, 1.4, 2.4), rect(13.6, 9, 1.4, 3.2)}, Fill::Body,
            Qt::MiterJoin);
    // The hole lies inside the bow, so clearing it shows the background through the key.
    k.hole(circle(4, 8, 1.3));
}

void drawLock(Ink& k)
{
    QPainterPath shackle;
    shackle.moveTo(5, 8);
    shackle.lineTo(5, 5.4);
    // The arc starts at the left (180°) and sweeps 180° clockwise over the top to the right side.
    shackle.arcTo(QRectF(5, 2.4, 6, 6), 180, -180);
    shackle.lineTo(11, 8);
    k.bar(shackle, 1.8, Qt::FlatCap, Fill::Metal);
    k.shape({rect(2.5, 7.5, 11, 7.5, 1.2)}, Fill::Body);
    k.fill(circle(8, 10.4, 1.3), k.outline());
    k.fill(polygon({{7.5, 10.6}, {8.5, 10.6}, {8.8, 13}, {7.2, 13}}), k.outline());
}

void drawBell(Ink& k)
{
    // The clapper goes first so the bell's fill covers its upper part.
    k.shape({circle(8, 13.2, 1.7)});
    QPainterPath bell;
    bell.moveTo(8, 2.2);
    bell.cubicTo(11.4, 2.2, 12, 5.2, 12, 8);
    bell.cubicTo(12, 10.2, 13, 11.2, 14.2, 12);
    bell.lineTo(1.8, 12);
    bell.cubicTo(3, 11.2, 4, 10.2, 4, 8);
    bell.cubicTo(4, 5.2, 4.6, 2.2, 8, 2.2);
    k.shape({bell, circle(8, 1.9, 1)});
    k.gloss(QRectF(5.4, 3.6, 2, 5));
}

void drawBulb(Ink& k)
{
    k.shape({rect(5.8, 11, 4.4, 3.2, 0.6)}, Fill::Metal);
    // The glass and its neck form one shape over the metal base.
    k.shape({circle(8, 6.2, 5), polygon({{5.3, 9.5}, {10.7, 9.5}, {10.1, 11.6}, {5.9, 11.6}})});
    k.line(segment(6.2, 12.6, 9.8, 12.6), 0.8, k.outline(), Qt::FlatCap);
    k.fill(rect(7, 14.2, 2, 1), k.outline());
    k.gloss(QRectF(4.6, 3, 3, 3.6));
}

void drawMusic(Ink& k)
{
    QTransform tilt;
    tilt.rotate(-22);
    // The note head is tilted about the origin once and then moved to each of the two stems.
    QPainterPath head = tilt.map(ellipse(0, 0, 2.3, 1.6));
    k.shape({head.translated(4.6, 12.6), head.translated(11.4, 11.2), rect(6.2, 4, 1.6, 8.6), rect(13, 2.6, 1.6, 8.6),
             polygon({{6.2, 3.8}, {14.6, 1.4}, {14.6, 4.2}, {6.2, 6.6}})},
            Fill::Body, Qt::MiterJoin);
}

void drawCamera(Ink& k)
{
    k.shape({rect(1, 5, 14, 9, 1.5), rect(5, 3, 5, 3, 0.8)});
    k.shape({circle(8, 9.4, 3.2)}, Fill::Paper);
    // A lens inside a paper ring, then the small mark in the detail colour.
    k.fill(circle(8, 9.4, 1.7), k.brush(Fill::Shade));
    k.fill(rect(12, 6.4, 1.8, 1.2), k.detail());
}

void drawCart(Ink& k)
{
    // The handle and frame go first as a thin bar, so the basket covers their upper part.
    k.bar(polyline({{1, 2}, {3, 2}, {5, 11.6}, {13.4, 11.6}}), 1, Qt::RoundCap, Fill::Shade);
    k.shape({polygon({{3.6, 4}, {15, 4}, {13.4, 9.4}, {4.7, 9.4}})}, Fill::Body, Qt::MiterJoin);
    QPainterPath slats = segment(7.4, 4.6, 7.9, 8.8);
    slats.addPath(segment(11, 4.6, 10.7, 8.8));
    k.line(slats, 1, k.detail(), Qt::FlatCap);
    k.shape({circle(6, 13.8, 1.3), circle(12.2, 13.8, 1.3)}, Fill::Shade);
}

void drawGift(Ink& k)
{
    QPainterPath loops;
    loops.addEllipse(QPointF(5.7, 3), 2.4, 1.6);
    loops.addEllipse(QPointF(10.3, 3), 2.4, 1.6);
    k.shape({loops});
    k.shape({rect(2, 7, 12, 8)}, Fill::Shade, Qt::MiterJoin);
    k.shape({rect(1, 4.5, 14, 3)}, Fill::Body, Qt::MiterJoin);
    // The ribbon is filled over box and lid in the detail colour.
    k.fill(rect(7, 4.5, 2, 10.5), k.detail());
}

void drawLeaf(Ink& k)
{
    QPainterPath leaf;
    leaf.moveTo(3, 13);
    leaf.cubicTo(1.6, 6.5, 6, 1.6, 14.4, 1.6);
    leaf.cubicTo(14.4, 10, 9.5, 14.4, 3, 13);
    leaf.closeSubpath();
    // The stem goes first so the leaf covers its top.
    k.line(segment(3.6, 12.4, 1.2, 14.8), 1.4, k.outline());
    k.shape({leaf});
    k.line(polyline({{3.6, 12.4}, {8, 8}, {11.8, 4.2}}), 1, k.detail());
    k.line(polyline({{8, 8}, {8, 5}}), 0.8, k.detail());
    k.line(polyline({{8, 8}, {11, 8}}), 0.8, k.detail());
}

void drawSun(Ink& k)
{
    // Rays without an outline: outlined, eight of them run into one blot.
    QPainterPath rays;
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        // Each ray runs from radius 5.5 to 6.9 at 45° steps, leaving a gap around the disc of
        // radius 3.6.
        rays.moveTo(8 + 5.5 * std::cos(a), 8 + 5.5 * std::sin(a));
        rays.lineTo(8 + 6.9 * std::cos(a), 8 + 6.9 * std::sin(a));
    }
    k.line(rays, 1.7, k.shade());
    k.shape({circle(8, 8, 3.6)});
    k.gloss(QRectF(6, 5, 3, 2.2));
}

void drawMoon(Ink& k)
{
    // The second circle lies up and to the right, so the crescent opens that way.
    k.shape({crescent(QPointF(8, 8.4), 6.4, QPointF(11.6, 5.6), 5.2)});
}

void drawCloud(Ink& k)
{
    k.shape({circle(4.6, 10, 3), circle(8.6, 7.6, 4.4), circle(12.2, 10.6, 2.4), rect(4.6, 10, 7.6, 3)});
    k.gloss(QRectF(6.6, 4.2, 4, 2.6));
}

void drawDrop(Ink& k)
{
    QPainterPath drop;
    drop.moveTo(8, 1.2);
    drop.cubicTo(10, 4.4, 13, 7, 13, 10);
    drop.cubicTo(13, 12.8, 10.8, 15, 8, 15);
    drop.cubicTo(5.2, 15, 3, 12.8, 3, 10);
    drop.cubicTo(3, 7, 6, 4.4, 8, 1.2);
    k.shape({drop});
    // A half-transparent white streak instead of a gloss ellipse, following the curve of the drop.
    k.line(polyline({{5.3, 9.6}, {5.3, 11}, {6.4, 12.6}}), 1.2, QColor(255, 255, 255, 200));
}

void drawFire(Ink& k)
{
    QPainterPath flame;
    flame.moveTo(8, 15);
    flame.cubicTo(4.7, 15, 2.6, 12.6, 2.9, 9.8);
    flame.cubicTo(3.2, 7, 6, 5.6, 6.8, 1.2);
    flame.cubicTo(9, 3.2, 9.6, 5.6, 9.2, 7.4);
    flame.cubicTo(10.1, 6.8, 10.6, 5.9, 10.8, 4.8);
    flame.cubicTo(12.6, 6.8, 13.3, 8.8, 13.1, 10.2);
    flame.cubicTo(12.9, 13, 10.8, 15, 8, 15);
    k.shape({flame});
    QPainterPath core;
    core.moveTo(8, 14.2);
    core.cubicTo(6.2, 14.2, 5.4, 12.8, 5.8, 11.4);
    core.cubicTo(6.2, 10.1, 7.4, 9.6, 7.8, 8.2);
    core.cubicTo(9.5, 9.4, 10.5, 10.9, 10.3, 12.1);
    core.cubicTo(10.1, 13.3, 9.2, 14.2, 8, 14.2);
    // The core is filled without an outline, inside the flame's shape.
    k.fill(core, Fill::Light);
}

void drawBolt(Ink& k)
{
    // A single seven-point polygon with the zigzag.
    k.shape({polygon({{9.6, 1}, {3.4, 9.2}, {7.4, 9.2}, {5.8, 15}, {12.6, 6.4}, {8.6, 6.4}, {11, 1}})});
}

void drawPin(Ink& k)
{
    QPainterPath pin;
    pin.moveTo(8, 15);
    pin.cubicTo(7, 12.3, 3, 10, 3, 6.2);
    pin.cubicTo(3, 3.3, 5.3, 1, 8, 1);
    pin.cubicTo(10.7, 1, 13, 3.3, 13, 6.2);
    pin.cubicTo(13, 10, 9, 12.3, 8, 15);
    k.shape({pin});
    // A paper dot in the head of the pin.
    k.shape({circle(8, 6, 2)}, Fill::Paper);
}

void drawTag(Ink& k)
{
    k.shape({polygon({{1.6, 1.6}, {8, 1.6}, {14.6, 8.2}, {8.2, 14.6}, {1.6, 8}})});
    k.hole(circle(5, 5, 1.3));
}

void drawBook(Ink& k)
{
    // The page edges go first so the cover hides their top.
    k.shape({rect(4, 12, 9.5, 3)}, Fill::Paper, Qt::MiterJoin);
    k.line(segment(5, 13.5, 13.5, 13.5), 0.6, QColor(150, 156, 164), Qt::FlatCap);
    k.shape({rect(2.5, 1, 11, 12, 1)});
    k.fill(rect(4, 1, 1, 12), k.brush(Fill::Shade));
    k.fill(rect(6.8, 3.6, 4.6, 2), k.detail());
}

void drawPencil(Ink& k)
{
    // Drawn lying along the x axis around the origin, then tilted.
    QTransform t;
    // Mapping applies the rotation before the translation: the tip at (−9, 0) lands near (1.6,
    // 14.4) at the bottom left and the eraser end near (14.2, 1.8) at the top right.
    t.translate(8, 8);
    t.rotate(-45);
    const qreal h = 1.9;
    k.shape({t.map(polygon({{-9, 0}, {-5.4, -h}, {-5.4, h}}))}, Fill::Light);
    k.fill(t.map(polygon({{-9, 0}, {-7.6, -0.75}, {-7.6, 0.75}})), k.outline());
    k.shape({t.map(rect(-5.4, -h, 10.4, 2 * h))}, Fill::Body, Qt::MiterJoin);
    k.line(t.map(segment(-5.4, 0, 5, 0)), 0.7, k.detail(), Qt::FlatCap);
    k.shape({t.map(rect(5, -h, 1.6, 2 * h))}, Fill::Metal, Qt::MiterJoin);
    k.shape({t.map(rect(6.6, -h, 2.2, 2 * h, 0.6))}, Fill::Paper);
}

void drawPlus(Ink& k)
{
    // Two overlapping bars passed together become one outlined plus.
    k.shape({rect(6, 2, 4, 12, 0.8), rect(2, 6, 12, 4, 0.8)});
}

using Pictogram = void (*)(Ink&);
// Icon n uses entry n % 40, so the order of this table is part of the numbering.
constexpr std::array<Pictogram, kPictogramCount> kPictograms = {
    drawDot,   drawSquare, drawTriangle,    drawDiamond,  drawStar, drawHeart,  drawFlag,     drawBookmark,
    drawCheck, drawCross,  drawExclamation, drawQuestion, drawPage, drawFolder, drawEnvelope, drawPhone,
    drawHouse, drawPerson, drawClock,       drawCalendar, drawKey,  drawLock,   drawBell,     drawBulb,
    drawMusic, drawCamera, drawCart,        drawGift,     drawLeaf, drawSun,    drawMoon,     drawCloud,
    drawDrop,  drawFire,   drawBolt,        drawPin,      drawTag,  drawBook,   drawPencil,   drawPlus,
};

// Callers pass a number in range and a size of at least 1; the painter is scaled so one grid unit
// is size / 16 pixels.
QImage renderIcon(int number, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kGrid, size / kGrid);
    // Example: number 85 uses colour 85 / 40 = 2 and pictogram 85 % 40 = 5, the heart.
    Ink ink(painter, QColor::fromRgb(kPalette[number / kPictogramCount]));
    kPictograms[number % kPictogramCount](ink);
    painter.end();
    return image;
}

// Rendered pictures by (number, size), kept for the life of the program:
// a few hundred small images.
QHash<quint64, QImage>& images()
{
    // Entries are never removed, so a reference returned by image stays valid.
    static QHash<quint64, QImage> cache;
    return cache;
}

const QImage& image(int number, int size)
{
    QHash<quint64, QImage>& cache = images();
    // Size in the upper 32 bits and number in the lower, e.g. size 16 and number 5 give 16 × 2³² +
    // 5.
    const quint64 key = (quint64(size) << 32) | quint32(number);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, renderIcon(number, size));
    return *it;
}

// Draws a card icon at whatever size it is asked for, when it is asked: a
// list of all icons on a normal screen never pays for the large pictures.
class CardIconEngine : public QIconEngine {
public:
    explicit CardIconEngine(int number) : number(number) { }

    // Renders at device pixels and draws at logical size: a 16 × 16 rect on a ratio-2 device asks
    // for a 32 pixel picture and shows it 16 units wide, centred in rect.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const int side = qRound(qMin(rect.width(), rect.height()) * ratio);
        const QPixmap picture = pixmap(QSize(side, side), mode, state);
        if (picture.isNull())
            return;
        const QSize shown = QSize(side, side) / ratio;
        painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, shown, rect), picture);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The smaller side sets the square, capped at kMaxSize; an empty size gives a null pixmap.
        const int side = qMin(qMin(size.width(), size.height()), kMaxSize);
        if (side < 1)
            return QPixmap();
        QPixmap picture = QPixmap::fromImage(image(number, side));
        // Disabled and selected looks are the style's business, as for any icon.
        if (mode != QIcon::Normal) {
            // Only a widget application has a style to make the disabled or selected look;
            // otherwise the plain picture is returned.
            if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option;
                option.palette = QApplication::palette();
                picture = app->style()->generatedIconPixmap(mode, picture, &option);
            }
        }
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Mirrors pixmap's clamp, so the size reported is the size delivered.
        const int side = qMin(qMin(size.width(), size.height()), kMaxSize);
        return QSize(side, side);
    }

    // The sizes the grid suits best; any other size is still drawn on request.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(16, 16), QSize(32, 32)}; }

    bool isNull() override { return false; }
    // The copy only needs the number, since pictures come from the shared cache.
    QIconEngine* clone() const override { return new CardIconEngine(number); }
    QString key() const override { return QStringLiteral("brevann-card-icon"); }

private:
    int number;
};

// Numbers 316 to 319 would also map to a pictogram and colour, but are refused here.
bool inRange(int number)
{
    return number >= 0 && number < kIconCount;
}

}  // namespace

int cardIconCount()
{
    return kIconCount;
}

QIcon cardIcon(int number)
{
    if (!inRange(number))
        return QIcon();
    // One icon object per number, so views can cache by its key.
    static std::vector<QIcon> icons(kIconCount);
    QIcon& icon = icons[number];
    if (icon.isNull())
        icon = QIcon(new CardIconEngine(number));
    return icon;
}

QPixmap cardIconPixmap(int number, int size)
{
    // The size must be from 1 to kMaxSize; unlike the icon engine, nothing is clamped here.
    if (!inRange(number) || size < 1 || size > kMaxSize)
        return QPixmap();
    return QPixmap::fromImage(image(number, size));
}

}  // namespace brevann
