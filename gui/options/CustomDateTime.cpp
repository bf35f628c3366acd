#include "gui/options/CustomDateTime.h"

#include <QLocale>

namespace brevann {

bool isUsableDateTimePattern(const QString& pattern)
{
    // The letters Qt's QDateTime::toString reads as fields; anything else,
    // and everything between single quotes, is copied as it stands.
    static const QString fields = QStringLiteral("dMyhHmszaApPtz");
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && fields.contains(c))
            return true;
    }
    return false;
}

QString formatCustomDateTime(const QString& pattern, const QDateTime& when, bool* usable)
{
    const bool ok = pattern.isEmpty() || isUsableDateTimePattern(pattern);
    if (usable)
        *usable = ok;
    if (pattern.isEmpty() || !ok)
        return QLocale().toString(when, QLocale::ShortFormat);
    return when.toString(pattern);
}

}  // namespace brevann
