#pragma once

#include <QList>

#include "gui/commands/Command.h"

namespace brevann {

// The editor's tools: zoom, word wrap, date and time, embedded files, link
// scanning, the format painter and style copying.
void addEditorToolCommands(QList<Command>& rows);

}  // namespace brevann
