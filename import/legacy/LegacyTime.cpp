#include "import/legacy/LegacyTime.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace brevann {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
// 0001-01-01 and 9999-12-31 as day counts: beyond them a four-digit year
// cannot be written, so such values count as no time at all.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958466.0;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

bool usable(double days)
{
    return std::isfinite(days) && days >= kFirstDay && days < kLastDay;
}

}  // namespace

double dayCountFromText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);  // QString::toDouble is locale-free
    return ok && usable(value) ? value : 0.0;
}

double dayCountFromDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0.0;
    return double(epoch().daysTo(dt.date())) + double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
}

QString dayCountToTimestamp(double days)
{
    if (!usable(days))
        days = 0.0;
    // The whole part counts days (also below zero); the fraction is always
    // the time after midnight of that day.
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * double(kMsPerDay));
    QDate date = epoch().addDays(qint64(whole));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        date = date.addDays(1);
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return date.toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char(' ')
        + time.toString(QStringLiteral("hh:mm:ss:zzz"));
}

}  // namespace brevann
