#pragma once

#include <QList>

#include "gui/commands/Command.h"

namespace brevann {

// Every command of the main window, in the order their actions are made.
QList<Command> mainCommands();

}  // namespace brevann
