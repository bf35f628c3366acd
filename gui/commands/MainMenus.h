#pragma once

#include <QList>

#include "gui/commands/MenuLayout.h"

namespace brevann {

// Where the main window's commands are offered. Object names of the menus
// the recent-file list fills.
inline constexpr char kReopenMenuName[] = "mi_reopen";
inline constexpr char kOpenDropDownName[] = "mi_openDropDown";
// The tables toolbar's drop-down of cell borders.
inline constexpr char kCellBordersMenuName[] = "mi_cellBorders";
// The slots of the card list's context menu.
inline constexpr char kSortBySlot[] = "sortBy";
inline constexpr char kAssignToGroupSlot[] = "assignToGroup";
// The submenu of the groups' titles (named by the user, so without access keys).
inline constexpr char kAssignToGroupMenuName[] = "mi_assignToGroup";

QList<MenuEntry> mainMenuBarLayout();
// The main toolbar; the tables toolbar with the table commands.
QList<MenuEntry> mainToolBarLayout();
QList<MenuEntry> tablesToolBarLayout();
QList<MenuEntry> cardListMenuLayout();

}  // namespace brevann
