/*
 * Draws a one-pixel grey line along the bottom of every item a view paints, through a delegate
 * that paints the item normally and then adds the line while its flag is on. setListGridLines
 * installs that delegate only when lines are switched on and none is there; after that it just
 * flips the flag and repaints. hasListGridLines reads the flag back.
 */
#include "gui/widgets/ListGridLines.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace brevann {

namespace {

// The light grey of a table's grid on a white list.
const QColor kLineColor(0xc8, 0xc8, 0xc8);

class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool on = false;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The line comes after the default painting, so it lies over the item's background and
        // selection highlight.
        QStyledItemDelegate::paint(painter, option, index);
        if (!on)
            return;
        painter->save();
        // Width 0 makes a cosmetic pen: one pixel wide whatever the painter's transform.
        painter->setPen(QPen(kLineColor, 0));
        const QRect r = option.rect;
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter->restore();
    }
};

}  // namespace

void setListGridLines(QAbstractItemView& view, bool on)
{
    // The cast tells this delegate apart from any other; a view with a different delegate gets it
    // replaced once lines are switched on.
    auto* delegate = dynamic_cast<GridLineDelegate*>(view.itemDelegate());
    if (!delegate) {
        // Switching off a view that never had lines leaves its delegate untouched.
        if (!on)
            return;
        delegate = new GridLineDelegate(&view);
        view.setItemDelegate(delegate);
    }
    if (delegate->on == on)
        return;
    delegate->on = on;
    // Changing the flag alone repaints nothing; this makes the rows already shown gain or lose the
    // line.
    view.viewport()->update();
}

bool hasListGridLines(const QAbstractItemView& view)
{
    const auto* delegate = dynamic_cast<const GridLineDelegate*>(view.itemDelegate());
    return delegate && delegate->on;
}

}  // namespace brevann
