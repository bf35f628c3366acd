#pragma once

#include <QString>

#include "settings/DefaultStyle.h"

namespace brevann {

class Tf_Main;

// The main window's part of the user settings file: the window's saved
// state, the last used file, the default style of new cards, the default
// card colour and the editor's text direction.
class MainSettings {
public:
    explicit MainSettings(Tf_Main& window) : m_window(window) { }

    void load();
    // Leaves a read-only settings file alone and says so.
    void save();

    // The last used file as loaded.
    QString lastUsedFile() const { return m_lastUsedFile; }
    // The last used file as the settings file holds it, read without a window.
    static QString storedLastUsedFile();

private:
    Tf_Main& m_window;
    QString m_lastUsedFile;
    DefaultStyle m_defaultStyle;
};

}  // namespace brevann
