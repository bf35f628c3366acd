#pragma once

#include <QList>

#include "gui/commands/MenuLayout.h"

namespace brevann {

// Where the main window's commands are offered. Object names of the menus
// the recent-file list fills.
inline constexpr char kReopenMenuName[] = "mi_reopen";
inline constexpr char kOpenDropDownName[] = "mi_openDropDown";
// The slots of the card list's context menu.
inline constexpr char kSortBySlot[] = "sortBy";
inline constexpr char kAssignToGroupSlot[] = "assignToGroup";

QList<MenuEntry> mainMenuBarLayout();
QList<MenuEntry> mainToolBarLayout();
QList<MenuEntry> cardListMenuLayout();

}  // namespace brevann
