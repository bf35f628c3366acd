/*
 * Draws a ruler for the caret's paragraph above the card editor and lets the user drag its indent
 * markers. place() measures afresh each time where the text area starts in ruler coordinates, the
 * indent step width, the fixed left offset and the text width. RulerGeometry turns a block format
 * into indents and back. A press picks the nearest marker, and moves update a preview without
 * touching the document. The release writes the new indents to every selected paragraph through
 * CardEditor::edit, which refuses on a locked card. Caret, selection, scroll, zoom, content and
 * layout changes and viewport resizes or moves each trigger a repaint.
 */
#include "gui/editor/Ruler.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

#include "gui/editor/CardEditor.h"
#include "gui/editor/EditorTools.h"
#include "gui/editor/TextFormatting.h"

namespace brevann {

namespace {

constexpr int kMarkerHalf = 5;  // half the width of a marker
constexpr int kMarkerHeight = 6;
constexpr int kGrab = 6;  // how near a press must be to take a marker

// On equal distance markerAt keeps the earlier marker, so this order breaks ties.
const RulerMarker kMarkers[] = {RulerMarker::FirstLine, RulerMarker::Hanging, RulerMarker::Left, RulerMarker::Right};

}  // namespace

Ruler::Ruler(CardEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName("RVRuler");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    // Every signal only schedules a repaint; paintEvent measures the geometry again, so no state
    // is kept in step here.
    const auto refresh = [this] { update(); };
    connect(&editor, &QTextEdit::cursorPositionChanged, this, refresh);
    connect(&editor, &QTextEdit::selectionChanged, this, refresh);
    connect(editor.horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    connect(&editor.tools(), &EditorTools::zoomChanged, this, refresh);
    connect(editor.document(), &QTextDocument::contentsChanged, this, refresh);
    connect(editor.document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, refresh);
    // Resizing or moving the viewport shifts where the text starts without any document signal.
    editor.viewport()->installEventFilter(this);
}

void Ruler::setUnitsDisplay(int unit)
{
    m_unitsDisplay = unit;
    update();
}

QSize Ruler::sizeHint() const
{
    // One line of labels between the top and bottom marker rows, plus 4 pixels.
    return {100, fontMetrics().height() + 2 * kMarkerHeight + 4};
}

double Ruler::dpi() const
{
    // The scale and snapping use the zoom control's base ppi, not the zoomed one.
    return m_editor.tools().zoom().basePpi();
}

Ruler::Place Ruler::place() const
{
    const QTextDocument* doc = m_editor.document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const ZoomControl& zoom = m_editor.tools().zoom();
    // The ratio of zoomed to base ppi, e.g. 144 / 96 = 1.5, scales the indent step and the
    // document margin to screen pixels.
    const double scale = double(zoom.ppi()) / double(zoom.basePpi());
    const QTextBlock block = m_editor.textCursor().block();
    const QTextBlockFormat format = block.blockFormat();

    Place p;
    // The block's box starts at the left edge of the frame or table cell
    // that holds it; the page margin is already in it.
    const QPoint viewport = m_editor.viewport()->mapTo(window(), QPoint(0, 0));
    // The viewport's offset in the window minus the ruler's, minus the horizontal scroll, so the
    // scale moves with the text when scrolling.
    const double origin = viewport.x() - mapTo(window(), QPoint(0, 0)).x() - m_editor.horizontalScrollBar()->value();
    p.textLeft = origin + layout->blockBoundingRect(block).x();
    p.stepWidth = doc->indentWidth() * scale;
    // The fallback width is the document width minus both margins. It stays when the block has no
    // lines or the editor does not wrap.
    p.textWidth = std::max(0.0, layout->documentSize().width() - 2 * doc->documentMargin() * scale);
    const QTextLayout* lines = block.layout();
    if (lines && lines->lineCount() > 0) {
        // The first line starts after the margins, the steps, a list's own
        // indent and the first-line indent, and ends at the right margin.
        const QTextLine first = lines->lineAt(0);
        // What this block's format adds to the first line, e.g. margin 20 + 2 steps of 40 +
        // first-line indent 10 = 110 px.
        const double own = format.leftMargin() + format.indent() * p.stepWidth + format.textIndent();
        // The rest of the first line's x is what the format does not set, e.g. a line at 130 with
        // own 110 leaves 20; clamped at zero.
        p.fixedLeft = std::max(0.0, first.x() - own);
        // With wrapping, the text width reaches to where the first line ends plus the right
        // margin.
        if (m_editor.lineWrapMode() != QTextEdit::NoWrap)
            p.textWidth = first.x() + first.width() + format.rightMargin();
    }
    p.indents = RulerGeometry::indentsOf(format, p.stepWidth, p.fixedLeft);
    return p;
}

ParagraphIndents Ruler::indents() const
{
    return place().indents;
}

double Ruler::textWidth() const
{
    return place().textWidth;
}

int Ruler::markerX(RulerMarker marker) const
{
    const Place p = place();
    // While dragging, the preview indents are drawn instead of the paragraph's stored ones.
    const ParagraphIndents shown = m_preview.value_or(p.indents);
    return int(std::lround(p.textLeft + RulerGeometry::markerPosition(shown, marker, p.textWidth)));
}

double Ruler::positionAt(const Place& at, int x) const
{
    // x is made relative to the text area's left edge and snapped to the display unit.
    return RulerGeometry::snap(x - at.textLeft, m_unitsDisplay, dpi());
}

bool Ruler::dropMarker(RulerMarker marker, int x)
{
    const Place p = place();
    // The new indents are worked out from the caret paragraph alone.
    const ParagraphIndents wanted = RulerGeometry::moved(p.indents, marker, positionAt(p, x), p.textWidth);
    // Every selected paragraph takes the caret paragraph's indents.
    const bool done = m_editor.edit([&](QTextCursor& cursor) {
        TextFormatting::changeParagraphs(
            cursor, [&](QTextBlockFormat& f) { RulerGeometry::apply(f, wanted, p.stepWidth, p.fixedLeft); });
    });
    // Repainted even when edit refused, so the marker goes back from the dropped spot to the
    // stored indents.
    update();
    return done;
}

std::optional<RulerMarker> Ruler::markerAt(const QPoint& point) const
{
    // The left-side markers stand on one x; their heights tell them apart.
    const int middle = height() / 2;
    std::optional<RulerMarker> best;
    // Only a marker within kGrab pixels can be taken.
    int bestDistance = kGrab + 1;
    for (RulerMarker m : kMarkers) {
        const bool top = m == RulerMarker::FirstLine;
        if (m != RulerMarker::Right) {
            // FirstLine takes presses only in the upper half and the left-side others only in the
            // lower half; Right takes any height.
            if (top != (point.y() < middle))
                continue;
            // The lowest band is the square that moves both left markers.
            const bool square = point.y() >= height() - kMarkerHeight + 1;
            // In the lower half, the bottom band picks Left and the rows above it pick Hanging,
            // e.g. with height 30 the band starts at y 25.
            if (!top && square != (m == RulerMarker::Left))
                continue;
        }
        const int distance = std::abs(point.x() - markerX(m));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = m;
        }
    }
    return best;
}

void Ruler::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press away from every marker leaves m_dragged empty, so later moves only set the cursor.
    m_dragged = markerAt(event->position().toPoint());
    if (!m_dragged)
        return;
    const Place p = place();
    // The preview shows the marker at the pressed spot at once, before any move.
    m_preview =
        RulerGeometry::moved(p.indents, *m_dragged, positionAt(p, event->position().toPoint().x()), p.textWidth);
    update();
}

