/*
 * Reads and writes the default text and paragraph style as one ini section of key/value pairs,
 * with keys starting "TextStyle." or "ParaStyle." and numbered "Template.N" entries. The font keys
 * are handed to the font with the text prefix. load changes a field only when its key is present
 * and its value is usable; otherwise the field keeps the value it already had. save writes every
 * field back, so a loaded section is rewritten in full.
 */
#include "settings/DefaultStyle.h"

namespace brevann {

namespace {

const QString textPrefix = QStringLiteral("TextStyle");
const QString paraPrefix = QStringLiteral("ParaStyle");

bool findValue(const IniFile::Pairs& pairs, const QString& key, QString* value)
{
    // Keys compare without regard to case, and the first matching pair wins; value is written only
    // when a key is found.
    for (const auto& [k, v] : pairs) {
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            *value = v;
            return true;
        }
    }
    return false;
}

void readInt(const IniFile::Pairs& pairs, const QString& key, int& target, int min, int max)
{
    QString text;
    int value = 0;
    // A value that does not parse or lies outside min..max leaves target unchanged: a LineSpacing
    // of "0" keeps the earlier spacing.
    if (findValue(pairs, key, &text) && IniFile::parseInteger(text, value) && value >= min && value <= max)
        target = value;
}

QString templateKey(int number)
{
    return QStringLiteral("Template.") + QString::number(number);
}

}  // namespace

void DefaultStyle::load(const IniFile& ini)
{
    const IniFile::Pairs pairs = ini.readSection(section());
    QString text;
    // An empty name is ignored, so the current name stays.
    if (findValue(pairs, textPrefix + QStringLiteral(".Name"), &text) && !text.isEmpty())
        textStyleName = text;
    font.load(pairs, textPrefix);
    if (findValue(pairs, paraPrefix + QStringLiteral(".Name"), &text) && !text.isEmpty())
        paraStyleName = text;
    readInt(pairs, paraPrefix + QStringLiteral(".Alignment"), alignment, Left, Justify);
    readInt(pairs, paraPrefix + QStringLiteral(".LeftIndent"), leftIndent, -10000, 10000);
    readInt(pairs, paraPrefix + QStringLiteral(".RightIndent"), rightIndent, -10000, 10000);
    readInt(pairs, paraPrefix + QStringLiteral(".FirstIndent"), firstIndent, -10000, 10000);
    readInt(pairs, paraPrefix + QStringLiteral(".SpaceBefore"), spaceBefore, 0, 10000);
    readInt(pairs, paraPrefix + QStringLiteral(".SpaceAfter"), spaceAfter, 0, 10000);
    readInt(pairs, paraPrefix + QStringLiteral(".LineSpacing"), lineSpacing, 1, 1000);
    // Earlier templates are dropped first. Reading stops at the first missing number: with
    // Template.1, Template.2 and Template.4, only two are read. Unlike the names, an empty
    // template value is kept.
    moreTemplates.clear();
    for (int n = 1; findValue(pairs, templateKey(n), &text); ++n)
        moreTemplates << text;
}

void DefaultStyle::save(IniFile& ini) const
{
    IniFile::Pairs pairs;
    pairs.append({textPrefix + QStringLiteral(".Name"), textStyleName});
    font.appendTo(pairs, textPrefix);
    pairs.append({paraPrefix + QStringLiteral(".Name"), paraStyleName});
    pairs.append({paraPrefix + QStringLiteral(".Alignment"), QString::number(alignment)});
    pairs.append({paraPrefix + QStringLiteral(".LeftIndent"), QString::number(leftIndent)});
    pairs.append({paraPrefix + QStringLiteral(".RightIndent"), QString::number(rightIndent)});
    pairs.append({paraPrefix + QStringLiteral(".FirstIndent"), QString::number(firstIndent)});
    pairs.append({paraPrefix + QStringLiteral(".SpaceBefore"), QString::number(spaceBefore)});
    pairs.append({paraPrefix + QStringLiteral(".SpaceAfter"), QString::number(spaceAfter)});
    pairs.append({paraPrefix + QStringLiteral(".LineSpacing"), QString::number(lineSpacing)});
    // Templates are numbered from 1 without gaps, so load reads back every template that save
    // writes.
    for (int n = 1; n <= moreTemplates.size(); ++n)
        pairs.append({templateKey(n), moreTemplates.at(n - 1)});
    ini.writeSection(section(), pairs);
}

}  // namespace brevann
