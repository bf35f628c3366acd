/*
 * Finds literal text in a plain string or in a QTextDocument with a QStringMatcher. A no-break
 * space counts as a blank on both sides: the constructor replaces it in the search text, and
 * indexIn replaces it in the searched text. findIn searches one block at a time, so a match never
 * crosses a paragraph.
 */
#include "session/TextFinder.h"

#include <QTextBlock>
#include <QTextDocument>

namespace brevann {

namespace {

QString blanksForNoBreakSpaces(QString text)
{
    return text.replace(QChar::Nbsp, u' ');
}

}  // namespace

// m_matcher is declared after m_text, so it is built from the already converted text.
TextFinder::TextFinder(const QString& text, FindOptions options)
    : m_text(blanksForNoBreakSpaces(text)),
      m_options(options),
      m_matcher(m_text, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)
{
}

bool TextFinder::isWholeWordAt(QStringView text, qsizetype index) const
{
    const qsizetype end = index + m_text.size();
    return (index == 0 || !text.at(index - 1).isLetterOrNumber())
        && (end >= text.size() || !text.at(end).isLetterOrNumber());
}

qsizetype TextFinder::indexIn(QStringView text, qsizetype from) const
{
    if (m_text.isEmpty())
        return -1;
    // A copy only for the rare text that holds a no-break space.
    QString copy;
    if (text.contains(QChar::Nbsp)) {
        copy = blanksForNoBreakSpaces(text.toString());
        // The replacement swaps one character for another, so positions found in the copy hold for
        // the original text too.
        text = copy;
    }
    for (qsizetype at = from; at >= 0 && at <= text.size();) {
        const qsizetype index = m_matcher.indexIn(text, at);
        if (index < 0)
            return -1;
        if (!m_options.wholeWord || isWholeWordAt(text, index))
            return index;
        // Whole-word example: "cat" in "scat cat" is found at 1 but touches "s", so the search
        // goes on from 2 and returns 5.
        at = index + 1;
    }
    return -1;
}

QTextCursor TextFinder::findIn(QTextDocument& document, int from) const
{
    if (m_text.isEmpty())
        return {};
    for (QTextBlock block = document.findBlock(qMax(0, from)); block.isValid(); block = block.next()) {
        // Only the block holding from is entered partway; for every later block this offset is
        // negative and becomes 0.
        const qsizetype start = qMax(0, from - block.position());
        const qsizetype index = indexIn(block.text(), start);
        if (index < 0)
            continue;
        QTextCursor cursor(&document);
        cursor.setPosition(block.position() + int(index));
        cursor.setPosition(block.position() + int(index + m_text.size()), QTextCursor::KeepAnchor);
        return cursor;
    }
    return {};
}

}  // namespace brevann
