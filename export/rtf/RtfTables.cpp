/*
 * Collects the font, colour and list tables of an RTF document while its text is written, then
 * renders them as the document header. font() and color() deduplicate through a hash and return
 * the number the text refers to. newList() adds one \ls entry per list. header() writes the font
 * table and the colour table, and only when a list exists, one definition per style used plus one
 * override per list.
 */
#include "export/rtf/RtfTables.h"

#include "export/rtf/RtfText.h"

#include <QSet>

namespace brevann {

namespace {

// The list definitions, one per list style, numbered by \listid.
struct ListStyle {
    QTextListFormat::Style style;
    int nfc;          // RTF number type: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter, 23 bullet
    char16_t bullet;  // the bullet character; 0 for numbers
};

// An entry's position fixes its \listid as index + 1; listIdOf, listDefinition and header() all
// rely on this.
const ListStyle kListStyles[] = {
    {QTextListFormat::ListDisc, 23, 0x2022},   {QTextListFormat::ListCircle, 23, 0x25E6},
    {QTextListFormat::ListSquare, 23, 0x25AA}, {QTextListFormat::ListDecimal, 0, 0},
    {QTextListFormat::ListLowerAlpha, 4, 0},   {QTextListFormat::ListUpperAlpha, 3, 0},
    {QTextListFormat::ListLowerRoman, 2, 0},   {QTextListFormat::ListUpperRoman, 1, 0},
};

int listIdOf(QTextListFormat::Style style)
{
    for (int i = 0; i < int(std::size(kListStyles)); ++i) {
        if (kListStyles[i].style == style)
            return i + 1;
    }
    return 1;  // a style RTF cannot show: a bullet list
}

// One \list with nine levels of the same kind, indented as the text is.
QByteArray listDefinition(int id)
{
    // id must lie between 1 and the table size, which is the range listIdOf returns.
    const ListStyle& style = kListStyles[id - 1];
    QByteArray out = "{\\list\\listtemplateid" + QByteArray::number(id) + "\\listsimple0";
    for (int level = 0; level < 9; ++level) {
        out += "{\\listlevel\\levelnfc" + QByteArray::number(style.nfc) + "\\levelnfcn" + QByteArray::number(style.nfc)
            + "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
        if (style.bullet) {
            out += "{\\leveltext\\'01";
            appendRtfText(out, QStringView(&style.bullet, 1));
            out += ";}{\\levelnumbers;}";
        } else {
            // level stays below 9, so \'0 followed by one digit is a valid hex escape for this
            // level's number placeholder.
            out += "{\\leveltext\\'02\\'0" + QByteArray::number(level) + ".;}{\\levelnumbers\\'01;}";
        }
        // Each level indents 600 twips more than the level above, and its marker hangs 360 twips
        // to the left: level 0 sits at 600, level 2 at 1800.
        out += "\\fi-360\\li" + QByteArray::number(600 * (level + 1)) + "}";
    }
    out += "{\\listname ;}\\listid" + QByteArray::number(id) + "}";
    return out;
}

// A font name may not hold the characters that end or open an entry.
QString cleanFontName(QString name)
{
    name.remove(u';');
    name.remove(u'{');
    name.remove(u'}');
    name.remove(u'\\');
    return name.trimmed();
}

}  // namespace

int RtfTables::font(const QString& family)
{
    const auto found = m_fontIndex.constFind(family);
    if (found != m_fontIndex.constEnd())
        return *found;
    // Fonts are numbered from 0 in order of first use, so the first family becomes \f0, the \deff0
    // default.
    const int index = int(m_fonts.size());
    m_fonts.append(family);
    m_fontIndex.insert(family, index);
    return index;
}

int RtfTables::color(const QColor& color)
{
    // rgb() drops alpha, so colours that differ only in transparency share one entry.
    const QRgb rgb = color.rgb();
    const auto found = m_colorIndex.constFind(rgb);
    if (found != m_colorIndex.constEnd())
        return *found;
    // Numbering starts at 1, because header() writes an empty entry 0 ahead of the colours.
    m_colors.append(rgb);
    const int index = int(m_colors.size());
    m_colorIndex.insert(rgb, index);
    return index;
}

int RtfTables::newList(QTextListFormat::Style style)
{
    m_lists.append(listIdOf(style));
    return int(m_lists.size());
}

QByteArray RtfTables::header() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    // With no text runs there are no fonts, but \deff0 still needs an \f0 entry.
    const QStringList fonts = m_fonts.isEmpty() ? QStringList{QStringLiteral("Arial")} : m_fonts;
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        appendRtfText(out, cleanFontName(fonts.at(i)));
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QRgb rgb : m_colors) {
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
            + QByteArray::number(qBlue(rgb)) + ';';
    }
    out += "}\n";
    if (!m_lists.isEmpty()) {
        // Only the definitions some list uses are written, in id order, however many lists share
        // each one.
        QSet<int> used(m_lists.cbegin(), m_lists.cend());
        out += "{\\*\\listtable";
        for (int id = 1; id <= int(std::size(kListStyles)); ++id) {
            if (used.contains(id))
                out += listDefinition(id) + '\n';
        }
        out += "}\n{\\*\\listoverridetable";
        // The override number is the list's position in m_lists counted from 1, which is the
        // number newList() returned.
        for (int ls = 1; ls <= m_lists.size(); ++ls) {
            out += "{\\listoverride\\listid" + QByteArray::number(m_lists.at(ls - 1)) + "\\listoverridecount0\\ls"
                + QByteArray::number(ls) + "}\n";
        }
        out += "}\n";
    }
    return out;
}

}  // namespace brevann
