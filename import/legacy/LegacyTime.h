#pragma once

#include <QDateTime>
#include <QString>

namespace brevann {

// The old program kept times as a day count: days since 1899-12-30, the
// fraction being the time of day. Its files write it as a decimal number
// with a point, whatever the machine's locale.

// The day count the text holds; 0 for a text that is not such a number
// (and for values no calendar date can carry).
double dayCountFromText(const QString& text);

// The day count of a local date-time, to the millisecond.
double dayCountFromDateTime(const QDateTime& dt);

// The stored time-stamp form "yyyy.MM.dd hh:mm:ss:zzz" of a day count;
// 0 gives "1899.12.30 00:00:00:000". Written from the calendar fields, so a
// daylight-saving gap never moves the time.
QString dayCountToTimestamp(double days);

}  // namespace brevann
