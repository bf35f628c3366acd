#pragma once

#include <QList>

#include "gui/commands/Command.h"

namespace brevann {

// The commands that open the options dialog: Options, the "Customize ..."
// commands on their View sub-pages, and Dictionaries.
void addOptionsCommands(QList<Command>& rows);

}  // namespace brevann
