/*
 * Moves the card view through the visit history and the ten bookmark slots of the open card file.
 * History positions live in m_history and steer the view only through m_view. Bookmarks are rows
 * written to and read from the file through m_ctx.file, and m_bookmarkValid records which of the
 * ten slots point at an existing card. Changes are announced through m_ctx.front's historyChanged
 * and bookmarksChanged signals. Database calls run inside m_ctx.reportDbError.
 */
#include "session/Navigation.h"

#include "document/CardDocument.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "session/CardViewState.h"
#include "session/SessionContext.h"
#include "store/DbError.h"

namespace brevann {

// ------------------------------------------------------------------ history

void Navigation::recordVisit()
{
    ActivityGuard recording(m_ctx.activity, Activity::HistoryNavigation);
    m_history.recordVisit(m_view.currentUid());
    emit m_ctx.front.historyChanged();
}

void Navigation::clearHistory()
{
    m_history.clear();
    // Records the card shown now, so a cleared history starts with the current card rather than
    // empty.
    recordVisit();
}

void Navigation::goToHistoryEntry(int number)
{
    if (!m_history.moveTo(number))
        return;
    if (m_ctx.isIdle())
        m_view.goToCardByUid(m_history.currentUid());
    emit m_ctx.front.historyChanged();
}

void Navigation::historyBack()
{
    // At the end, on a card that was not recorded: back to the last entry.
    if (m_history.current() == m_history.count() && m_history.count() > 0
        && m_history.currentUid() != m_view.currentUid()) {
        // The history position stays put and only the view returns to the recorded card, so a
        // second Back then steps to the entry before it.
        m_view.goToCardByUid(m_history.currentUid());
        emit m_ctx.front.historyChanged();
        return;
    }
    if (m_history.canGoBack())
        goToHistoryEntry(m_history.current() - 1);
}

void Navigation::historyForward()
{
    if (!m_history.canGoForward())
        return;
    goToHistoryEntry(m_history.current() + 1);
    m_view.selectCurrentRow(true);
}

// ---------------------------------------------------------------- bookmarks

QList<CardFile::Bookmark> Navigation::bookmarks()
{
    QList<CardFile::Bookmark> list;
    // Without an open file the list stays empty.
    if (m_ctx.isOpen())
        m_ctx.reportDbError([&] { list = m_ctx.file.bookmarks(); });
    return list;
}

bool Navigation::setBookmark(int n)
{
    // Slots run from 0 to 9; a closed file, any other slot number or a refused read-only file
    // leaves everything as it was.
    if (!m_ctx.isOpen() || n < 0 || n > 9 || m_ctx.refusedAsReadOnly())
        return false;
    ActivityGuard bookmarking(m_ctx.activity, Activity::Bookmarks);
    const QString uid = m_view.currentUid();
    const QString checkpoint = newGuid();
    bool ok = true;
    if (!uid.isEmpty()) {
        // The pending edit is posted first so that the row read below holds the card's latest
        // text.
        m_ctx.front.postPendingEdit();
        // A locked card takes the marker too, and stays locked.
        const bool wasUnlocked = m_view.temporaryUnlocked();
        // Unlocking lets storeCard take the changed body of a locked card; the earlier lock state
        // is put back right after the store.
        m_view.setTemporaryUnlocked(true);
        CardRow row = m_view.current();
        // A set inserter places the marker itself; otherwise the marker goes at the start of the
        // stored body.
        if (m_markerInserter)
            m_markerInserter(row, checkpoint);
        else
            row.cardB = CardDocument::withMarkerAtStart(row.cardB, checkpoint);
        ok = m_ctx.front.storeCard(row);
        m_view.setTemporaryUnlocked(wasUnlocked);
    }
    // A card that could not be stored gets no bookmark row.
    if (!ok)
        return false;
    ok = m_ctx.reportDbError([&] { m_ctx.file.writeBookmark(n, uid, checkpoint); });
    // With no current card the row is still written, with an empty uid and a fresh checkpoint, but
    // the slot counts as invalid.
    m_bookmarkValid[size_t(n)] = ok && !uid.isEmpty();
    emit m_ctx.front.bookmarksChanged();
    return ok;
}

void Navigation::clearBookmark(int n)
{
    if (!m_ctx.isOpen() || n < 0 || n > 9)
        return;
    ActivityGuard bookmarking(m_ctx.activity, Activity::Bookmarks);
    m_ctx.reportDbError([&] { m_ctx.file.writeBookmark(n, QString(), QString()); });
    emit m_ctx.front.bookmarksChanged();
}

bool Navigation::goToBookmark(int n)
{
    // The first row with that slot number decides; an empty uid or a failed jump gives false.
    for (const CardFile::Bookmark& b : bookmarks())
        if (b.acNr == n)
            return !b.uid.isEmpty() && m_view.goToCardByUid(b.uid);
    return false;
}

void Navigation::checkBookmarks()
{
    // Every slot starts invalid, so a closed file leaves all ten false.
    m_bookmarkValid.fill(false);
    if (!m_ctx.isOpen())
        return;
    ActivityGuard bookmarking(m_ctx.activity, Activity::Bookmarks);
    m_ctx.reportDbError([&] {
        for (const CardFile::Bookmark& b : m_ctx.file.bookmarks()) {
            if (b.acNr < 0 || b.acNr > 9)
                continue;
            const bool valid = !b.uid.isEmpty() && m_ctx.file.cardExists(b.uid);
            m_bookmarkValid[size_t(b.acNr)] = valid;
            // Rows that are already null in both fields are not written again; a uid that is empty
            // but not null is rewritten as null.
            if (!valid && (!b.uid.isNull() || !b.checkpoint.isNull())) {
                // A failed clear of one row is swallowed, so the remaining rows are still checked.
                try {
                    m_ctx.file.writeBookmark(b.acNr, QString(), QString());
                } catch (const DbError&) {
                    // A file the system keeps read-only keeps its rows.
                }
            }
        }
    });
    emit m_ctx.front.bookmarksChanged();
}

}  // namespace brevann
