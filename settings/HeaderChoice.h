#pragma once

class QString;

namespace brevann {

class IniFile;

// The number of the header style template the card view uses: a user
// setting, read the same way by the window and by brevann-cli's joined
// documents. It keeps the key it has always had in the settings files in
// the field (once the value of a spin box of the main window).
class HeaderChoice {
public:
    static constexpr const char* kSection = "f_Main.SpinEdits";
    static constexpr const char* kKey = "se_headerStyleNr";

    // The stored number; 0 when missing or unreadable. Whether the number
    // names a template is for the caller, who has the templates.
    static int read(const IniFile& ini);
    static int read();  // from the user settings file
    // Throws SettingsError when the file cannot be written.
    static void write(IniFile& ini, int number);
};

}  // namespace brevann
