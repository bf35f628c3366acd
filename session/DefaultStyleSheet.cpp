/*
 * Converts the default style sheet between the settings' flat DefaultStyle record and a
 * StyleSheet. toStyleSheet fills style 0 from the keys and appends each further template it can
 * read from its JSON line. fromStyleSheet writes style 0 back into a copy of base, rounding
 * measures to whole numbers, and rewrites every further template as one compact JSON line. The two
 * local helpers translate colours between the stored integer and QColor.
 */
#include "session/DefaultStyleSheet.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "settings/StoredFont.h"

namespace brevann {

namespace {

// The settings file keeps colours as 0x00BBGGRR, with 0 for the editor's own
// text colour (black in the shipped file).
QColor colorOf(int stored)
{
    // Zero, a negative value or anything above 24 bits gives an invalid QColor, meaning the
    // editor's own colour; for example 0x0000FF gives red 255, green 0, blue 0.
    if (stored == 0 || stored < 0 || stored > 0xFFFFFF)
        return QColor();
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

// This is the inverse of colorOf. An invalid colour is stored as 0, so "own colour" survives the
// round trip; pure black also packs to 0 and so comes back as invalid.
int storedColor(const QColor& color)
{
    if (!color.isValid())
        return 0;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

}  // namespace

StyleSheet DefaultStyleSheet::toStyleSheet(const DefaultStyle& stored)
{
    StyleSheet sheet;
    StyleTemplate& normal = sheet.edit(0);
    normal.name = stored.textStyleName;
    normal.fontFamily = stored.font.name;
    // A stored size of zero or less falls back to 10 points.
    normal.pointSize = stored.font.size > 0 ? stored.font.size : 10;
    normal.bold = stored.font.style & StoredFont::Bold;
    normal.italic = stored.font.style & StoredFont::Italic;
    normal.underline = stored.font.style & StoredFont::Underline;
    normal.strikeOut = stored.font.style & StoredFont::StrikeOut;
    normal.textColor = colorOf(stored.font.color);
    normal.alignment = stored.alignment;
    normal.leftIndent = stored.leftIndent;
    normal.rightIndent = stored.rightIndent;
    normal.firstIndent = stored.firstIndent;
    normal.spaceBefore = stored.spaceBefore;
    normal.spaceAfter = stored.spaceAfter;
    normal.lineSpacing = stored.lineSpacing;
    // Each line is parsed on its own, so a template that fromJson refuses is skipped and later
    // lines still load; the reason in why is not passed on.
    for (const QString& line : stored.moreTemplates) {
        QString why;
        const std::optional<StyleTemplate> style =
            StyleTemplate::fromJson(QJsonDocument::fromJson(line.toUtf8()).object(), &why);
        if (style)
            sheet.append(*style);
    }
    return sheet;
}

DefaultStyle DefaultStyleSheet::fromStyleSheet(const StyleSheet& sheet, DefaultStyle base)
{
    const StyleTemplate& normal = sheet.at(0);
    base.textStyleName = normal.name;
    base.font.name = normal.fontFamily;
    // The point size is rounded and kept at least 1: 9.6 becomes 10, and 0.3 becomes 1.
    base.font.size = std::max(1, int(std::lround(normal.pointSize)));
    base.font.style = (normal.bold ? StoredFont::Bold : 0) | (normal.italic ? StoredFont::Italic : 0)
        | (normal.underline ? StoredFont::Underline : 0) | (normal.strikeOut ? StoredFont::StrikeOut : 0);
    base.font.color = storedColor(normal.textColor);
    base.alignment = normal.alignment;
    // The keys hold whole numbers only; lround rounds halves away from zero, so 12.5 becomes 13.
    base.leftIndent = int(std::lround(normal.leftIndent));
    base.rightIndent = int(std::lround(normal.rightIndent));
    base.firstIndent = int(std::lround(normal.firstIndent));
    base.spaceBefore = int(std::lround(normal.spaceBefore));
    base.spaceAfter = int(std::lround(normal.spaceAfter));
    base.lineSpacing = normal.lineSpacing;
    // The list is cleared first so base's old templates do not survive. The loop starts at 1
    // because style 0 lives in the keys.
    base.moreTemplates.clear();
    for (int i = 1; i < sheet.count(); ++i)
        base.moreTemplates << QString::fromUtf8(QJsonDocument(sheet.at(i).toJson()).toJson(QJsonDocument::Compact));
    return base;
}

}  // namespace brevann
