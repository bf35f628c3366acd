#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>

namespace brevann {

// Orders card titles the way the user's language does: letters alphabetically
// first, and texts that differ only in case with lower case first (ICU's
// default for almost every locale); punctuation and blanks count as ordinary
// characters ("a-b" sorts before "ab", never equal to it); digits compare as
// characters, so "item10" sorts before "item9".
//
// The C/POSIX locale (LANG=C, common on servers and in containers) would give
// plain code-point order with every upper-case letter before "a"; it is
// replaced by the language-neutral order of English.
//
// Known limit: a few locales (Danish, Maltese) put upper case first in their
// collation data, and QCollator offers no switch to change that.
class TitleCollator {
public:
    explicit TitleCollator(const QLocale& locale = QLocale());

    // Keys compare in the same order as compare(); build them once per title
    // when sorting many titles.
    QCollatorSortKey key(const QString& title) const;

    // Negative, zero or positive.
    int compare(const QString& a, const QString& b) const;

    QLocale locale() const { return m_collator.locale(); }

private:
    QCollator m_collator;
};

}  // namespace brevann
