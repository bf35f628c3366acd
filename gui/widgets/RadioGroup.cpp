/*
 * A group box holding a column of exclusive radio buttons whose ids are their positions. It tracks
 * the selected index and emits clicked when that index changes, whether through a user's click or
 * through setItemIndex. setItems replaces every button and resets the index to -1 without
 * emitting.
 */
#include "gui/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brevann {

RadioGroup::RadioGroup(QWidget* parent) : RadioGroup(QString(), parent)
{
}

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), layout_(new QVBoxLayout(this)), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    // A click goes through select(), so clicking the button already chosen emits nothing.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { select(id); });
}

void RadioGroup::setItems(const QStringList& items)
{
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    // Reset directly rather than through select(), so replacing the items emits no clicked.
    itemIndex_ = -1;
    for (const QString& text : items)
        addItem(text);
}

void RadioGroup::addItem(const QString& text)
{
    auto* b = new QRadioButton(text, this);
    // The id is the count before adding, so ids run 0..n-1 in order and button(i) finds the i-th
    // item.
    group_->addButton(b, count());
    layout_->addWidget(b);
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(button(i)->text());
    return texts;
}

int RadioGroup::count() const
{
    return int(group_->buttons().size());
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

void RadioGroup::setItemIndex(int index)
{
    // Any index out of range, e.g. 5 in a three-item group, means no selection.
    if (index < 0 || index >= count())
        index = -1;
    if (index == itemIndex_)
        return;
    if (index < 0) {
        // An exclusive group refuses to uncheck its last checked button.
        group_->setExclusive(false);
        if (QAbstractButton* b = group_->checkedButton())
            b->setChecked(false);
        group_->setExclusive(true);
    } else {
        // Exclusivity unchecks the previous button; setChecked does not emit idClicked, so
        // select() below records the change.
        group_->button(index)->setChecked(true);
    }
    select(index);
}

void RadioGroup::select(int index)
{
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    emit clicked(index);
}

}  // namespace brevann
