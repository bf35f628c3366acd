/*
 * Reads and writes a font's five settings keys, each named prefix + suffix, either from a section
 * or from pairs already read.
 */
#include "settings/StoredFont.h"

namespace brevann {

void StoredFont::load(const IniFile& ini, const QString& section, const QString& prefix)
{
    load(ini.readSection(section), prefix);
}

void StoredFont::load(const IniFile::Pairs& pairs, const QString& prefix)
{
    // The first key equal to prefix + key without regard to case wins; an absent key leaves value
    // untouched.
    auto find = [&](const QString& key, QString* value) {
        for (const auto& [k, v] : pairs) {
            if (k.compare(prefix + key, Qt::CaseInsensitive) == 0) {
                *value = v;
                return true;
            }
        }
        return false;
    };
    QString text;
    int number = 0;
    // An empty name is ignored, like a missing one.
    if (find(QStringLiteral(".Font.Name"), &text) && !text.isEmpty())
        name = text;
    // Each field changes only when its text parses and passes its check; e.g. a charSet of 300 or
    // a size of 0 keeps the current value.
    if (find(QStringLiteral(".Font.CharSet"), &text) && IniFile::parseInteger(text, number) && number >= 0
        && number <= 255)
        charSet = number;
    if (find(QStringLiteral(".Font.Color"), &text) && IniFile::parseInteger(text, number))
        color = number;
    if (find(QStringLiteral(".Font.Size"), &text) && IniFile::parseInteger(text, number) && number > 0)
        size = number;
    if (find(QStringLiteral(".Font.Style"), &text) && IniFile::parseInteger(text, number))
        style = number & (Bold | Italic | Underline | StrikeOut);
}

void StoredFont::appendTo(IniFile::Pairs& pairs, const QString& prefix) const
{
    // All five keys are always written, whatever their values.
    pairs.append({prefix + QStringLiteral(".Font.Name"), name});
    pairs.append({prefix + QStringLiteral(".Font.CharSet"), QString::number(charSet)});
    pairs.append({prefix + QStringLiteral(".Font.Color"), QString::number(color)});
    pairs.append({prefix + QStringLiteral(".Font.Size"), QString::number(size)});
    pairs.append({prefix + QStringLiteral(".Font.Style"), QString::number(style)});
}

}  // namespace brevann
