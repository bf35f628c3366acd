#pragma once

#include <QDateTime>
#include <QString>

namespace brevann {

// Stored time stamps are local time written as "yyyy.MM.dd hh:mm:ss:zzz",
// always with '.' and ':' whatever the locale says, so files stay portable
// between machines and sort as text.

// The stored form of dt; empty for an invalid date-time.
QString formatTimestamp(const QDateTime& dt);

// Reads "yyyy.MM.dd", optionally followed by a blank and "hh:mm",
// "hh:mm:ss" or "hh:mm:ss:zzz". Anything else (an empty text included)
// gives fallback.
QDateTime parseTimestamp(const QString& text, const QDateTime& fallback);

// parseTimestamp with the current local time as fallback.
QDateTime parseTimestampOrNow(const QString& text);

// Empty for an empty text, else the time stamp shown as "yyyy.MM.dd hh:mm".
QString displayTimestamp(const QString& text);

// formatTimestamp of the current local time.
QString nowTimestamp();

}  // namespace brevann
