#include "session/SearchWords.h"

#include "store/CommaText.h"

namespace brevann {

SearchWords::SearchWords(const QStringList& words, const WordRules& rules) : m_words(words), m_rules(rules) {}

QStringList SearchWords::split(const QString& text)
{
    // The words box follows the comma-list rules of the card settings.
    return parseCommaText(text);
}

qsizetype SearchWords::findInText(QStringView text, QStringView word, qsizetype from, bool matchCase,
                                  bool wholeWords)
{
    if (word.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = text.indexOf(word, from, cs); at >= 0; at = text.indexOf(word, at + 1, cs)) {
        if (!wholeWords)
            return at;
        const qsizetype end = at + word.size();
        const bool startsWord = at == 0 || !text[at - 1].isLetterOrNumber();
        const bool endsWord = end >= text.size() || !text[end].isLetterOrNumber();
        if (startsWord && endsWord)
            return at;
    }
    return -1;
}

bool SearchWords::titleHas(QStringView title, QStringView word, bool matchCase, bool wholeWords)
{
    if (word.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = title.indexOf(word, 0, cs); at >= 0; at = title.indexOf(word, at + 1, cs)) {
        if (!wholeWords)
            return true;
        const qsizetype end = at + word.size();
        if ((at == 0 || title[at - 1] == u' ') && (end >= title.size() || title[end] == u' '))
            return true;
    }
    return false;
}

QList<std::pair<qsizetype, qsizetype>> SearchWords::occurrences(QStringView text, const QStringList& words,
                                                               bool matchCase, bool wholeWords)
{
    QList<std::pair<qsizetype, qsizetype>> found;
    for (const QString& word : words) {
        for (qsizetype at = findInText(text, word, 0, matchCase, wholeWords); at >= 0;
             at = findInText(text, word, at + word.size(), matchCase, wholeWords))
            found.append({at, word.size()});
    }
    return found;
}

bool SearchWords::wordMatches(const QString& word, QStringView title, QStringView body) const
{
    if (word.isEmpty())
        return false;
    if (m_rules.searchInTitle && titleHas(title, word, m_rules.matchCase, m_rules.wholeWords))
        return true;
    // A lone "-" negates nothing: it is an empty word, not "every card".
    if (word == u"-")
        return false;
    if (word.startsWith(u'-'))
        return findInText(body, QStringView(word).mid(1), 0, m_rules.matchCase, m_rules.wholeWords) < 0;
    return findInText(body, word, 0, m_rules.matchCase, m_rules.wholeWords) >= 0;
}

bool SearchWords::matches(QStringView title, QStringView body) const
{
    if (m_words.isEmpty())
        return true;
    for (const QString& word : m_words) {
        const bool match = wordMatches(word, title, body);
        if (match && !m_rules.allWords)
            return true;
        if (!match && m_rules.allWords)
            return false;
    }
    return m_rules.allWords;
}

}  // namespace brevann
