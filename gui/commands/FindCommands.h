#pragma once

#include <QList>

#include "gui/commands/Command.h"

namespace brevann {

// Find... and Replace... of the Edit menu.
void addFindCommands(QList<Command>& rows);

}  // namespace brevann
