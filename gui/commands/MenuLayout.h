#pragma once

#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QMenuBar;
class QToolBar;

namespace brevann {

class CommandTable;

// One entry of a menu or toolbar: it names a command and owns no
// behaviour. A slot is a place the owner of the menu fills itself (the
// recent files, the card list's group choice).
struct MenuEntry {
    enum class Kind { Command, Separator, Submenu, DropDown, Slot };
    Kind kind = Kind::Command;
    QString name;        // command name; a submenu's title; a slot's name
    QString objectName;  // a submenu's or drop-down menu's object name
    QList<MenuEntry> items;
    // A command shown under another caption in this menu only (where its own
    // caption's access key is taken by another entry); empty: its own.
    QString caption;

    static MenuEntry command(const QString& name) { return {Kind::Command, name, {}, {}, {}}; }
    static MenuEntry command(const QString& name, const QString& caption)
    {
        return {Kind::Command, name, {}, {}, caption};
    }
    static MenuEntry separator() { return {Kind::Separator, {}, {}, {}, {}}; }
    static MenuEntry submenu(const QString& title, QList<MenuEntry> items, const QString& objectName = {})
    {
        return {Kind::Submenu, title, objectName, std::move(items), {}};
    }
    // A toolbar button that runs the command and drops down an empty menu.
    static MenuEntry dropDown(const QString& name, const QString& menuName)
    {
        return {Kind::DropDown, name, menuName, {}, {}};
    }
    static MenuEntry slot(const QString& name) { return {Kind::Slot, name, {}, {}, {}}; }
};

using SlotFiller = std::function<void(QMenu* menu, const QString& slot)>;

void fillMenu(QMenu* menu, const QList<MenuEntry>& entries, const CommandTable& commands,
              const SlotFiller& fillSlot = {});
// Each entry is a submenu: one top-level menu.
void fillMenuBar(QMenuBar* bar, const QList<MenuEntry>& menus, const CommandTable& commands);
void fillToolBar(QToolBar* bar, const QList<MenuEntry>& entries, const CommandTable& commands);

// The names of the commands entries refers to, submenus included.
QStringList commandNames(const QList<MenuEntry>& entries);

}  // namespace brevann
