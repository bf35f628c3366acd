#pragma once

#include <QString>

namespace brevann {

// The stored "Don't show this again" choice of a notice: section
// noticeName + ".CheckBoxes", key "chb_show_once.checked" of the user
// settings file.

// True when the user has asked not to see the notice again.
bool isShowOnceSuppressed(const QString& noticeName);

// Stores the check box as it stood when the notice was closed with OK.
// Throws SettingsError when the settings file cannot be written.
void storeShowOnceChoice(const QString& noticeName, bool dontShowAgain);

}  // namespace brevann
