#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace brevann {

// The text "Date and Time" inserts: the user's pattern, or the locale's
// short date and long time when the pattern is empty.
QString dateTimeText(const QDateTime& time, const QString& pattern, const QLocale& locale = QLocale());

}  // namespace brevann
