#pragma once

#include <QString>

namespace brevann {

class CommandTable;

// The pictures of the commands the toolbars show: an icon of the desktop's
// icon theme by its standard name, and a short text for a button whose icon
// the theme lacks, so that no button is blank.
class ToolBarIcons {
public:
    // The standard icon name of a command; empty when it has none.
    static QString themeName(const QString& command);
    // The few letters a toolbar button shows without an icon; empty when
    // the caption itself is short enough.
    static QString shortText(const QString& command);

    // Gives every command of the table that has a picture its theme icon
    // (kept when the theme lacks it) and its short text. The desktop's theme
    // comes first; the theme the program installs fills its gaps.
    static void apply(const CommandTable& commands);
};

}  // namespace brevann
