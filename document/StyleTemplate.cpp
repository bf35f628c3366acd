/*
 * Converts a style template to and from Qt text formats and the style sheet's JSON. charFormat and
 * blockFormat build the formats the appliers use, setting every property the template covers.
 * fromFormats reads those properties back from a caret's formats, falling back to the document
 * font. toJson writes only the parts the template has. fromJson starts from defaults and lets each
 * member present override them after readNumber, readBool or readColor has checked its kind and
 * range.
 */
#include "document/StyleTemplate.h"

#include <QFont>
#include <QJsonValue>

namespace brevann {

namespace {

// Any code outside the enum reads as left.
Qt::Alignment qtAlignment(int code)
{
    switch (code) {
    case StyleTemplate::Right:
        return Qt::AlignRight;
    case StyleTemplate::Center:
        return Qt::AlignHCenter;
    case StyleTemplate::Justify:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

int alignmentCode(Qt::Alignment alignment)
{
    // Only the horizontal bits count; Trailing maps to Right whatever the layout direction, and
    // Leading or no bits map to Left.
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify)
        return StyleTemplate::Justify;
    if (horizontal & Qt::AlignHCenter)
        return StyleTemplate::Center;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return StyleTemplate::Right;
    return StyleTemplate::Left;
}

// Reads one optional member: absent keeps the default, present must be of
// the right kind and inside the range.
bool readNumber(const QJsonObject& o, const char* key, double min, double max, double& target, QString* why)
{
    // JSON numbers are all read as doubles here, and both bounds are inclusive: a size of 1638
    // passes and 1638.5 fails.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    if (!v.isDouble() || v.toDouble() < min || v.toDouble() > max) {
        *why = QStringLiteral("\"%1\" must be a number from %2 to %3").arg(QLatin1String(key)).arg(min).arg(max);
        return false;
    }
    target = v.toDouble();
    return true;
}

bool readBool(const QJsonObject& o, const char* key, bool& target, QString* why)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    if (!v.isBool()) {
        *why = QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key));
        return false;
    }
    target = v.toBool();
    return true;
}

bool readColor(const QJsonObject& o, const char* key, QColor& target, QString* why)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    // QColor would also accept names such as "red", but the leading '#' check allows only hex
    // forms; a non-string value converts to an empty string and fails as well.
    const QColor color = QColor::fromString(v.toString());
    if (!v.isString() || !v.toString().startsWith(QLatin1Char('#')) || !color.isValid()) {
        *why = QStringLiteral("\"%1\" must be a colour like \"#1a2b3c\"").arg(QLatin1String(key));
        return false;
    }
    target = color;
    return true;
}

}  // namespace

QTextCharFormat StyleTemplate::charFormat() const
{
    QTextCharFormat f;
    f.setFontFamilies({fontFamily});
    f.setFontPointSize(pointSize);
    // Always Bold or Normal, so applying a non-bold template removes bold as well.
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strikeOut);
    // An invalid colour becomes an empty brush, not an absent property.
    f.setForeground(textColor.isValid() ? QBrush(textColor) : QBrush());
    f.setBackground(backColor.isValid() ? QBrush(backColor) : QBrush());
    return f;
}

QTextBlockFormat StyleTemplate::blockFormat() const
{
    QTextBlockFormat f;
    f.setAlignment(qtAlignment(alignment));
    f.setLeftMargin(leftIndent);
    f.setRightMargin(rightIndent);
    f.setTextIndent(firstIndent);
    f.setTopMargin(spaceBefore);
    f.setBottomMargin(spaceAfter);
    // Proportional height takes the value as a percentage, for example 150 for one and a half
    // lines.
    f.setLineHeight(lineSpacing, QTextBlockFormat::ProportionalHeight);
    return f;
}

StyleTemplate StyleTemplate::fromFormats(const QString& name, const QTextCharFormat& text,
                                         const QTextBlockFormat& paragraph, const QFont& documentFont)
{
    StyleTemplate t;
    t.name = name;
    const QStringList families = text.fontFamilies().toStringList();
    // A format with no family or size of its own displays the document font, so that is what the
    // template records.
    t.fontFamily = families.isEmpty() ? documentFont.family() : families.first();
    t.pointSize = text.fontPointSize() > 0 ? text.fontPointSize() : documentFont.pointSizeF();
    // Only Bold (700) or heavier counts, so a DemiBold run reads as not bold.
    t.bold = text.fontWeight() >= QFont::Bold;
    t.italic = text.fontItalic();
    t.underline = text.fontUnderline();
    t.strikeOut = text.fontStrikeOut();
    // Colours stay invalid when the format has no brush, meaning automatic text colour and no
    // background.
    if (text.foreground().style() != Qt::NoBrush)
        t.textColor = text.foreground().color();
    if (text.background().style() != Qt::NoBrush)
        t.backColor = text.background().color();
    t.alignment = alignmentCode(paragraph.alignment());
    t.leftIndent = paragraph.leftMargin();
    t.rightIndent = paragraph.rightMargin();
    t.firstIndent = paragraph.textIndent();
    t.spaceBefore = paragraph.topMargin();
    t.spaceAfter = paragraph.bottomMargin();
    // Any other line-height type reads as single spacing; a proportional height is rounded and
    // clamped, so 0 becomes 1 and 1500 becomes 1000.
    t.lineSpacing = paragraph.lineHeightType() == QTextBlockFormat::ProportionalHeight
        ? qBound(1, qRound(paragraph.lineHeight()), kMaxLineSpacing)
        : 100;
    return t;
}

