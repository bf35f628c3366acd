#pragma once

namespace brevann {

class Options;
class Prompts;

// Writes the options to the user settings file: the one writer of that file
// for the options dialog's OK and the menu items that set an option. A
// failure is shown; the options still apply to this run.
bool storeUserOptions(const Options& options, Prompts& prompts);

}  // namespace brevann
