/*
 * Holds what the card list shows around a CardView: the group, the filter text, the current row
 * with its full CardRow, and the set of selected uids. File changes arrive through cardStored,
 * cardAdded and cardsDeleted and update the view in place. Group, filter and sort changes first
 * post the pending edit, then reload or refilter the view and choose a current row again.
 * Selection is kept by uid rather than by row, so it survives re-sorting and refiltering. The
 * front object is told through its signals after each change.
 */
#include "session/CardViewState.h"

#include "session/CardFileSession.h"
#include "session/Prompts.h"
#include "session/SessionContext.h"
#include "settings/Options.h"

namespace brevann {

void CardViewState::loadView()
{
    m_view.load(m_ctx.file, m_groupUid);
    // The filter's from-start flag is read from the options on each load.
    m_view.setFilter(m_filterText, m_ctx.options.chb_filterFromStart);
}

void CardViewState::clear()
{
    m_view.clear();
    m_currentRow = -1;
    m_current = CardRow();
    m_pendingEdit = false;
    m_selected.clear();
}

void CardViewState::forgetCurrent()
{
    m_current = CardRow();
    m_currentRow = -1;
    m_pendingEdit = false;
}

void CardViewState::showGroup(const QString& groupUid)
{
    m_groupUid = groupUid;
    if (m_ctx.isOpen())
        refreshCardList();
}

void CardViewState::refreshCardList()
{
    if (!m_ctx.isOpen())
        return;
    // The list is read again: an edit of the current card is stored first.
    m_ctx.front.postPendingEdit();
    ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
    // The current uid and row are taken before the reload, so the same card, or the row at its old
    // place, can be shown again.
    const QString uid = currentUid();
    const int oldRow = m_currentRow;
    m_ctx.reportDbError([&] { loadView(); });
    showCurrentAfterChange(uid, oldRow);
}

void CardViewState::showCurrentAfterChange(const QString& uid, int oldRow)
{
    int row = uid.isEmpty() ? -1 : m_view.rowOfUid(uid);
    // When the card left the view, the row at its old position is used, clamped into range: old
    // row 12 in a list now of 5 rows gives row 4.
    if (row < 0 && m_view.count() > 0)
        row = qBound(0, oldRow, m_view.count() - 1);
    // Reset so goToRow does not take the row for the current one and skip loading the card.
    m_currentRow = -1;
    if (row >= 0)
        goToRow(row);
    else
        m_current = CardRow();
    selectCurrentRow(true);
    emit m_ctx.front.listRebuilt();
}

void CardViewState::cardStored(const CardRow& row)
{
    if (!m_ctx.isOpen())
        return;
    if (!m_view.updateCard(row)) {
        // A card the list does not hold: on "all" it is new to the file;
        // whether it belongs to a shown group only the file knows.
        if (!m_groupUid.isEmpty()) {
            refreshCardList();
            return;
        }
        m_view.addCard(row);
    }
    ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
    // Passing the old current row keeps the list near the same place if the current card is now
    // hidden.
    showCurrentAfterChange(currentUid(), m_currentRow);
}

void CardViewState::cardAdded(const CardRow& row)
{
    if (!m_ctx.isOpen())
        return;
    m_view.addCard(row);
    ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
    showCurrentAfterChange(currentUid(), m_currentRow);
}

void CardViewState::cardsDeleted(const QSet<QString>& uids)
{
    if (!m_ctx.isOpen())
        return;
    m_view.removeCards(uids);
    // Deleted cards also leave the selection, since it is kept by uid.
    for (const QString& uid : uids)
        m_selected.remove(uid);
    ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
    showCurrentAfterChange(currentUid(), m_currentRow);
}

void CardViewState::showRowAfterRefill(int row)
{
    m_currentRow = -1;
    goToRow(row);
    selectCurrentRow(true);
    emit m_ctx.front.listRebuilt();
}

void CardViewState::setFilterText(const QString& text)
{
    m_filterText = text;
    applyTitleFilter();
}

void CardViewState::applyTitleFilter()
{
    // Does nothing while another activity runs or no file is open; m_filterText is still kept, and
    // loadView applies it later.
    if (!m_ctx.isIdle() || !m_ctx.isOpen())
        return;
    m_ctx.front.postPendingEdit();
    ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
    const QString uid = currentUid();
    m_view.setFilter(m_filterText, m_ctx.options.chb_filterFromStart);
    const int row = m_view.rowOfUid(uid);
    // If the current card is filtered out, the first row is taken; goToRow refuses it when the
    // list is empty.
    showRowAfterRefill(row >= 0 ? row : 0);
}

void CardViewState::clearFilter()
{
    m_ctx.front.postPendingEdit();
    // The text is cleared even with no file open, so the next load starts unfiltered.
    m_filterText.clear();
    if (!m_ctx.isOpen())
        return;
    ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
    m_view.setFilter(m_filterText, m_ctx.options.chb_filterFromStart);
    showRowAfterRefill(0);
}

void CardViewState::SetSort(const QString& field)
{
    const bool descending = m_ctx.options.chb_sortDescending;
    if (!m_ctx.isOpen()) {
        m_view.setSort(field, descending);
        return;
    }
    // Only a real change touches the view; sortChanged is emitted either way.
    if (m_view.sortField() != field || m_view.sortDescending() != descending) {
        // True from setSort means a date column is missing, so the view is read again with it.
        if (m_view.setSort(field, descending))
            m_ctx.reportDbError([&] { loadView(); });
    }
    emit m_ctx.front.sortChanged(field);
}

void CardViewState::setSortingFromOptions()
{
    m_ctx.front.postPendingEdit();
    SetSort(m_ctx.options.sortField());
    if (!m_ctx.isOpen())
        return;
    ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
    showRowAfterRefill(0);
}

// -------------------------------------------------------- the current card

bool CardViewState::goToRow(int row)
{
    if (row < 0 || row >= m_view.count())
        return false;
    // Same row and same card means there is nothing to load, so a repeated click neither reloads
    // the card nor posts the pending edit.
    if (row == m_currentRow && m_current.uid == m_view.rowUid(row))
        return true;
    if (m_pendingEdit) {
        // Storing the card left may move rows (a new title sorts elsewhere)
        // and select the stored card: the card asked for is found again by
        // its uid, and the selection stays as the user made it.
        const QString uid = m_view.rowUid(row);
        const QSet<QString> selected = m_selected;
        m_ctx.front.postPendingEdit();
        row = m_view.rowOfUid(uid);
        if (m_selected != selected) {
            m_selected = selected;
            emit m_ctx.front.selectionChanged();
        }
        // After the store, the asked-for card may no longer be in view; the move then fails.
        if (row < 0)
            return false;
        if (row == m_currentRow && m_current.uid == uid)
            return true;
    }
    m_currentRow = row;
    loadCurrent();
    emit m_ctx.front.currentCardChanged();
    return true;
}

bool CardViewState::selectRow(int row)
{
    if (!goToRow(row))
        return false;
    selectCurrentRow(true);
    return true;
}

void CardViewState::loadCurrent()
{
    const CardEntry& entry = m_view.at(m_currentRow);
    m_current = CardRow();
    m_pendingEdit = false;
    m_temporaryUnlocked = false;
    m_ctx.reportDbError([&] {
        // When the card cannot be read, m_current holds only the uid, so selection and lookups
        // still name the card.
        if (!m_ctx.file.readCard(entry.rowid, entry.uid, m_current))
            m_current.uid = entry.uid;
    });
}

bool CardViewState::locateCardByUid(const QString& uid)
{
    const int row = m_view.rowOfUid(uid);
    return row >= 0 && goToRow(row);
}

bool CardViewState::goToCardInView(const QString& uid, bool clearSelection)
{
    if (!locateCardByUid(uid))
        return false;
    selectCurrentRow(clearSelection);
    return true;
}

bool CardViewState::goToCardByUid(const QString& uid)
{
    if (!m_ctx.isOpen() || uid.isEmpty())
        return false;
    bool exists = false;
    // Checks the file, not the view, so a card outside the shown group or filter can still be
    // reached; a database error counts as not found.
    if (!m_ctx.reportDbError([&] { exists = m_ctx.file.cardExists(uid); }) || !exists)
        return false;
    const bool leavesGroup = !m_groupUid.isEmpty();
    // The card may not be in the shown group, so the list switches to all cards and drops the
    // filter before the card is looked up.
    if (leavesGroup)
        showGroup(QString());
    clearFilter();
    const bool found = goToCardInView(uid, true);
    if (leavesGroup)
        emit m_ctx.front.groupsChanged();  // the tabs show the list that is shown
    return found;
}

bool CardViewState::goToCardByTitle(const QString& title)
{
    if (!m_ctx.isOpen())
        return false;
    CardRow found;
    bool exists = false;
    if (!m_ctx.reportDbError([&] { exists = m_ctx.file.readCardByTitle(title, found); }) || !exists)
        return false;
    const bool leavesGroup = !m_groupUid.isEmpty();
    if (leavesGroup)
        showGroup(QString());
    clearFilter();
    const int row = m_view.rowOfTitle(title);
    const bool moved = row >= 0 && goToRow(row);
    if (moved)
        selectCurrentRow(true);
    if (leavesGroup)
        emit m_ctx.front.groupsChanged();
    return moved;
}

bool CardViewState::GoToStartupCard()
{
    if (!m_ctx.options.chb_goToLastUsedCard) {
        // With the option off, the first row is selected, yet false is returned because no
        // last-used card was visited.
        selectRow(0);
        return false;
    }
    const QString uid = m_ctx.front.lastUsedCard();
    if (uid.isEmpty())
        return false;
    // In the shown view first; anywhere in the file otherwise.
    return goToCardInView(uid, true) || goToCardByUid(uid);
}

// --------------------------------------------------------------- selection

bool CardViewState::isRowSelected(int row) const
{
    return row >= 0 && row < m_view.count() && m_selected.contains(m_view.rowUid(row));
}

void CardViewState::setRowSelected(int row, bool selected)
{
    if (row < 0 || row >= m_view.count())
        return;
    if (selected)
        m_selected.insert(m_view.rowUid(row));
    else
        m_selected.remove(m_view.rowUid(row));
    emit m_ctx.front.selectionChanged();
}

void CardViewState::selectCurrentRow(bool clearSelection)
{
    const bool hasCurrent = m_currentRow >= 0 && m_currentRow < m_view.count();
    // No current card (a filter that hides every card): nothing stays
    // selected, or a command would act on cards the list does not show.
    if (!hasCurrent && (!clearSelection || m_selected.isEmpty()))
        return;
    ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
    if (clearSelection)
        m_selected.clear();
    if (hasCurrent)
        m_selected.insert(m_current.uid);
    emit m_ctx.front.selectionChanged();
}

QStringList CardViewState::selectedUids() const
{
    QStringList list;
    // Only selected cards in view count, and they come in list order.
    for (int row : m_view.rowsOfUids(m_selected))
        list.append(m_view.at(row).uid);
    return list;
}

void CardViewState::selectAllcards()
{
    ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
    for (int row = 0; row < m_view.count(); ++row)
        m_selected.insert(m_view.at(row).uid);
    emit m_ctx.front.selectionChanged();
}

void CardViewState::storeSelectedCards()
{
    m_ctx.front.postPendingEdit();
    // Only selected cards in view are stored, together with the current uid and the group, for
    // restoreSelectedCards.
    m_storedSelection = selectedUids();
    m_storedUid = currentUid();
    m_storedGroupUid = m_groupUid;
}

void CardViewState::restoreSelectedCards()
{
    ActivityGuard restoring(m_ctx.activity, Activity::UpdatingCards);
    QString group = m_storedGroupUid;
    // A stored group that no longer exists falls back to all cards.
    if (!group.isEmpty() && !m_ctx.front.groupExists(group))
        group.clear();
    if (group != m_groupUid) {
        showGroup(group);
        emit m_ctx.front.groupsChanged();
    } else {
        refreshCardList();
    }
    if (!m_storedSelection.isEmpty()) {
        const QSet<QString> wanted(m_storedSelection.cbegin(), m_storedSelection.cend());
        m_ctx.prompts.progressOpen("restoring cards selection", int(m_storedSelection.size()), 10);
        m_selected.clear();
        for (int row = 0; row < m_view.count(); ++row) {
            // Stored uids that are no longer in view drop out of the selection.
            if (wanted.contains(m_view.at(row).uid))
                m_selected.insert(m_view.at(row).uid);
            m_ctx.prompts.progressStep(false, row % 256 == 0);
        }
        m_ctx.prompts.progressClose();
    }
    m_storedGroupUid.clear();
    locateCardByUid(m_storedUid);
    // The current card joins the selection even if it was not among the stored uids.
    if (m_currentRow >= 0)
        m_selected.insert(m_current.uid);
    m_storedUid.clear();
    emit m_ctx.front.selectionChanged();
}

}  // namespace brevann
