/*
 * Every public read loads the whole file into a Content (its lines, line ending and byte-order
 * mark) and scans it; every write loads it, edits the line list through setValue or by removing
 * lines, and stores it back in one go. The anonymous helpers classify lines: sectionHeader and
 * keyLine decide what a line is, and sameName gives the case-insensitive match that sections and
 * keys both use. Lines that are neither headers nor keys pass through untouched, so comments and
 * blank lines survive a rewrite. Nothing is kept between calls except the path.
 */
#include "settings/IniFile.h"

#include <QFile>

#include <algorithm>
#include <limits>

#include "services/FileHelpers.h"
#include "services/TimeStamps.h"

namespace brevann {

namespace {

// A section header: after trimming, the line starts with '[' and ends with ']'.
bool sectionHeader(const QString& line, QString* name)
{
    // A bare "[]" is still a header, with an empty name; "[ Main ]" gives "Main".
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// A key line: a non-empty name before the first '='; comments are not keys.
bool keyLine(const QString& line, QString* key, QString* rawValue)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // eq is 0 for a line like "=x", which has no name, and -1 when the line has no '=' at all.
    if (eq <= 0)
        return false;
    *key = t.left(eq).trimmed();
    if (key->isEmpty())
        return false;
    // rawValue may be null when only the key matters, as in setValue and deleteKey.
    if (rawValue)
        *rawValue = t.mid(eq + 1);
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString oneLine(const QString& value)
{
    QString v = value;
    // CRLF is replaced first so that it becomes one blank, not two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path))
{
}

bool IniFile::exists() const
{
    return QFile::exists(path_);
}

IniFile::Content IniFile::load() const
{
    Content content;
    QFile file(path_);
    // A missing or unopenable file reads as empty Content with "\n" endings and no BOM, so a later
    // write creates the file in that form.
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        content.bom = true;
        bytes.remove(0, 3);
    }
    // A single CRLF anywhere makes the whole file count as CRLF, and store then ends every line
    // with it.
    if (bytes.contains("\r\n"))
        content.eol = QStringLiteral("\r\n");
    const QString text = QString::fromUtf8(bytes);
    content.lines = text.split(QLatin1Char('\n'));
    // Text that ends in a line break splits into a trailing empty string; dropping it lets store,
    // which adds eol after every line, give back the same bytes.
    if (!content.lines.isEmpty() && content.lines.back().isEmpty())
        content.lines.removeLast();
    for (QString& line : content.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return content;
}

void IniFile::store(const Content& content) const
{
    // Renaming a new file into place would succeed on a read-only file too;
    // the read-only attribute is the user's way to freeze the settings.
    if (isReadOnlyFile(path_))
        throw SettingsError(readOnlyFileText(path_));

    QByteArray bytes;
    if (content.bom)
        bytes += "\xEF\xBB\xBF";
    const QByteArray eol = content.eol.toUtf8();
    for (const QString& line : content.lines) {
        bytes += line.toUtf8();
        bytes += eol;
    }
    QString reason;
    if (!writeFileReplacing(path_, bytes, &reason))
        throw SettingsError(QStringLiteral("Can not write settings file \"") + path_ + QStringLiteral("\":\r\n")
                            + reason);
}

bool IniFile::findValue(const Content& content, const QString& section, const QString& key, QString* value) const
{
    // Sections may repeat: each header sets inSection again, so a key is also found in a later
    // block, and the first matching line in file order wins.
    bool inSection = false;
    QString name, k, raw;
    for (const QString& line : content.lines) {
        if (sectionHeader(line, &name)) {
            inSection = sameName(name, section);
        } else if (inSection && keyLine(line, &k, &raw) && sameName(k, key)) {
            if (value)
                *value = IniFile::cleanValue(raw);
            return true;
        }
    }
    return false;
}

void IniFile::setValue(Content& content, const QString& section, const QString& key, const QString& value)
{
    // keyLine never reads back a line with a blank name, so a blank key is dropped without writing
    // anything.
    if (key.trimmed().isEmpty())
        return;
    QStringList& lines = content.lines;
    bool inSection = false;
    qsizetype sectionEnd = -1;  // last non-blank line of the first block of the section
    bool firstBlockDone = false;
    QString name, k;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (sectionHeader(line, &name)) {
            // Reaching any header while inside the section ends its first block; later blocks are
            // still searched for the key, but a new key is never added to them.
            if (inSection)
                firstBlockDone = true;
            inSection = sameName(name, section);
            // sectionEnd starts at the header itself, so a key added to an empty section goes
            // right after "[name]".
            if (inSection && !firstBlockDone && sectionEnd < 0)
                sectionEnd = i;
            continue;
        }
        if (!inSection)
            continue;
        if (keyLine(line, &k, nullptr) && sameName(k, key)) {
            // Only the first matching line is rewritten, and it keeps the key spelled as in the
            // file: "Size=3" stays "Size=..." when key is "size".
            lines[i] = k + QLatin1Char('=') + oneLine(value);
            return;
        }
        // Blank lines are not counted, so a new key lands before the blank line that separates the
        // section from the next one.
        if (!firstBlockDone && !line.trimmed().isEmpty())
            sectionEnd = i;
    }
    const QString newLine = key + QLatin1Char('=') + oneLine(value);
    if (sectionEnd >= 0) {
        lines.insert(sectionEnd + 1, newLine);
        return;
    }
    // A blank separator line goes before a new section unless the file is empty or already ends in
    // a blank line.
    if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
        lines.append(QString());
    lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    lines.append(newLine);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    QString value;
    return findValue(load(), section, key, &value) ? value : def;
}

bool IniFile::parseInteger(const QString& input, int& value)
{
    const QString text = input.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // One leading sign is allowed; "+" alone or "0x" alone leaves nothing to parse and fails
    // below.
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    const bool hex = text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0;
    if (hex)
        i += 2;
    if (i >= text.size())
        return false;
    // Decimal accepts -2147483648 to 2147483647; hexadecimal accepts any 32-bit pattern up to
    // 0xFFFFFFFF.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + quint64(digit);
        // Checking after each digit keeps magnitude at most 0xFFFFFFFF * 16 + 15 before the test,
        // well within quint64, so the loop cannot overflow.
        if (magnitude > limit)
            return false;
    }
    if (hex) {
        // Eight hexadecimal digits are a 32-bit pattern: 0xFF000000 is -16777216.
        const qint32 pattern = qint32(quint32(magnitude));
        // Negating the pattern 0x80000000 would overflow int, so "-0x80000000" is rejected.
        if (negative && pattern == std::numeric_limits<qint32>::min())
            return false;
        value = negative ? -pattern : pattern;
        return true;
    }
    // The value goes through qint64 so that "-2147483648", magnitude 0x80000000, becomes INT_MIN
    // without overflowing int.
    value = negative ? int(-qint64(magnitude)) : int(magnitude);
    return true;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    QString text;
    int value = 0;
    // A value that is present but cannot be parsed, such as "12px", also gives def.
    if (findValue(load(), section, key, &text) && parseInteger(text, value))
        return value;
    return def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // Only integers count: "true" cannot be parsed and gives def, while "2" gives true.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QDateTime IniFile::readDateTime(const QString& section, const QString& key, const QDateTime& def) const
{
    QString text;
    if (!findValue(load(), section, key, &text))
        return def;
    return parseTimestamp(text, def);
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findValue(load(), section, key, nullptr);
}

bool IniFile::sectionExists(const QString& section) const
{
    QString name;
    // Only a header line is needed, so a section with no keys still exists.
    for (const QString& line : load().lines) {
        if (sectionHeader(line, &name) && sameName(name, section))
            return true;
    }
    return false;
}

IniFile::Pairs IniFile::readSection(const QString& section) const
{
    Pairs pairs;
    bool inSection = false;
    QString name, k, raw;
    for (const QString& line : load().lines) {
        if (sectionHeader(line, &name)) {
            inSection = sameName(name, section);
        } else if (inSection && keyLine(line, &k, &raw)) {
            // The case-insensitive scan of earlier pairs keeps the first of "Size" and "size";
            // each new key costs a linear pass over the pairs.
            const bool seen =
                std::any_of(pairs.cbegin(), pairs.cend(), [&](const auto& p) { return sameName(p.first, k); });
            if (!seen)
                pairs.append({k, IniFile::cleanValue(raw)});
        }
    }
    return pairs;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    writeSection(section, {{key, value}});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDateTime(const QString& section, const QString& key, const QDateTime& value)
{
    writeString(section, key, formatTimestamp(value));
}

void IniFile::writeSection(const QString& section, const Pairs& pairs)
{
    // One load, every pair applied in order, and one store, so the file is written once however
    // many pairs there are.
    Content content = load();
    for (const auto& [key, value] : pairs)
        setValue(content, section, key, value);
    store(content);
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Content content = load();
    bool inSection = false;
    bool changed = false;
    QString name, k;
    // i advances only when no line was removed, so two adjacent matches are both deleted; matches
    // in every block of the section are removed.
    for (qsizetype i = 0; i < content.lines.size();) {
        const QString& line = content.lines.at(i);
        if (sectionHeader(line, &name)) {
            inSection = sameName(name, section);
        } else if (inSection && keyLine(line, &k, nullptr) && sameName(k, key)) {
            content.lines.removeAt(i);
            changed = true;
            continue;
        }
        ++i;
    }
    // An absent key leaves the file unwritten, so a read-only file throws only when there is
    // something to delete.
    if (changed)
        store(content);
}

QString IniFile::cleanValue(const QString& raw)
{
    QString v = raw.trimmed();
    // Quotes are removed only when both ends match: "'a\"" stays as it is, and a lone quote is too
    // short to strip.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

}  // namespace brevann
