#pragma once

#include <QStringList>

namespace brevann {

class Options;
class Prompts;

// A custom folder that no longer exists (removed, or on a drive that is not
// mounted) is given up for its default: its "Default" box is switched on and
// the folders are refreshed. Returns one line per folder given up, naming
// the folder and the default now used; empty when every folder was found.
QStringList fallBackFromMissingFolders(Options& options);
// Tells the user about those lines in the show-once notice; nothing when
// there are none.
void noticeMissingFolders(const QStringList& lines, Prompts& prompts);

}  // namespace brevann
