/*
 * A push button that holds a Windows colour integer and shows it as a small swatch icon. A click
 * opens the colour dialog, and a chosen colour is converted back and stored through setColor.
 * setColor repaints and emits colorChanged only when the value differs.
 */
#include "gui/widgets/ColorBox.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "document/ColorConvert.h"

namespace brevann {

ColorBox::ColorBox(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ColorBox::pick);
    // setColor(0) would return early on the default value, so the first swatch is painted here.
    updateSwatch();
}

void ColorBox::setColor(int color)
{
    if (color == color_)
        return;
    color_ = color;
    updateSwatch();
    emit colorChanged(color_);
}

QColor ColorBox::qColor() const
{
    return colorFromWindows(color_);
}

void ColorBox::pick()
{
    const QColor initial = qColor().isValid() ? qColor() : QColor(Qt::white);
    const QColor chosen = QColorDialog::getColor(initial, this);
    // A cancelled dialog returns an invalid colour and leaves the value as it was.
    if (chosen.isValid())
        setColor(colorToWindows(chosen));
}

void ColorBox::updateSwatch()
{
    const QSize size(32, 14);
    QPixmap swatch(size);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    // One pixel short of the pixmap so drawRect's outline stays inside the 32 by 14 swatch.
    const QRect box(0, 0, size.width() - 1, size.height() - 1);
    const QColor c = qColor();
    if (c.isValid()) {
        p.fillRect(box, c);
    } else {
        // "No colour": an empty box with a diagonal stroke.
        p.drawLine(box.bottomLeft(), box.topRight());
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(box);
    p.end();
    setIcon(QIcon(swatch));
    setIconSize(size);
    setToolTip(c.isValid() ? c.name() : tr("No colour"));
}

}  // namespace brevann
