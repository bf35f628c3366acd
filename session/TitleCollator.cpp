#include "session/TitleCollator.h"

namespace brevann {

namespace {

QLocale collationLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

}  // namespace

TitleCollator::TitleCollator(const QLocale& locale) : m_collator(collationLocale(locale))
{
    // Spelled out rather than trusting the defaults: each is part of how the
    // list is meant to sort.
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
    m_collator.setIgnorePunctuation(false);
    m_collator.setNumericMode(false);
}

QCollatorSortKey TitleCollator::key(const QString& title) const
{
    return m_collator.sortKey(title);
}

int TitleCollator::compare(const QString& a, const QString& b) const
{
    return m_collator.compare(a, b);
}

}  // namespace brevann
