#pragma once

#include <QWidget>
#include <optional>

#include "gui/editor/RulerGeometry.h"

namespace brevann {

class CardEditor;

// The ruler above the card editor: a scale in the chosen units over the
// text area, and the indent markers of the paragraph at the caret. It
// follows the caret, the zoom and horizontal scrolling; dropping a marker
// changes the indents of the selected paragraphs as one undo step. The
// window disables it while the card may not change.
class Ruler : public QWidget {
    Q_OBJECT
    // The measuring units kept with the window's state: the scale is drawn
    // in the display units; the program's units are only kept.
    Q_PROPERTY(int unitsDisplay READ unitsDisplay WRITE setUnitsDisplay)
    Q_PROPERTY(int unitsProgram READ unitsProgram WRITE setUnitsProgram)

public:
    explicit Ruler(CardEditor& editor, QWidget* parent = nullptr);

    int unitsDisplay() const { return m_unitsDisplay; }
    void setUnitsDisplay(int unit);
    int unitsProgram() const { return m_unitsProgram; }
    void setUnitsProgram(int unit) { m_unitsProgram = unit; }

    // The indents the markers show: the caret paragraph's, in pixels.
    ParagraphIndents indents() const;
    // The width of the text area the caret is in (the page, or a table
    // cell), in pixels.
    double textWidth() const;
    // A marker's x in this widget's coordinates.
    int markerX(RulerMarker marker) const;
    // Drops marker at x (this widget's coordinates), snapped to the scale,
    // onto the selected paragraphs. False when the card refused the change.
    bool dropMarker(RulerMarker marker, int x);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the caret paragraph stands, as the editor laid it out: a
    // paragraph's margins keep their size at any zoom, while the page
    // margin and the indent steps grow with it.
    struct Place {
        double textLeft = 0;  // x in this widget of the text area's left edge
        double textWidth = 0;
        double stepWidth = 0;  // one indent step at this zoom
        double fixedLeft = 0;  // what a list adds to the left indent
        ParagraphIndents indents;
    };
    Place place() const;
    // The scale's pixels per inch: the editor's at 100%.
    double dpi() const;
    // The marker under a point, if any.
    std::optional<RulerMarker> markerAt(const QPoint& point) const;
    // The position x stands for, from the text area's left, on the scale.
    double positionAt(const Place& at, int x) const;

    CardEditor& m_editor;
    int m_unitsDisplay = 1;
    int m_unitsProgram = 1;
    std::optional<RulerMarker> m_dragged;
    // While a marker is dragged: the indents it would give.
    std::optional<ParagraphIndents> m_preview;
};

}  // namespace brevann
