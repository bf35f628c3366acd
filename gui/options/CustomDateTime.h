#pragma once

#include <QDateTime>
#include <QString>

namespace brevann {

// The text of a date-time pattern for "Date and Time". Qt turns any text into
// some output, so a pattern counts as usable only when it holds at least one
// date or time field outside quotes; an empty or unusable pattern gives the
// locale's short date-time format instead, and *usable (when given) says
// whether the pattern itself was used. An empty pattern counts as usable.
QString formatCustomDateTime(const QString& pattern, const QDateTime& when, bool* usable = nullptr);

// True when pattern holds a date or time field outside quotes.
bool isUsableDateTimePattern(const QString& pattern);

}  // namespace brevann