QJsonObject StyleTemplate::toJson() const
{
    QJsonObject o;
    o.insert("name", name);
    // Colours are written only when valid, so an absent key reads back as invalid; a missing part
    // reads back with that part's default values.
    if (hasText) {
        QJsonObject text{{"font", fontFamily}, {"size", pointSize},      {"bold", bold},
                         {"italic", italic},   {"underline", underline}, {"strikeOut", strikeOut}};
        if (textColor.isValid())
            text.insert("color", textColor.name());
        if (backColor.isValid())
            text.insert("background", backColor.name());
        o.insert("text", text);
    }
    if (hasParagraph) {
        o.insert("paragraph",
                 QJsonObject{{"alignment", alignment},
                             {"leftIndent", leftIndent},
                             {"rightIndent", rightIndent},
                             {"firstIndent", firstIndent},
                             {"spaceBefore", spaceBefore},
                             {"spaceAfter", spaceAfter},
                             {"lineSpacing", lineSpacing}});
    }
    return o;
}

std::optional<StyleTemplate> StyleTemplate::fromJson(const QJsonObject& o, QString* why)
{
    StyleTemplate t;
    // Surrounding spaces are dropped, so a name made only of spaces counts as none.
    t.name = o.value("name").toString().trimmed();
    if (t.name.isEmpty()) {
        *why = QStringLiteral("a style has no name");
        return std::nullopt;
    }
    // Appended to each value error below, for example "\"size\" must be a number from 1 to 1638
    // (style \"Title\")".
    const QString in = QStringLiteral(" (style \"%1\")").arg(t.name);
    const QJsonValue text = o.value("text");
    const QJsonValue paragraph = o.value("paragraph");
    // A part given as anything other than an object counts as absent.
    t.hasText = text.isObject();
    t.hasParagraph = paragraph.isObject();
    if (!t.hasText && !t.hasParagraph) {
        *why = QStringLiteral("the style \"%1\" has neither a text nor a paragraph style").arg(t.name);
        return std::nullopt;
    }
    if (t.hasText) {
        const QJsonObject x = text.toObject();
        // A missing font keeps the default family; a font that is present must be a non-blank
        // string.
        if (x.contains("font")) {
            t.fontFamily = x.value("font").toString().trimmed();
            if (t.fontFamily.isEmpty()) {
                *why = QStringLiteral("\"font\" must name a font") + in;
                return std::nullopt;
            }
        }
        // The chain stops at the first failing member, whose reader has already set *why; members
        // that are absent keep the defaults of StyleTemplate.
        if (!readNumber(x, "size", kMinPointSize, kMaxPointSize, t.pointSize, why) || !readBool(x, "bold", t.bold, why)
            || !readBool(x, "italic", t.italic, why) || !readBool(x, "underline", t.underline, why)
            || !readBool(x, "strikeOut", t.strikeOut, why) || !readColor(x, "color", t.textColor, why)
            || !readColor(x, "background", t.backColor, why)) {
            *why += in;
            return std::nullopt;
        }
    }
    if (t.hasParagraph) {
        const QJsonObject p = paragraph.toObject();
        // Read into doubles because readNumber only fills doubles, and converted back once every
        // check has passed.
        double alignment = t.alignment;
        double lineSpacing = t.lineSpacing;
        if (!readNumber(p, "alignment", Left, Justify, alignment, why)
            || !readNumber(p, "leftIndent", -kMaxIndent, kMaxIndent, t.leftIndent, why)
            || !readNumber(p, "rightIndent", -kMaxIndent, kMaxIndent, t.rightIndent, why)
            || !readNumber(p, "firstIndent", -kMaxIndent, kMaxIndent, t.firstIndent, why)
            || !readNumber(p, "spaceBefore", 0, kMaxIndent, t.spaceBefore, why)
            || !readNumber(p, "spaceAfter", 0, kMaxIndent, t.spaceAfter, why)
            || !readNumber(p, "lineSpacing", 1, kMaxLineSpacing, lineSpacing, why)) {
            *why += in;
            return std::nullopt;
        }
        // int() truncates, so 2.9 becomes 2 (Center) and a line spacing of 150.7 becomes 150.
        t.alignment = int(alignment);
        t.lineSpacing = int(lineSpacing);
    }
    return t;
}

}  // namespace brevann
