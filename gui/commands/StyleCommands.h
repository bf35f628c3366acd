#pragma once

#include <QList>
#include <QStringList>

#include "gui/commands/Command.h"
#include "gui/commands/MenuLayout.h"

namespace brevann {

// The Format menu's style commands: the Styles page, the header styles
// editor, applying, adding, clearing and inspecting styles.
void addStyleCommands(QList<Command>& rows);

// The names of the style commands that change the card.
QStringList styleChangingCommands();

// The entries of the "Styles" submenu.
QList<MenuEntry> stylesMenu();

}  // namespace brevann
