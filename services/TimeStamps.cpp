#include "services/TimeStamps.h"

#include <QDate>
#include <QTime>
#include <mutex>

namespace brevann {

namespace {

// Reads an unsigned decimal field of minDigits..maxDigits ASCII digits at
// pos; advances pos. Locale digits are deliberately not accepted.
bool readField(const QString& text, qsizetype& pos, int minDigits, int maxDigits, int& value)
{
    int digits = 0;
    value = 0;
    while (pos < text.size() && digits < maxDigits) {
        const QChar c = text.at(pos);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        ++pos;
        ++digits;
    }
    return digits >= minDigits;
}

bool expect(const QString& text, qsizetype& pos, char c)
{
    if (pos < text.size() && text.at(pos) == QLatin1Char(c)) {
        ++pos;
        return true;
    }
    return false;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString datePart(const QDateTime& dt)
{
    const QDate d = dt.date();
    return QString::number(d.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('.') + twoDigits(d.month())
        + QLatin1Char('.') + twoDigits(d.day());
}

}  // namespace

QString formatTimestamp(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    const QTime t = dt.time();
    return datePart(dt) + QLatin1Char(' ') + twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute())
        + QLatin1Char(':') + twoDigits(t.second()) + QLatin1Char(':')
        + QString::number(t.msec()).rightJustified(3, QLatin1Char('0'));
}

QDateTime parseTimestamp(const QString& input, const QDateTime& fallback)
{
    const QString text = input.trimmed();
    qsizetype pos = 0;
    int year = 0, month = 0, day = 0;
    if (!readField(text, pos, 4, 4, year) || !expect(text, pos, '.') || !readField(text, pos, 1, 2, month)
        || !expect(text, pos, '.') || !readField(text, pos, 1, 2, day))
        return fallback;
    const QDate date(year, month, day);
    if (!date.isValid())
        return fallback;

    int hour = 0, minute = 0, second = 0, msec = 0;
    if (pos < text.size()) {
        if (!expect(text, pos, ' '))
            return fallback;
        while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
            ++pos;
        if (!readField(text, pos, 1, 2, hour) || !expect(text, pos, ':') || !readField(text, pos, 1, 2, minute))
            return fallback;
        if (expect(text, pos, ':')) {
            if (!readField(text, pos, 1, 2, second))
                return fallback;
            if (expect(text, pos, ':') && !readField(text, pos, 1, 3, msec))
                return fallback;
        }
        if (pos != text.size())
            return fallback;
    }
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return fallback;
    return QDateTime(date, time);
}

QDateTime parseTimestampOrNow(const QString& text)
{
    return parseTimestamp(text, QDateTime::currentDateTime());
}

QString displayTimestamp(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QDateTime dt = parseTimestampOrNow(text);
    return datePart(dt) + QLatin1Char(' ') + twoDigits(dt.time().hour()) + QLatin1Char(':')
        + twoDigits(dt.time().minute());
}

QString nowTimestamp()
{
    // The C library looks at the zone file each time it is asked for the
    // local time, and cards are stamped thousands a second in an import. The
    // offset from UTC is kept until the next whole minute, where every change
    // of the zone's offset falls; the wall-clock fields are then those of
    // the UTC date-time moved by the offset.
    static std::mutex guard;
    static qint64 validUntil = 0;
    static qint64 offsetMs = 0;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    qint64 offset = 0;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (utc >= validUntil || utc < validUntil - 60000) {
            offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc()) * 1000;
            validUntil = (utc / 60000 + 1) * 60000;
        }
        offset = offsetMs;
    }
    return formatTimestamp(QDateTime::fromMSecsSinceEpoch(utc + offset, Qt::UTC));
}

}  // namespace brevann
