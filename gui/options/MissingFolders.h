#pragma once

#include <QStringList>

namespace brevann {

class Options;

// A custom folder that no longer exists (removed, or on a drive that is not
// mounted) is given up for its default: its "Default" box is switched on and
// the folders are refreshed. Returns one line per folder given up, naming
// the folder and the default now used; empty when every folder was found.
QStringList fallBackFromMissingFolders(Options& options);

}  // namespace brevann
