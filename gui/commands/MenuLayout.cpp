/*
 * Builds Qt menus, menu bars and toolbars from MenuEntry trees. Each command is looked up by name
 * in the CommandTable, so a menu shows the table's own QAction and its state, unless the entry
 * gives a caption of its own. fillMenu recurses into submenus and hands slot entries to the
 * owner's filler. fillMenuBar and the toolbar's submenu buttons call fillMenu without a filler, so
 * slots there stay empty. Drop-down buttons get an empty menu with an object name, which the owner
 * can find and fill later. commandNames walks the same tree.
 */
#include "gui/commands/MenuLayout.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "gui/commands/CommandTable.h"

namespace brevann {

namespace {

// Separators and hidden items do not count, so an empty menu, or one holding only separators,
// gives false.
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
    // Every connection uses sub as its context, so it ends when the submenu is destroyed.
    const auto update = [sub] { sub->menuAction()->setEnabled(anyItemEnabled(sub)); };
    // Only the items present now are connected. Items added after this call are covered by the
    // aboutToShow check below.
    for (QAction* a : sub->actions())
        QObject::connect(a, &QAction::changed, sub, update);
    QObject::connect(parent, &QMenu::aboutToShow, sub, update);
    // Sets the state at once, so a submenu with nothing enabled starts out disabled.
    update();
}

// An item of one menu that stands for a command under another caption: it
// runs the command and follows its state; its keys stay the command's.
QAction* renamedAction(QAction* command, const QString& caption, QMenu* menu)
{
    // Parented to the menu, so the menu owns the item and deletes it with itself.
    auto* item = new QAction(caption, menu);
    item->setObjectName(command->objectName());
    item->setIcon(command->icon());
    item->setShortcuts(command->shortcuts());
    // Two actions holding the same key in the same context would make the key ambiguous.
    item->setShortcutContext(Qt::WidgetShortcut);  // shown, not bound twice
    item->setStatusTip(command->statusTip());
    // Copies only enabled, visible, checkable and checked. The caption, icon and keys are copied
    // once above, so later changes to them on the command do not reach the item.
    const auto follow = [item, command] {
        item->setEnabled(command->isEnabled());
        item->setVisible(command->isVisible());
        item->setCheckable(command->isCheckable());
        item->setChecked(command->isChecked());
    };
    follow();
    QObject::connect(command, &QAction::changed, item, follow);
    // For a checkable command, trigger toggles the command; its changed signal then sets the
    // item's checked state back to match the command's.
    QObject::connect(item, &QAction::triggered, command, [command] { command->trigger(); });
    return item;
}

}  // namespace

// Entries are added in order, so a slot's items land between its neighbouring entries. A drop-down
// inside a menu is just the plain command, and a slot with no filler stays empty.
void fillMenu(QMenu* menu, const QList<MenuEntry>& entries, const CommandTable& commands, const SlotFiller& fillSlot)
{
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
        case MenuEntry::Kind::Command:
            if (e.caption.isEmpty())
                menu->addAction(commands.action(e.name));
            else
                menu->addAction(renamedAction(commands.action(e.name), e.caption, menu));
            break;
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Submenu: {
            QMenu* sub = menu->addMenu(e.name);
            if (!e.objectName.isEmpty())
                sub->setObjectName(e.objectName);
            fillMenu(sub, e.items, commands, fillSlot);
            // Called after the items are filled, slot items included, so they all get connected.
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

// The kind of each entry is not checked: its name becomes the menu title and its items the
// contents. Top-level menus get no followItems and no slot filler.
void fillMenuBar(QMenuBar* bar, const QList<MenuEntry>& menus, const CommandTable& commands)
{
    for (const MenuEntry& m : menus) {
        QMenu* menu = bar->addMenu(m.name);
        if (!m.objectName.isEmpty())
            menu->setObjectName(m.objectName);
        fillMenu(menu, m.items, commands);
    }
}

// Command entries reach the default branch and show the table's action itself, so a caption meant
// for a menu has no effect on a toolbar.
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
            // With MenuButtonPopup, the button's main part runs the command and its arrow opens
            // the menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            bar->addWidget(button);
            break;
        }
        case MenuEntry::Kind::Submenu: {
            // A button that only drops down its commands.
            auto* button = new QToolButton(bar);
            // Strips access-key markers for the button text, e.g. "&Insert" becomes "Insert".
            button->setText(QString(e.name).remove(QLatin1Char('&')));
            button->setToolTip(button->text());
            button->setToolButtonStyle(bar->toolButtonStyle());
            auto* menu = new QMenu(button);
            if (!e.objectName.isEmpty())
                menu->setObjectName(e.objectName);
            fillMenu(menu, e.items, commands);
            button->setMenu(menu);
            // With InstantPopup, a click anywhere on the button opens the menu, since the button
            // has no command of its own.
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

// Lists names depth-first in layout order, duplicates kept. Separators, slots and submenu titles
// add nothing, and a submenu adds its items' names.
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
