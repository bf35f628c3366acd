#pragma once

namespace brevann {

class CliContext;

// android-export and android-sync: the phone's copy of a card file, as the
// window's "Data file for Android" and "Android synchronize" write it.
class CliAndroid {
public:
    explicit CliAndroid(CliContext& cli) : m_cli(cli) { }

    // Writes the copy to --to TARGET, or to the Android file name.
    int exportFile();
    // Takes over what the phone changed when its copy is newer, then
    // writes the copy anew.
    int synchronize();

private:
    CliContext& m_cli;
};

}  // namespace brevann
