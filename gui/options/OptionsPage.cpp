/*
 * Helpers that OptionsPage subclasses use to build their controls: each one makes a widget, sets
 * its object name to the option it edits and applies the given caption, items or range.
 */
#include "gui/options/OptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

namespace brevann {

QCheckBox* OptionsPage::checkBox(const char* name, const QString& caption)
{
    // Parented to the page itself; adding it to a sub-page's layout later moves it there.
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    return box;
}

QComboBox* OptionsPage::comboBox(const char* name, const QStringList& items)
{
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

QSpinBox* OptionsPage::spinEdit(const char* name, int minimum, int maximum, int step)
{
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    return spin;
}

QLabel* OptionsPage::labelFor(const QString& caption, QWidget* buddy)
{
    // Made without a parent; it gets one when it is placed in a layout.
    auto* label = new QLabel(caption);
    label->setBuddy(buddy);
    return label;
}

QLabel* OptionsPage::note(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace brevann
