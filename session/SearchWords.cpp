/*
 * Decides whether a card's title and body meet the word condition of an advanced search, and finds
 * where words occur in a text so they can be marked. The constructor prepares one QStringMatcher
 * per word for the body, with any leading "-" left out. matches asks wordMatches about each word
 * in turn: the title is tried first, with the word as typed, and then the body, where a "-" word
 * inverts the result. The static helpers work without a SearchWords object. A whole word in a body
 * or text ends at any character that is not a letter or digit; in a title it ends only at a blank.
 */
#include "session/SearchWords.h"

#include "store/CommaText.h"

namespace brevann {

QStringList SearchWords::split(const QString& text)
{
    // The words box follows the comma-list rules of the card settings.
    return parseCommaText(text);
}

namespace {

// The next place of the matcher's pattern at or after from; with whole words
// only one that neither a letter nor a digit touches.
qsizetype findWith(const QStringMatcher& matcher, qsizetype length, QStringView text, qsizetype from, bool wholeWords)
{
    // The next try starts one past the failed place, not past its end, so a rejected hit cannot
    // hide a good one that overlaps it. For example, with whole words, "cat" in "concat cat" is
    // first found at 3, where "n" touches it; the next try finds it at 7 and returns 7.
    for (qsizetype at = matcher.indexIn(text, from); at >= 0; at = matcher.indexIn(text, at + 1)) {
        if (!wholeWords)
            return at;
        const qsizetype end = at + length;
        const bool startsWord = at == 0 || !text[at - 1].isLetterOrNumber();
        const bool endsWord = end >= text.size() || !text[end].isLetterOrNumber();
        if (startsWord && endsWord)
            return at;
    }
    return -1;
}

Qt::CaseSensitivity sensitivity(bool matchCase)
{
    return matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

}  // namespace

SearchWords::SearchWords(const QStringList& words, const WordRules& rules) : m_words(words), m_rules(rules)
{
    const Qt::CaseSensitivity cs = sensitivity(rules.matchCase);
    // Matcher i belongs to word i, and bodyHas relies on that when it indexes both lists.
    m_bodyMatchers.reserve(size_t(words.size()));
    for (const QString& word : words)
        m_bodyMatchers.emplace_back(word.startsWith(u'-') ? QStringView(word).mid(1) : QStringView(word), cs);
}

qsizetype SearchWords::findInText(QStringView text, QStringView word, qsizetype from, bool matchCase, bool wholeWords)
{
    if (word.isEmpty())
        return -1;
    return findWith(QStringMatcher(word, sensitivity(matchCase)), word.size(), text, from, wholeWords);
}

bool SearchWords::titleHas(QStringView title, QStringView word, bool matchCase, bool wholeWords)
{
    if (word.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Title example with whole words: "red" in "big red" is found at 4, title[3] is a blank and
    // the end, 7, is the title's size, so it counts.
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
        if (word.isEmpty())
            continue;
        const QStringMatcher matcher(word, sensitivity(matchCase));
        // Each search resumes at the end of the last hit, so hits of one word never overlap: "aa"
        // in "aaa" gives only (0, 2). Pairs come grouped by word, not sorted by position, and hits
        // of different words may overlap.
        for (qsizetype at = findWith(matcher, word.size(), text, 0, wholeWords); at >= 0;
             at = findWith(matcher, word.size(), text, at + word.size(), wholeWords))
            found.append({at, word.size()});
    }
    return found;
}

bool SearchWords::bodyHas(int index, QStringView body) const
{
    const QString& word = m_words[index];
    // The matcher was built without the "-", so the length must drop it too, or the whole-word
    // check would test the wrong end: "-cat" gives 3.
    const qsizetype length = word.startsWith(u'-') ? word.size() - 1 : word.size();
    return findWith(m_bodyMatchers[size_t(index)], length, body, 0, m_rules.wholeWords) >= 0;
}

bool SearchWords::wordMatches(int index, QStringView title, QStringView body) const
{
    const QString& word = m_words[index];
    if (word.isEmpty())
        return false;
    // A title hit answers true even for a "-" word, and it is tried before the lone "-" case, so a
    // title holding a "-" can still match that word.
    if (m_rules.searchInTitle && titleHas(title, word, m_rules.matchCase, m_rules.wholeWords))
        return true;
    // A lone "-" negates nothing: it is an empty word, not "every card".
    if (word == u"-")
        return false;
    const bool found = bodyHas(index, body);
    return word.startsWith(u'-') ? !found : found;
}

bool SearchWords::matches(QStringView title, QStringView body) const
{
    // With no words, every card passes the word condition.
    if (m_words.isEmpty())
        return true;
    for (int i = 0; i < m_words.size(); ++i) {
        const bool match = wordMatches(i, title, body);
        if (match && !m_rules.allWords)
            return true;
        if (!match && m_rules.allWords)
            return false;
    }
    // Reaching here means no word ended the loop early. With allWords every word matched, so the
    // result is true; without it none matched, so it is false.
    return m_rules.allWords;
}

}  // namespace brevann
