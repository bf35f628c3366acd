#pragma once

#include <QString>
#include <QStringList>

#include "settings/IniFile.h"
#include "settings/StoredFont.h"

namespace brevann {

// The text and paragraph style new cards start with, kept in the section
// "Default style" of the settings file:
//   TextStyle.Name, TextStyle.Font.Name/.CharSet/.Color/.Size/.Style,
//   ParaStyle.Name, ParaStyle.Alignment (0 left, 1 right, 2 centre, 3 justify),
//   ParaStyle.LeftIndent, .RightIndent, .FirstIndent, .SpaceBefore,
//   .SpaceAfter (points), ParaStyle.LineSpacing (percent of a single line);
// then the user's further style templates, each one line of text the card
// editor makes and reads ("Template.1", "Template.2", ...).
struct DefaultStyle {
    enum Alignment { Left = 0, Right = 1, Center = 2, Justify = 3 };

    static QString section() { return QStringLiteral("Default style"); }

    QString textStyleName = QStringLiteral("Normal text");
    StoredFont font{QStringLiteral("Arial"), 1, 0, 10, 0};
    QString paraStyleName = QStringLiteral("Paragraph Style");
    int alignment = Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 100;
    QStringList moreTemplates;

    // A missing or unreadable key keeps the current value.
    void load(const IniFile& ini);
    // One write of the whole section.
    void save(IniFile& ini) const;

    bool operator==(const DefaultStyle&) const = default;
};

}  // namespace brevann
