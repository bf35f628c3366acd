#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/cli/CliCommand.h"

namespace brevann {

// Every command of brevann-cli, in the order the usage text lists them.
const QList<CliCommand>& cliCommands();

// The usage text, built from the rows.
QString cliUsage();

// The options that take no value, of every row: the command line is read
// with them before the command is known.
QStringList cliSwitches();

}  // namespace brevann
