#pragma once

#include <QString>
#include <QStringView>

namespace brevann {

// The title filter of the card list. The typed text becomes the pattern
// text + "%" (match from the start) or "%" + text + "%"; "%" stands for any
// run of characters, "_" for exactly one (also when the user typed them), and
// every other character matches itself without regard to case.
//
// Case is compared through fold() (QString::toCaseFolded, simple Unicode case
// folding: one character to one character). So "ŽALIA" matches "žalia" and a
// final sigma matches a sigma, but "ß" does not match "SS" and "İ" does not
// match "i".
class TitleMatcher {
public:
    TitleMatcher(const QString& filterText, bool fromStart);

    // True when there is no filter: every title matches.
    bool isEmpty() const { return m_text.isEmpty(); }

    // foldedTitle must be fold(title); the caller folds each title once and
    // keeps it, so filtering a long list allocates nothing.
    bool matches(QStringView foldedTitle) const;

    // Only a pattern with "%" or "_" inside needs folded titles; a plain
    // text is matched on the title as stored (the same simple case folding,
    // done character by character), so no folded copy is ever made for it.
    bool needsFoldedTitles() const { return m_hasWildcards; }
    bool matchesUnfolded(QStringView title) const;

    static QString fold(const QString& title);

private:
    bool matchesWildcards(QStringView title) const;

    QString m_text;     // folded filter text
    QString m_pattern;  // folded, with the leading/trailing "%"
    bool m_fromStart = false;
    bool m_hasWildcards = false;
};

}  // namespace brevann
