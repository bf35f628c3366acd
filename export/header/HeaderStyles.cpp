/*
 * Keeps the list of header style templates and their text file in the user's settings folder. load
 * makes sure the user's file exists through ensureFileFromProgramFolder and parses it with
 * fromText; save writes toText back. insert, remove and move edit the list in memory. fromText
 * reads INI-like [Template …] sections whose keys set a HeaderStyle's fields, ignoring anything it
 * does not understand, and toText writes each field in a form fromText reads again. The list never
 * ends up empty: the constructor, fromText and remove all put a default style in when it would be.
 */
#include "export/header/HeaderStyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "services/FileHelpers.h"
#include "settings/AppFolders.h"
#include "settings/IniFile.h"
#include "store/Folders.h"

namespace brevann {

namespace {

// A stored colour is kNoColor, an RGB value in 0..0xFFFFFF, or one of the kSystemColorCount values
// starting at kSystemColorBase.
constexpr int kSystemColorBase = static_cast<int>(0xFF000000u);
constexpr int kSystemColorCount = 31;

bool isStoredColor(int value)
{
    if (value == kNoColor)
        return true;
    if (value >= 0 && value <= 0xFFFFFF)
        return true;
    return value >= kSystemColorBase && value < kSystemColorBase + kSystemColorCount;
}

// The stored value keeps red in the low byte, so 0x302010 is written as "#102030". Values that are
// neither RGB nor kNoColor are written as "0x" and eight hex digits.
QString colorText(int value)
{
    if (value == kNoColor)
        return QStringLiteral("none");
    if (value >= 0 && value <= 0xFFFFFF) {
        const int r = value & 0xFF, g = (value >> 8) & 0xFF, b = (value >> 16) & 0xFF;
        return QStringLiteral("#%1%2%3")
            .arg(r, 2, 16, QLatin1Char('0'))
            .arg(g, 2, 16, QLatin1Char('0'))
            .arg(b, 2, 16, QLatin1Char('0'))
            .toUpper();
    }
    return QStringLiteral("0x") + QStringLiteral("%1").arg(static_cast<uint>(value), 8, 16, QLatin1Char('0')).toUpper();
}

// "#RRGGBB", "none" or a stored colour number.
bool parseColor(const QString& text, int* value)
{
    if (text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        *value = kNoColor;
        return true;
    }
    // "#102030" gives rgb 0x102030, stored with its outer bytes swapped as 0x302010, the inverse
    // of colorText. Any length other than seven characters, or a non-hex digit, is refused.
    if (text.startsWith(QLatin1Char('#'))) {
        if (text.size() != 7)
            return false;
        bool ok = false;
        const uint rgb = text.mid(1).toUInt(&ok, 16);
        if (!ok)
            return false;
        *value = static_cast<int>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        return true;
    }
    // Any other text must be an integer that isStoredColor accepts.
    int number = 0;
    if (!IniFile::parseInteger(text, number) || !isStoredColor(number))
        return false;
    *value = number;
    return true;
}

// Each parse helper writes *value only on success, so a bad value leaves the field as it was.
bool parseBool(const QString& text, bool* value)
{
    static const QStringList yes = {"1", "true", "yes", "on"};
    static const QStringList no = {"0", "false", "no", "off"};
    if (yes.contains(text, Qt::CaseInsensitive)) {
        *value = true;
        return true;
    }
    if (no.contains(text, Qt::CaseInsensitive)) {
        *value = false;
        return true;
    }
    return false;
}

bool parseRange(const QString& text, int low, int high, int* value)
{
    int number = 0;
    if (!IniFile::parseInteger(text, number) || number < low || number > high)
        return false;
    *value = number;
    return true;
}

bool parseAlignment(const QString& text, HeaderStyle::Alignment* value)
{
    // Matching is case-insensitive. The digits 0, 1 and 2 are accepted as well as the names, but
    // only the names are ever written.
    const QString t = text.toLower();
    if (t == QLatin1String("left") || t == QLatin1String("0"))
        *value = HeaderStyle::AlignLeft;
    else if (t == QLatin1String("center") || t == QLatin1String("centre") || t == QLatin1String("1"))
        *value = HeaderStyle::AlignCenter;
    else if (t == QLatin1String("right") || t == QLatin1String("2"))
        *value = HeaderStyle::AlignRight;
    else
        return false;
    return true;
}

QString alignmentText(HeaderStyle::Alignment alignment)
{
    switch (alignment) {
    case HeaderStyle::AlignCenter:
        return QStringLiteral("center");
    case HeaderStyle::AlignRight:
        return QStringLiteral("right");
    case HeaderStyle::AlignLeft:
        break;
    }
    return QStringLiteral("left");
}

// A name written so that reading gives it back: one line, and quoted when
// the reader would otherwise take its own quotation marks away.
QString nameText(const QString& name)
{
    QString v = name;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    v = v.trimmed();
    // Example: the name 'abc', quotes included, is written as "'abc'", so taking off the outer
    // quotes on reading gives back 'abc'. Line breaks become spaces first.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = QLatin1Char('"') + v + QLatin1Char('"');
    return v;
}

void applyKey(HeaderStyle& style, const QString& key, const QString& value)
{
    // Keys compare case-insensitively and unknown keys are ignored. When a key is given twice, its
    // last valid value wins, and an empty Name or FontFamily keeps the default.
    const QString k = key.toLower();
    if (k == QLatin1String("name")) {
        if (!value.isEmpty())
            style.name = value;
    } else if (k == QLatin1String("fontfamily")) {
        if (!value.isEmpty())
            style.fontFamily = value;
    } else if (k == QLatin1String("fontsize")) {
        // A size out of range keeps the current value rather than being clamped.
        parseRange(value, HeaderStyle::kMinFontSize, HeaderStyle::kMaxFontSize, &style.fontSize);
    } else if (k == QLatin1String("bold")) {
        parseBool(value, &style.bold);
    } else if (k == QLatin1String("italic")) {
        parseBool(value, &style.italic);
    } else if (k == QLatin1String("underline")) {
        parseBool(value, &style.underline);
    } else if (k == QLatin1String("textcolor")) {
        parseColor(value, &style.textColor);
    } else if (k == QLatin1String("backcolor")) {
        parseColor(value, &style.backColor);
    } else if (k == QLatin1String("alignment")) {
        parseAlignment(value, &style.alignment);
    } else if (k == QLatin1String("padding")) {
        parseRange(value, 0, HeaderStyle::kMaxPadding, &style.padding);
    } else if (k == QLatin1String("borderwidth")) {
        parseRange(value, 0, HeaderStyle::kMaxBorderWidth, &style.borderWidth);
    } else if (k == QLatin1String("bordercolor")) {
        parseColor(value, &style.borderColor);
    }
}

}  // namespace

HeaderStyles::HeaderStyles() : styles_{HeaderStyle{}}
{
}

QString HeaderStyles::fileName()
{
    return programBaseName() + QStringLiteral(".header.styles");
}

QString HeaderStyles::userFile()
{
    return getSettingsFolder() + fileName();
}

bool HeaderStyles::load(QString* error)
{
    const QString path = userFile();
    QString why;
    // If the user's file cannot be provided, the styles are reset to defaults and the reason is
    // passed out.
    if (!ensureFileFromProgramFolder(path, &why)) {
        *this = HeaderStyles();
        if (error)
            *error = why;
        return false;
    }
    return loadFrom(path, error);
}

bool HeaderStyles::loadFrom(const QString& path, QString* error)
{
    QFile file(path);
    // A file that cannot be opened resets the styles to defaults. The message tells an existing
    // but unreadable file apart from a missing one.
    if (!file.open(QIODevice::ReadOnly)) {
        *this = HeaderStyles();
        if (error) {
            *error = QFileInfo::exists(path) ? QStringLiteral("Can not read header styles from \"") + path
                    + QStringLiteral("\":\r\n") + file.errorString()
                                             : fileNotFoundText(path);
        }
        return false;
    }
    *this = fromText(file.readAll());
    return true;
}

bool HeaderStyles::save(QString* error) const
{
    return saveTo(userFile(), error);
}

bool HeaderStyles::saveTo(const QString& path, QString* error) const
{
    // The containing folder is created first, so a settings folder that does not exist yet can
    // take the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString reason;
    if (writeFileReplacing(path, toText(), &reason))
        return true;
    if (error)
        *error = QStringLiteral("Can not save header styles to \"") + path + QStringLiteral("\":\r\n") + reason;
    return false;
}

bool HeaderStyles::restoreDefaults(QString* error)
{
    const QString path = userFile();
    // With the user's file gone, load runs again through ensureFileFromProgramFolder, so the
    // styles come from whatever file it provides.
    if (!deleteFileIfExists(path)) {
        if (error)
            *error = QStringLiteral("Can not delete \"") + path + QStringLiteral("\".");
        return false;
    }
    return load(error);
}

QByteArray HeaderStyles::toText() const
{
    QString out;
    out += QStringLiteral("; Brevann header style templates, one section per template in list order.\n"
                          "; Colours: #RRGGBB, none, or a stored colour number; font size in points,\n"
                          "; padding and border width in pixels; alignment left, center or right.\n");
    for (int i = 0; i < count(); ++i) {
        const HeaderStyle& s = styles_.at(i);
        // Sections are numbered by position. fromText ignores the number and takes the templates
        // in file order.
        out += QStringLiteral("\n[Template %1]\n").arg(i);
        auto key = [&out](const char* name, const QString& value) {
            out += QLatin1String(name) + QLatin1Char('=') + value + QLatin1Char('\n');
        };
        auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        key("Name", nameText(s.name));
        key("FontFamily", nameText(s.fontFamily));
        key("FontSize", QString::number(s.fontSize));
        key("Bold", flag(s.bold));
        key("Italic", flag(s.italic));
        key("Underline", flag(s.underline));
        key("TextColor", colorText(s.textColor));
        key("BackColor", colorText(s.backColor));
        key("Alignment", alignmentText(s.alignment));
        key("Padding", QString::number(s.padding));
        key("BorderWidth", QString::number(s.borderWidth));
        key("BorderColor", colorText(s.borderColor));
    }
    return out.toUtf8();
}

HeaderStyles HeaderStyles::fromText(const QByteArray& text)
{
    HeaderStyles result;
    // The constructor's default style is dropped, so that only templates from the text count.
    result.styles_.clear();
    QByteArray bytes = text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    HeaderStyle* current = nullptr;
    for (const QString& raw : lines) {
        // Trimming also drops a carriage return at the end of a line, so CRLF files read like LF
        // files.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString section = line.mid(1, line.size() - 2).trimmed();
            // Other sections are left to other readers (or older versions).
            if (section.startsWith(QLatin1String("Template"), Qt::CaseInsensitive)) {
                result.styles_.append(HeaderStyle{});
                current = &result.styles_.last();
            } else {
                current = nullptr;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines before the first template section or inside other sections are skipped, as are
        // lines with no '=' or with nothing before it.
        if (!current || eq <= 0)
            continue;
        applyKey(*current, line.left(eq).trimmed(), IniFile::cleanValue(line.mid(eq + 1)));
    }
    if (result.styles_.isEmpty())
        result.styles_.append(HeaderStyle{});
    return result;
}

void HeaderStyles::insert(int number, const HeaderStyle& style)
{
    // The index is clamped: with three styles, insert(7, s) appends and insert(-1, s) prepends.
    styles_.insert(qBound(0, number, count()), style);
}

void HeaderStyles::remove(int number)
{
    // An out-of-range number does nothing, and removing the only style leaves a default one in its
    // place.
    if (!isValidNumber(number))
        return;
    styles_.removeAt(number);
    if (styles_.isEmpty())
        styles_.append(HeaderStyle{});
}

void HeaderStyles::move(int from, int to)
{
    // Both indexes must be valid; otherwise the list is left unchanged.
    if (!isValidNumber(from) || !isValidNumber(to))
        return;
    styles_.move(from, to);
}

}  // namespace brevann
