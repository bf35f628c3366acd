/*
 * Small text helpers with no shared state apart from two static tables: the CRC table of pathHash,
 * built on first use, and the byte table of decodeWindows1252. Positions from posFrom and
 * posWholeWord are 1-based, with 0 for absent, and posWholeWord walks the text by calling posFrom
 * again and again. tryParseFloatAnySeparator runs the same strict syntax check once for each
 * decimal separator. That check rewrites the number with '.' so the C locale can convert it,
 * whatever the user's locale is.
 */
#include "services/TextHelpers.h"

#include <QLocale>
#include <QUuid>

#include <array>
#include <cmath>

namespace brevann {

QString quoteSql(const QString& text)
{
    // Example: it's becomes it''s; replace works on the copy, so the argument is left unchanged.
    QString result = text;
    return result.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString escapeAmpersands(const QString& text)
{
    QString result = text;
    return result.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString textBefore(const QString& text, const QString& marker)
{
    // Checked first because indexOf would find an empty marker at position 0.
    if (marker.isEmpty())
        return {};
    const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : text.left(at);
}

QString textAfter(const QString& text, const QString& marker)
{
    if (marker.isEmpty())
        return {};
    const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    // Example: text "Name: Bob" with marker "name:" matches at 0 despite the case, and the part
    // after the marker's length is " Bob".
    return at < 0 ? QString() : text.mid(at + marker.size());
}

int posFrom(const QString& needle, const QString& text, int start)
{
    // A start past the end cannot match; a start equal to the size still searches the last
    // character.
    if (needle.isEmpty() || start > text.size())
        return 0;
    // Turns the 1-based start into a 0-based index; 0 or below searches from the beginning.
    // Example: needle "b", text "abc", start 1: from is 0, indexOf gives 1, and the result is 2.
    const qsizetype from = start > 0 ? start - 1 : 0;
    const qsizetype at = text.indexOf(needle, from, Qt::CaseSensitive);
    return at < 0 ? 0 : int(at + 1);
}

int posWholeWord(const QString& word, const QString& text)
{
    const QChar blank(QLatin1Char(' '));
    int pos = posFrom(word, text, 1);
    while (pos > 0) {
        // before and after are the 0-based indexes of the characters around the hit. Example: word
        // "ab" in "xab ab": the hit at 2 has "x" before it; the next search from 3 finds 5, which
        // has a blank before and the text end after, so 5 is returned.
        const qsizetype before = pos - 2;
        const qsizetype after = pos - 1 + word.size();
        const bool freeBefore = before < 0 || text.at(before) == blank;
        const bool freeAfter = after >= text.size() || text.at(after) == blank;
        if (freeBefore && freeAfter)
            return pos;
        // Searching from one past the hit lets matches overlap; an empty word never matches, since
        // posFrom gives 0 for it.
        pos = posFrom(word, text, pos + 1);
    }
    return 0;
}

qint64 stringsByteSize(const QStringList& lines)
{
    qint64 size = 0;
    // Example: {"ab", ""} gives 4 + 2 = 6.
    for (const QString& line : lines)
        size += line.size() + 2;
    return size;
}

QString formatThousands(qint64 value)
{
    // The C locale omits group separators by default; they are the point here.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString replacePlaceholder(const QString& templ, const QString& value)
{
    QString result = templ;
    return result.replace(QLatin1String("^[1]^"), value);
}

void removeEmptyLines(QStringList& lines)
{
    // Walks backwards so that removing an entry never shifts one still to be visited.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).isEmpty())
            lines.removeAt(i);
    }
}

namespace {

bool isDigit(QChar c)
{
    // Accepts ASCII digits only, unlike QChar::isDigit, which also accepts the digits of other
    // scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Checks the number syntax with the given decimal separator and, if it is
// right, whether the value fits a double.
bool parsesWithSeparator(const QString& text, QChar separator)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Characters up to U+0020 are skipped at both ends in the same way.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;

    QString normal;  // the same number with '.' for the C-locale conversion
    qsizetype i = begin;
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        normal += text.at(i++);
    int digits = 0;
    while (i < end && isDigit(text.at(i))) {
        normal += text.at(i++);
        ++digits;
    }
    // At most one separator is taken; a second one stops the scan and fails the i != end check
    // below. Example with ',': "1,5e3" becomes "1.5e3", which gives 1500.
    if (i < end && text.at(i) == separator) {
        normal += QLatin1Char('.');
        ++i;
        while (i < end && isDigit(text.at(i))) {
            normal += text.at(i++);
            ++digits;
        }
    }
    // Digits on either side of the separator count, so ".5" and "5." pass, but a lone separator or
    // a text that starts with "e" does not.
    if (digits == 0)
        return false;
    if (i < end && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        normal += QLatin1Char('e');
        ++i;
        if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            normal += text.at(i++);
        int exponentDigits = 0;
        while (i < end && isDigit(text.at(i))) {
            normal += text.at(i++);
            ++exponentDigits;
        }
        // "1e" or "1e+" has no exponent digits and is refused.
        if (exponentDigits == 0)
            return false;
    }
    if (i != end)
        return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(normal, &ok);
    // An exponent that underflows still names a number; only overflow fails.
    return std::isfinite(value) && (ok || value == 0.0);
}

std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table{};
    // Each entry is the value n after eight steps that shift it right and XOR in the constant
    // whenever the bit shifted out was 1.
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}

}  // namespace

bool tryParseFloatAnySeparator(const QString& text)
{
    // "1.5" passes the first check; "1,5" fails it at the comma and passes the second; "1.234,5"
    // fails both.
    return parsesWithSeparator(text, QLatin1Char('.')) || parsesWithSeparator(text, QLatin1Char(','));
}

QString pathHash(const QString& text)
{
    static const std::array<quint32, 256> table = makeCrcTable();
    quint32 value = 0;
    for (const QChar ch : text) {
        // Code units above 255 have no table entry of their own: the whole
        // unit is XORed with the running value and the low byte is the index.
        // For units up to 255 this is the same as c XOR (value AND 255), and
        // the result stays the same for the same text in every run.
        const quint32 index = (quint32(ch.unicode()) ^ value) & 0xFFu;
        value = (value >> 8) ^ table[index];
    }
    // The CRC has at most eight hexadecimal digits, so the result always starts with at least 24
    // zeros; for example, 0x1A gives 30 zeros followed by 1A.
    return QString::number(value, 16).toUpper().rightJustified(32, QLatin1Char('0'));
}

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString platformSuffix()
{
    return sizeof(void*) == 8 ? QStringLiteral(" (64 bit)") : QStringLiteral(" (32 bit)");
}

QString decodeWindows1252(QByteArrayView bytes)
{
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString text;
    // One UTF-16 unit per byte, because every byte becomes exactly one character.
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar b = static_cast<uchar>(c);
        // All other bytes keep their value as the code point, as in Latin-1.
        text.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return text;
}

QString trimBlanksAndControls(const QString& text)
{
    // Other_Control is the Cc category, which also covers DEL and U+0080 to U+009F; characters
    // between the two ends are kept as they are.
    const auto isNothing = [](QChar c) { return c.unicode() <= 0x20 || c.category() == QChar::Other_Control; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isNothing(text[begin]))
        ++begin;
    while (end > begin && isNothing(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString blankControls(const QString& text)
{
    QString result = text;
    // The copy is changed through references, so each control becomes one blank and the length
    // stays the same.
    for (QChar& c : result)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return result;
}

}  // namespace brevann
