#include "session/TitleMatcher.h"

namespace brevann {

namespace {

// Length in UTF-16 units of the character starting at pos: a surrogate pair
// is one character to "_".
qsizetype charLength(QStringView s, qsizetype pos)
{
    if (s[pos].isHighSurrogate() && pos + 1 < s.size() && s[pos + 1].isLowSurrogate())
        return 2;
    return 1;
}

}  // namespace

TitleMatcher::TitleMatcher(const QString& filterText, bool fromStart) : m_text(fold(filterText)), m_fromStart(fromStart)
{
    m_hasWildcards = m_text.contains(u'%') || m_text.contains(u'_');
    if (!m_text.isEmpty())
        m_pattern = (fromStart ? QString() : QStringLiteral("%")) + m_text + u'%';
}

QString TitleMatcher::fold(const QString& title)
{
    return title.toCaseFolded();
}

bool TitleMatcher::matches(QStringView foldedTitle) const
{
    if (m_text.isEmpty())
        return true;
    if (!m_hasWildcards) {
        return m_fromStart ? foldedTitle.startsWith(m_text) : foldedTitle.contains(m_text);
    }
    return matchesWildcards(foldedTitle);
}

bool TitleMatcher::matchesUnfolded(QStringView title) const
{
    if (m_text.isEmpty())
        return true;
    return m_fromStart ? title.startsWith(m_text, Qt::CaseInsensitive) : title.contains(m_text, Qt::CaseInsensitive);
}

// Iterative wildcard match. On a mismatch only the last "%" seen is retried
// one character further: any earlier "%" can never do better, because the
// last one can already absorb whatever an earlier one would have taken.
bool TitleMatcher::matchesWildcards(QStringView title) const
{
    const QStringView pattern(m_pattern);
    const qsizetype m = pattern.size();
    const qsizetype n = title.size();
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starP = -1;  // pattern position just after the last "%"
    qsizetype starT = 0;   // title position that "%" is currently matched up to

    while (t < n) {
        if (p < m && pattern[p] == u'%') {
            starP = ++p;
            starT = t;
        } else if (p < m && pattern[p] == u'_') {
            t += charLength(title, t);
            ++p;
        } else if (p < m && pattern[p] == title[t]) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            starT += charLength(title, starT);
            t = starT;
            p = starP;
        } else {
            return false;
        }
    }
    while (p < m && pattern[p] == u'%')
        ++p;
    return p == m;
}

}  // namespace brevann
