#pragma once

#include <QString>
#include <QStringMatcher>
#include <QStringView>
#include <QTextCursor>

class QTextDocument;

namespace brevann {

struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// A literal search for one text: quotes, "%", "_", backslashes and the
// characters of regular expressions stand for themselves. The editor's
// document and a card's stored plain text are searched by the same rule,
// so a card picked from the file holds what the editor then selects:
// a match stays inside one paragraph, a no-break space counts as a blank,
// and a whole word has no letter or digit on either side.
class TextFinder {
public:
    TextFinder(const QString& text, FindOptions options);

    bool isEmpty() const { return m_text.isEmpty(); }
    qsizetype length() const { return m_text.size(); }
    // The first occurrence at or after from; -1 when none.
    qsizetype indexIn(QStringView text, qsizetype from = 0) const;
    bool occursIn(QStringView text) const { return indexIn(text) >= 0; }
    // The first occurrence in the document at or after position from, as a
    // selecting cursor; a null cursor when none.
    QTextCursor findIn(QTextDocument& document, int from) const;

private:
    bool isWholeWordAt(QStringView text, qsizetype index) const;

    QString m_text;
    FindOptions m_options;
    // Skips ahead by the text's length where it can: a search through every
    // card of a big file runs mostly over text that does not match.
    QStringMatcher m_matcher;
};

}  // namespace brevann
