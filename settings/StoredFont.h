#pragma once

#include <QString>

#include "settings/IniFile.h"

namespace brevann {

// A font as the settings file keeps it: prefix + ".Font.Name", ".Font.CharSet",
// ".Font.Color", ".Font.Size" (points) and ".Font.Style" (bit set).
struct StoredFont {
    enum StyleBits { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    QString name = QStringLiteral("Tahoma");
    int charSet = 1;  // the default character set
    int color = 0;    // colour in the settings layout (red in the lowest byte)
    int size = 10;
    int style = 0;

    // Reads the five keys; a missing or unreadable key keeps the current value.
    void load(const IniFile& ini, const QString& section, const QString& prefix);
    // The same over pairs already read from the section.
    void load(const IniFile::Pairs& sectionPairs, const QString& prefix);
    // Appends the five keys to pairs.
    void appendTo(IniFile::Pairs& pairs, const QString& prefix) const;

    bool operator==(const StoredFont&) const = default;
};

}  // namespace brevann
