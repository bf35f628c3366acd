/*
 * Splits delimited text in two passes. splitDelimitedRecords cuts the whole text into records,
 * following quotes just far enough that line breaks inside quoted fields stay within their record.
 * splitDelimitedFields then splits each record into fields. In both, a quote opens a quoted field
 * only where a field starts, and a doubled quote inside one stands for a single quote.
 */
#include "import/text/DelimitedFields.h"

namespace brevann {

namespace {

// Blanks are hidden behind this mark while splitting so that they never
// count as the control characters that end an unquoted field.
const QString kBlankMark = QStringLiteral("^`~");

bool isSkipped(QChar c)
{
    // NUL is not skipped; blanks never reach this test, because the splitter has already replaced
    // them.
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

}  // namespace

QStringList splitDelimitedFields(const QString& record, QChar delimiter, QChar quote)
{
    QString line = record;
    // After this, a blank can neither be skipped nor match a blank delimiter; it comes back only
    // in the final replace, as does any "^`~" already in the text.
    line.replace(QLatin1Char(' '), kBlankMark);

    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && isSkipped(line.at(i)))
        ++i;
    while (i < n) {
        QString field;
        // Worked trace for "\"a\"\"b\";c": the doubled quote gives one, so the fields are a"b and
        // c. Text after a closing quote is not joined to the field; it starts a field of its own.
        if (!quote.isNull() && line.at(i) == quote) {
            ++i;
            while (i < n) {
                if (line.at(i) == quote) {
                    if (i + 1 < n && line.at(i + 1) == quote) {
                        field.append(quote);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.append(line.at(i));
                ++i;
            }
        } else {
            const qsizetype start = i;
            while (i < n && line.at(i) != delimiter && !isSkipped(line.at(i)))
                ++i;
            field = line.mid(start, i - start);
        }
        fields.append(field);
        // Worked traces: "a;b;" gives a, b and an empty last field; "a;;b" gives a, an empty field
        // and b. With TAB as delimiter, "a\t\tb" gives a and b, since both TABs are skipped here
        // as control characters.
        while (i < n && isSkipped(line.at(i)))
            ++i;
        if (i < n && line.at(i) == delimiter) {
            // The loop ends right after this, so without this line the empty last field would be
            // lost.
            if (i == n - 1)
                fields.append(QString());
            ++i;
            while (i < n && isSkipped(line.at(i)))
                ++i;
        }
    }
    for (QString& field : fields)
        field.replace(kBlankMark, QStringLiteral(" "));
    return fields;
}

QStringList splitDelimitedRecords(const QString& text, QChar delimiter, QChar quote)
{
    // Follows the field splitter just far enough to know whether a line
    // break falls inside a quoted field: a quote opens one only where a
    // field starts.
    QStringList records;
    const qsizetype n = text.size();
    qsizetype start = 0;
    // Starts true so that a quote as the very first character opens a field.
    bool atFieldStart = true;
    bool inQuote = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (inQuote) {
            if (c == quote) {
                if (i + 1 < n && text.at(i + 1) == quote) {
                    i += 2;
                    continue;
                }
                inQuote = false;
                atFieldStart = true;
            }
            ++i;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (i > start)
                records.append(text.mid(start, i - start));
            // A CR LF pair is consumed as one break, so it makes no empty record.
            i += (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
            start = i;
            atFieldStart = true;
            continue;
        }
        if (c.unicode() >= 1 && c.unicode() < 0x20) {
            // The field splitter skips control characters, so a quote after a TAB still opens a
            // field.
            atFieldStart = true;
        } else if (atFieldStart && !quote.isNull() && c == quote) {
            inQuote = true;
        } else if (c == delimiter && c != QLatin1Char(' ')) {
            // A blank never separates: the splitter hides blanks first.
            atFieldStart = true;
        } else {
            atFieldStart = false;
        }
        ++i;
    }
    // The last record needs no line break; an open quote takes everything up to the end.
    if (n > start)
        records.append(text.mid(start));
    return records;
}

}  // namespace brevann
