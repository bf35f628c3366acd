/*
 * Keeps a panel's docking value, background colour and preferred size; docking and size changes
 * emit signals, while the colour goes into the palette at once.
 */
#include "gui/widgets/Panel.h"

#include <QApplication>

#include "document/ColorConvert.h"

namespace brevann {

Panel::Panel(QWidget* parent) : QFrame(parent), color_(kNoColor)
{
}

void Panel::setAlign(int align)
{
    // Values out of range and unchanged values emit nothing.
    if (align < None || align > Custom || align == align_)
        return;
    align_ = align;
    emit alignChanged(align_);
}

void Panel::setColor(int color)
{
    color_ = color;
    const QColor c = colorFromWindows(color, QPalette::Window);
    QPalette p = palette();
    // Without a colour of its own the panel shows its parent's background.
    const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    // An invalid colour counts as none.
    p.setColor(QPalette::Window, c.isValid() ? c : inherited.color(QPalette::Window));
    setPalette(p);
    // The panel fills its background only with a colour of its own; otherwise the parent shows
    // through.
    setAutoFillBackground(c.isValid());
}

void Panel::setPreferredSize(const QSize& size)
{
    // Negative extents become 0, e.g. (-5, 30) gives (0, 30).
    const QSize s(qMax(0, size.width()), qMax(0, size.height()));
    // The frame is resized every time; only a new size updates the geometry and emits.
    resize(s);
    if (s == preferred_)
        return;
    preferred_ = s;
    updateGeometry();
    emit preferredSizeChanged(preferred_);
}

QSize Panel::sizeHint() const
{
    // A default QSize is invalid, so QFrame's own hint applies until a preferred size is set.
    return preferred_.isValid() ? preferred_ : QFrame::sizeHint();
}

}  // namespace brevann
