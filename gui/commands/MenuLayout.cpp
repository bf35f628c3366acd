#include "gui/commands/MenuLayout.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "gui/commands/CommandTable.h"

namespace brevann {

namespace {

bool anyItemEnabled(const QMenu* menu)
{
    for (const QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled())
            return true;
    return false;
}

// A submenu whose items are all disabled looks disabled too, so the user
// sees before opening it that it offers nothing. It follows its items as
// their states change, and looks again before its parent shows, for items
// added later.
void followItems(QMenu* sub, QMenu* parent)
{
    const auto update = [sub] { sub->menuAction()->setEnabled(anyItemEnabled(sub)); };
    for (QAction* a : sub->actions())
        QObject::connect(a, &QAction::changed, sub, update);
    QObject::connect(parent, &QMenu::aboutToShow, sub, update);
    update();
}

}  // namespace

void fillMenu(QMenu* menu, const QList<MenuEntry>& entries, const CommandTable& commands, const SlotFiller& fillSlot)
{
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
        case MenuEntry::Kind::Command:
            menu->addAction(commands.action(e.name));
            break;
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Submenu: {
            QMenu* sub = menu->addMenu(e.name);
            if (!e.objectName.isEmpty())
                sub->setObjectName(e.objectName);
            fillMenu(sub, e.items, commands, fillSlot);
            followItems(sub, menu);
            break;
        }
        case MenuEntry::Kind::DropDown:
            menu->addAction(commands.action(e.name));
            break;
        case MenuEntry::Kind::Slot:
            if (fillSlot)
                fillSlot(menu, e.name);
            break;
        }
    }
}

void fillMenuBar(QMenuBar* bar, const QList<MenuEntry>& menus, const CommandTable& commands)
{
    for (const MenuEntry& m : menus) {
        QMenu* menu = bar->addMenu(m.name);
        if (!m.objectName.isEmpty())
            menu->setObjectName(m.objectName);
        fillMenu(menu, m.items, commands);
    }
}

void fillToolBar(QToolBar* bar, const QList<MenuEntry>& entries, const CommandTable& commands)
{
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
        case MenuEntry::Kind::Separator:
            bar->addSeparator();
            break;
        case MenuEntry::Kind::DropDown: {
            auto* button = new QToolButton(bar);
            button->setDefaultAction(commands.action(e.name));
            button->setToolButtonStyle(bar->toolButtonStyle());
            auto* menu = new QMenu(button);
            menu->setObjectName(e.objectName);
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            bar->addWidget(button);
            break;
        }
        case MenuEntry::Kind::Submenu: {
            // A button that only drops down its commands.
            auto* button = new QToolButton(bar);
            button->setText(QString(e.name).remove(QLatin1Char('&')));
            button->setToolTip(button->text());
            button->setToolButtonStyle(bar->toolButtonStyle());
            auto* menu = new QMenu(button);
            if (!e.objectName.isEmpty())
                menu->setObjectName(e.objectName);
            fillMenu(menu, e.items, commands);
            button->setMenu(menu);
            button->setPopupMode(QToolButton::InstantPopup);
            bar->addWidget(button);
            break;
        }
        default:
            bar->addAction(commands.action(e.name));
            break;
        }
    }
}

QStringList commandNames(const QList<MenuEntry>& entries)
{
    QStringList names;
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::Command || e.kind == MenuEntry::Kind::DropDown)
            names << e.name;
        names << commandNames(e.items);
    }
    return names;
}

}  // namespace brevann
