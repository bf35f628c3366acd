#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QStringView>
#include <vector>

namespace brevann {

// How the words of an advanced search are compared.
struct WordRules {
    bool matchCase = false;
    bool wholeWords = false;
    bool searchInTitle = true;
    bool allWords = false;  // every word must match ("AND"); else any word ("OR")
};

// The words of an advanced search and the word condition a card must meet.
// Every comparison is literal: quotes, "%", "_", backslashes and
// regular-expression characters find themselves.
class SearchWords {
public:
    SearchWords(const QStringList& words, const WordRules& rules);

    // The words box split as a comma list: items are separated by commas and
    // by runs of blanks; a double-quoted item may hold blanks and commas, ""
    // inside it standing for one quote; two commas in a row, or a final
    // comma, give an empty item (which never matches).
    static QStringList split(const QString& text);

    bool isEmpty() const { return m_words.isEmpty(); }
    // The word condition on one card. A word starting with "-" matches in the
    // body when the rest is NOT found there; the title is compared with the
    // word as typed.
    bool matches(QStringView title, QStringView body) const;

    // Position of word in text at or after from, -1 when missing. Whole
    // words are delimited by anything that is not a letter or a digit, as
    // the editor's own find does.
    static qsizetype findInText(QStringView text, QStringView word, qsizetype from, bool matchCase, bool wholeWords);
    // Whether word occurs in a title. Only the blank delimits a whole word
    // here, so "red-blue" holds neither "red" nor "blue" as a whole word.
    static bool titleHas(QStringView title, QStringView word, bool matchCase, bool wholeWords);
    // Every occurrence of every word in text, as (start, length) pairs: what
    // the editor marks.
    static QList<std::pair<qsizetype, qsizetype>> occurrences(QStringView text, const QStringList& words,
                                                              bool matchCase, bool wholeWords);

private:
    bool wordMatches(int index, QStringView title, QStringView body) const;
    // Whether the word (without its "-") occurs in the body: its matcher is
    // made once for all the cards a search reads.
    bool bodyHas(int index, QStringView body) const;

    QStringList m_words;
    WordRules m_rules;
    // One per word: the body text it looks for (without a leading "-"); the
    // matchers view the words of m_words, which never change.
    std::vector<QStringMatcher> m_bodyMatchers;
};

}  // namespace brevann
