/*
 * Finds text in the open card's editor and across the file's cards, and replaces it. A search
 * first looks after the editor's caret. When that fails and the user agrees, nextRowWithText scans
 * the stored card bodies for the nearest later row that holds the text, and searchOn moves there
 * and searches again from the card's start. Replacing acts on the editor's selection through
 * replaceSelection, which refuses locked cards. replaceAll repeats replaceOne while m_replaceFlag
 * stays set, counting in m_replaced.
 */
#include "session/FindReplace.h"

#include <QElapsedTimer>
#include <QHash>
#include <QScopeGuard>
#include <QTextDocument>
#include <climits>

#include "document/CardDocument.h"
#include "session/CardFileSession.h"
#include "session/Prompts.h"
#include "store/CardBodies.h"

namespace brevann {

// Searches from the end of the current selection, so a repeated call moves past the match it
// selected last; false when no editor cursor is set.
bool FindReplace::findInEditor(const TextFinder& finder)
{
    if (!m_editor.cursor)
        return false;
    const QTextCursor caret = m_editor.cursor();
    if (caret.isNull() || !caret.document())
        return false;
    const QTextCursor found = finder.findIn(*caret.document(), caret.selectionEnd());
    if (found.isNull())
        return false;
    m_editor.select(found);
    return true;
}

int FindReplace::nextRowWithText(const TextFinder& finder)
{
    const CardView& view = m_session.view();
    const int first = m_session.currentRow() + 1;
    if (first >= view.count())
        return -1;
    // Only rows after the current one count; mapping rowid to row places cards, read in the
    // engine's order, in view order.
    QHash<qint64, int> rowOf;
    rowOf.reserve(view.count() - first);
    for (int row = first; row < view.count(); ++row)
        rowOf.insert(view.at(row).rowid, row);
    int best = INT_MAX;
    // Every card of the file passes by, in the engine's order: a long
    // search shows how far it has come, a short one shows nothing.
    Prompts& prompts = m_session.prompts();
    int total = 0;  // counted only for a search that shows its progress
    const int after = m_progressAfterMs >= 0 ? m_progressAfterMs : Prompts::kProgressAfterMs;
    QElapsedTimer clock;
    clock.start();
    int seen = 0;
    bool progress = false;
    // Decides which bodies are read: once a match sits at row best, only rows before it are worth
    // decoding. Every 256th card it checks the clock, opening progress once the delay has passed.
    const auto wanted = [&](qint64 rowid) {
        if ((++seen & 255) == 0) {
            if (!progress && clock.elapsed() >= after) {
                total = int(qMin<qint64>(m_session.file().cardCount(), INT_MAX));
                prompts.progressOpen(QStringLiteral("Searching cards"), total, 1);
                progress = true;
            }
            if (progress) {
                // Painted, but no input taken: a second search must not start inside this one.
                prompts.progressSetPosition(qMin(seen, total), true, false);
                prompts.progressKeepPainted();
            }
        }
        const auto it = rowOf.constFind(rowid);
        return it != rowOf.constEnd() && *it < best;
    };
    if (m_busy)
        m_busy(true);
    // Closes the progress and clears the busy state on every return, the error path included.
    const auto idle = qScopeGuard([&] {
        if (progress)
            prompts.progressClose();
        if (m_busy)
            m_busy(false);
    });
    try {
        CardBodies(m_session.db()).forEach(wanted, [&](qint64 rowid, const QByteArray& cardB) {
            // The stream's own plain text, paragraph for paragraph as the
            // editor will show it. A damaged body holds nothing to find.
            try {
                // Bodies come in the engine's order, and the wanted filter passes only rows before
                // best, so best ends at the nearest matching row.
                if (finder.occursIn(CardDocument::plainTextOf(cardB)))
                    best = rowOf.value(rowid);
            } catch (const DocumentError&) {
            }
        });
    } catch (const DbError& e) {
        m_session.prompts().showError(e.text());
        return -1;
    }
    return best == INT_MAX ? -1 : best;
}

bool FindReplace::searchOn(const QString& text, FindOptions options, bool& flag)
{
    const TextFinder finder(text, options);
    if (finder.isEmpty() || !m_session.isOpen())
        return false;
    if (findInEditor(finder))
        return true;
    // The flag carries the user's yes across calls, so the question is asked once per search run.
    if (!flag)
        flag = m_session.prompts().confirmYesNo(kNotFoundInCard);
    if (!flag)
        return false;
    const int row = nextRowWithText(finder);
    const bool pastEnd = row < 0;
    // With no later match the view goes to the last card, and the user is asked whether to start
    // again from the first.
    const int target = pastEnd ? m_session.cardCount() - 1 : row;
    if (target >= 0 && target != m_session.currentRow()) {
        m_session.goToCardInView(m_session.rowUid(target), true);
        // The card now shown is searched from its start.
        if (m_editor.cursor && m_editor.select) {
            QTextCursor start = m_editor.cursor();
            if (!start.isNull()) {
                start.setPosition(0);
                m_editor.select(start);
            }
        }
    }
    const bool found = !pastEnd && findInEditor(finder);
    if (pastEnd) {
        flag = m_session.prompts().confirmOkCancel(kSearchComplete);
        if (flag && m_session.cardCount() > 0) {
            m_session.selectRow(0);
            if (m_editor.cursor && m_editor.select) {
                QTextCursor start = m_editor.cursor();
                if (!start.isNull()) {
                    start.setPosition(0);
                    m_editor.select(start);
                }
            }
        }
    }
    return found;
}

bool FindReplace::replaceSelection(QTextCursor& cursor, const QString& replacement)
{
    if (!m_session.CanEditCard()) {
        const QString uid = m_session.currentUid();
        // During replace all, a card already refused is not reported again; a read-only file or no
        // current card gives no message.
        if (m_session.currentCard() && !m_session.isReadOnly() && !(m_replacingAll && uid == m_refusedUid))
            m_session.prompts().showError("Card locked");
        m_refusedUid = uid;
        return false;
    }
    cursor.insertText(replacement);
    m_editor.select(cursor);
    return true;
}

bool FindReplace::replaceOne(const QString& text, const QString& replacement, FindOptions options)
{
    if (m_editor.cursor && m_editor.select) {
        // Only a selection equal to the text, found at offset 0 and of the same length, is
        // replaced; the next match is searched either way.
        QTextCursor selection = m_editor.cursor();
        // The editor gives paragraph breaks as U+2029; a match never spans one.
        if (!selection.isNull() && selection.hasSelection() && !text.isEmpty()
            && TextFinder(text, {}).indexIn(selection.selectedText()) == 0
            && selection.selectedText().size() == text.size() && replaceSelection(selection, replacement))
            ++m_replaced;
    }
    return replaceFindNext(text, options);
}

int FindReplace::replaceInDocument(QTextDocument& document, const TextFinder& finder, const QString& replacement)
{
    int count = 0;
    // Each next search starts after the inserted text, so a replacement that contains the text is
    // not replaced again: replacing a with aa in "aa" gives "aaaa" and a count of 2.
    for (QTextCursor found = finder.findIn(document, 0); !found.isNull();
         found = finder.findIn(document, found.position())) {
        found.insertText(replacement);
        ++count;
    }
    return count;
}

int FindReplace::replaceAll(const QString& text, const QString& replacement, FindOptions options)
{
    m_replaceFlag = true;
    m_replacingAll = true;
    m_refusedUid.clear();
    m_replaced = 0;
    // Each pass replaces the selected match and finds the next; the loop runs while m_replaceFlag
    // stays set and the file stays open.
    while (m_replaceFlag && m_session.isOpen() && !text.isEmpty())
        replaceOne(text, replacement, options);
    m_replacingAll = false;
    return m_replaced;
}

}  // namespace brevann
