/*
 * Builds the text that is inserted for a date and time, from the user's pattern or from the
 * locale's own formats.
 */
#include "gui/editor/DateTimeText.h"

namespace brevann {

QString dateTimeText(const QDateTime& time, const QString& pattern, const QLocale& locale)
{
    if (pattern.trimmed().isEmpty())
        return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + locale.toString(time.time(), QLocale::LongFormat);
    return locale.toString(time, pattern);
}

}  // namespace brevann