void Ruler::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragged) {
        // Without a drag, moves only change the cursor to show where a marker can be taken.
        setCursor(markerAt(event->position().toPoint()) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    const Place p = place();
    m_preview =
        RulerGeometry::moved(p.indents, *m_dragged, positionAt(p, event->position().toPoint().x()), p.textWidth);
    update();
}

void Ruler::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragged || event->button() != Qt::LeftButton)
        return;
    const RulerMarker marker = *m_dragged;
    // Drag and preview are cleared before the drop, so the repaint in dropMarker shows the stored
    // indents.
    m_dragged.reset();
    m_preview.reset();
    dropMarker(marker, event->position().toPoint().x());
}

bool Ruler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor.viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        update();
    // Never consumed: the editor still handles its own resize and move.
    return QWidget::eventFilter(watched, event);
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const Place at = place();
    const double left = at.textLeft;
    const double width = at.textWidth;
    // The band spans the text width and leaves marker rows above and below.
    const QRectF band(left, kMarkerHeight, width, height() - 2 * kMarkerHeight);
    p.fillRect(band, isEnabled() ? pal.color(QPalette::Base) : pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(band.adjusted(0, 0, -1, -1));

    // The scale: numbers and ticks from the text area's left edge.
    const RulerGeometry::Ticks ticks = RulerGeometry::ticks(m_unitsDisplay);
    const double unitPx = RulerGeometry::pixelsPerUnit(m_unitsDisplay, dpi());
    // Pixels between ticks, e.g. 96 px per unit, a label every 1 unit and 8 subdivisions give a
    // tick every 12 px.
    const double step = unitPx * ticks.labelEvery / ticks.subdivisions;
    const QColor ink = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    p.setPen(ink);
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    p.setFont(small);
    // Below 2 px the ticks would run together, so the scale is left blank.
    if (step >= 2) {
        const int count = int(width / step);
        const double mid = band.center().y();
        for (int i = 1; i <= count; ++i) {
            const double x = left + i * step;
            if (i % ticks.subdivisions == 0) {
                // Every subdivisions-th tick becomes a label counting units, e.g. i = 16 with 8
                // subdivisions and labelEvery 1 shows "2".
                const QString label = QString::number(i / ticks.subdivisions * ticks.labelEvery);
                const QRectF box(x - 20, band.top(), 40, band.height());
                p.drawText(box, Qt::AlignCenter, label);
            } else {
                // With an even number of subdivisions, the half-way tick is longer: 3 against 1.5
                // px on each side.
                const double tick = (ticks.subdivisions % 2 == 0 && i % (ticks.subdivisions / 2) == 0) ? 3 : 1.5;
                p.drawLine(QPointF(x, mid - tick), QPointF(x, mid + tick));
            }
        }
    }

    // Tab stops of the caret paragraph.
    const double textLeft = left;
    for (const QTextOption::Tab& tab : m_editor.textCursor().blockFormat().tabPositions()) {
        // Tab positions count from the text area's left edge and are drawn as an L at the band's
        // bottom.
        const double x = textLeft + tab.position;
        p.drawLine(QPointF(x, band.bottom() - 4), QPointF(x, band.bottom()));
        p.drawLine(QPointF(x, band.bottom()), QPointF(x + 4, band.bottom()));
    }

    // The markers: first line on top pointing down, hanging and right at the
    // bottom pointing up, the square below the hanging one moves both.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ink);
    p.setBrush(isEnabled() ? pal.color(QPalette::Button) : pal.color(QPalette::Window));
    const auto triangle = [&](int x, bool down) {
        QPainterPath path;
        // Downward triangles hang from the top edge with the tip 3 px into the band. Upward ones
        // stand on the square row with the tip 3 px above it.
        const double tip = down ? kMarkerHeight + 3 : height() - kMarkerHeight - 3;
        const double base = down ? 0 : height() - kMarkerHeight;
        path.moveTo(x, tip);
        path.lineTo(x - kMarkerHalf, base);
        path.lineTo(x + kMarkerHalf, base);
        path.closeSubpath();
        p.drawPath(path);
    };
    triangle(markerX(RulerMarker::FirstLine), true);
    const int hanging = markerX(RulerMarker::Hanging);
    triangle(hanging, false);
    // The square under the hanging marker is the Left handle, found by markerAt in the same bottom
    // band.
    p.drawRect(QRectF(hanging - kMarkerHalf, height() - kMarkerHeight, 2 * kMarkerHalf, kMarkerHeight - 1));
    triangle(markerX(RulerMarker::Right), false);

    // While dragging, a line shows where the text will start or end.
    if (m_dragged) {
        p.setPen(QPen(ink, 1, Qt::DotLine));
        // markerX draws from the preview during a drag, so the dotted line follows the pointer.
        const int x = markerX(*m_dragged);
        p.drawLine(x, 0, x, height());
    }
}

}  // namespace brevann
