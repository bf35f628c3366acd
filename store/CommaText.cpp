/*
 * Reads and writes comma text, a list of items separated by commas or blanks, where an item
 * holding a blank, comma or quote is wrapped in quotes with inner quotes doubled. Each edit parses
 * the whole text, changes the item list and formats it anew, so the result always comes back in
 * formatted form. Items of the form name=value act as settings, found by name without regard to
 * case, and cardColorOf reads the color setting as an int.
 */
#include "store/CommaText.h"

namespace brevann {

namespace {

bool isBlank(QChar c)
{
    // Control characters and the space both count as blanks.
    return c.unicode() <= 0x20;
}

bool needsQuotes(const QString& item)
{
    for (const QChar c : item) {
        if (isBlank(c) || c == u',' || c == u'"')
            return true;
    }
    return false;
}

// Index of the first item whose name (the part before the first "=") is name.
qsizetype indexOfName(const QStringList& items, const QString& name, qsizetype from = 0)
{
    for (qsizetype i = from; i < items.size(); ++i) {
        const qsizetype eq = items[i].indexOf(u'=');
        // Items without "=" never match, and only the first "=" splits, so "a=b=c" has name a and
        // value b=c.
        if (eq >= 0 && QStringView(items[i]).first(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

QStringList parseCommaText(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < n && isBlank(text[pos]))
            ++pos;
    };

    skipBlanks();
    // Blanks end an unquoted item as a comma does: "a b" gives two items, and "a,,b" gives a, an
    // empty item and b.
    while (pos < n) {
        QString item;
        if (text[pos] == u'"') {
            ++pos;
            // An unterminated quote takes the rest of the text.
            while (pos < n) {
                if (text[pos] == u'"') {
                    if (pos + 1 < n && text[pos + 1] == u'"') {
                        item += u'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += text[pos++];
            }
        } else {
            const qsizetype start = pos;
            while (pos < n && !isBlank(text[pos]) && text[pos] != u',')
                ++pos;
            item = text.mid(start, pos - start);
        }
        items.append(item);

        skipBlanks();
        if (pos < n && text[pos] == u',') {
            ++pos;
            // "a," ends with an empty item; blanks after the comma do not.
            if (pos == n)
                items.append(QString());
            skipBlanks();
        }
    }
    return items;
}

QString formatCommaText(const QStringList& items)
{
    // An empty text parses to no items, so a lone empty item is written as two quotes to survive a
    // round trip.
    if (items.size() == 1 && items.front().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += u',';
        const QString& item = items[i];
        if (needsQuotes(item)) {
            out += u'"';
            for (const QChar c : item) {
                if (c == u'"')
                    out += u'"';
                out += c;
            }
            out += u'"';
        } else {
            out += item;
        }
    }
    return out;
}

QString commaTextValue(const QString& commaText, const QString& name)
{
    const QStringList items = parseCommaText(commaText);
    const qsizetype i = indexOfName(items, name);
    // Absent gives a null string, which callers can tell apart from an empty value.
    if (i < 0)
        return QString();
    QString value = items[i].mid(items[i].indexOf(u'=') + 1);
    // Present but empty is not the same as absent.
    if (value.isNull())
        value = QString::fromLatin1("");
    return value;
}

QString setCommaTextValue(const QString& commaText, const QString& name, const QString& value)
{
    QStringList items = parseCommaText(commaText);
    const QString item = name + u'=' + value;
    const qsizetype i = indexOfName(items, name);
    // Only the first matching item is replaced; later duplicates stay.
    if (i >= 0)
        items[i] = item;
    else
        items.append(item);
    return formatCommaText(items);
}

QString removeCommaTextValue(const QString& commaText, const QString& name)
{
    QStringList items = parseCommaText(commaText);
    // All of them: a left-over duplicate would otherwise become the value.
    for (qsizetype i = indexOfName(items, name); i >= 0; i = indexOfName(items, name, i))
        items.removeAt(i);
    // When every item is gone, the result is an empty but non-null string.
    return items.isEmpty() ? QString::fromLatin1("") : formatCommaText(items);
}

int cardColorOf(const QString& settings)
{
    const QString value = commaTextValue(settings, QStringLiteral("color"));
    const qsizetype n = value.size();
    qsizetype pos = 0;
    const bool negative = n > 0 && value[0] == u'-';
    if (negative)
        ++pos;
    // An empty value, a missing color or a lone "-" gives -1; a leading "+" fails later as a
    // non-digit.
    if (pos == n)
        return -1;
    qint64 magnitude = 0;
    for (; pos < n; ++pos) {
        const char16_t c = value[pos].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        magnitude = magnitude * 10 + (c - u'0');
        // Stopping past 2^31 keeps the sum from overflowing, yet lets 2147483648 through for the
        // negative case: "-2147483648" yields the smallest int, while "2147483648" is refused at
        // the next check.
        if (magnitude > 0x80000000LL)
            return -1;
    }
    const qint64 result = negative ? -magnitude : magnitude;
    if (result > 0x7FFFFFFFLL)
        return -1;
    return int(result);
}

}  // namespace brevann
