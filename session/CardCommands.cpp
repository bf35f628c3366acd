/*
 * Edits and stores the cards of the open file for the current view. storeCard is the write path
 * for single rows: it marks the file modified, keeps the view's current row in step, and updates
 * the list only when no activity runs. The current card is edited in place after editCurrentCard
 * sets the pending flag; postPendingEdit runs the editor's flusher and stores the row, and the
 * commands on the current card call it first. Bulk commands read each uid's card afresh from the
 * file through forEachCardInView in one transaction, and deletion and changeSelectedCards wrap
 * that in an activity code, busy signals and a progress dialog.
 */
#include "session/CardCommands.h"

#include <QSet>

#include <QTextDocument>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "document/StyleFormatting.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "session/CardViewState.h"
#include "session/Prompts.h"
#include "session/SessionContext.h"
#include "store/CommaText.h"

namespace brevann {

bool CardCommands::CanEditCard() const
{
    // Editing needs a current card and an open, writable file; the card must also be unlocked, or
    // unlocked for the moment.
    return m_view.currentRow() >= 0 && m_ctx.isOpen() && !m_ctx.isReadOnly()
        && (!m_view.current().isLocked() || m_view.temporaryUnlocked());
}

bool CardCommands::IscardLocked() const
{
    return m_view.currentRow() >= 0 && m_view.current().isLocked();
}

void CardCommands::unlockTemporarily()
{
    m_view.setTemporaryUnlocked(true);
}

CardRow* CardCommands::editCurrentCard()
{
    if (m_view.currentRow() < 0)
        return nullptr;
    // The caller edits the view's current row through this pointer; the flag tells postPendingEdit
    // to store it.
    m_view.setPendingEdit(true);
    return &m_view.current();
}

void CardCommands::postPendingEdit()
{
    if (!m_view.hasPendingEdit() || m_view.currentRow() < 0)
        return;
    // The flag is cleared before storing, so one edit is posted only once.
    m_view.setPendingEdit(false);
    // The flusher and the store work on a copy, and only a successful store copies it back with
    // whatever the store set in it.
    CardRow row = m_view.current();
    if (m_flusher)
        m_flusher(row);
    if (storeCard(row, false))
        m_view.current() = row;
}

bool CardCommands::renameCurrentCard(const QString& title)
{
    if (m_view.currentRow() < 0)
        return false;
    // Posting first puts the pending edit into the copy below, so a later post cannot undo the
    // rename.
    postPendingEdit();
    CardRow row = m_view.current();
    row.title = title;
    return storeCard(row, false);
}

bool CardCommands::SetCardLocked(bool lock)
{
    if (m_view.currentRow() < 0)
        return false;
    postPendingEdit();
    CardRow row = m_view.current();
    row.locked = lock ? 1 : 0;
    // Any lock change ends a temporary unlock.
    m_view.setTemporaryUnlocked(false);
    return storeCard(row, false);
}

bool CardCommands::storeCard(CardRow& row, bool newUid)
{
    if (!m_ctx.isOpen())
        return false;
    StoreOptions options;
    // During an import or an Android synchronisation, incoming modification times are kept.
    options.keepModified = m_ctx.activity.current() == Activity::Import || m_ctx.androidSynchMode;
    options.newUid = newUid;
    const bool ok = m_ctx.reportDbError([&] {
        ActivityGuard storing(m_ctx.activity, Activity::StoringCard);
        m_ctx.file.storeCard(row, options);
    });
    if (!ok)
        return false;
    m_ctx.modified = true;
    // When the stored row is a copy of the current card, the view takes it and drops the pending
    // flag, since the stored row supersedes the edit.
    if (m_view.currentRow() >= 0 && row.uid == m_view.current().uid && &row != &m_view.current()) {
        m_view.current() = row;
        m_view.setPendingEdit(false);
    }
    // Under an activity the list is left alone; the running operation updates it itself
    // afterwards.
    if (m_ctx.isIdle())
        m_view.cardStored(row);
    return true;
}

bool CardCommands::AddNewCard(const QString& title, const QString& plainText)
{
    // A title of only blanks or control characters, such as "  \t", is refused; any other title is
    // stored untrimmed.
    if (trimBlanksAndControls(title).isEmpty()) {
        m_ctx.prompts.showWarning("Card with empty title not added.");
        return false;
    }
    if (!m_ctx.isOpen())
        return false;
    m_view.clearFilter();
    CardRow row;
    row.title = title;  // kept as typed
    if (m_newCardStyle) {
        CardTextDocument document;
        document.setPlainText(plainText);
        StyleFormatting::formatNewDocument(document, *m_newCardStyle);
        // With a default style, the plain text is laid out in a styled document before it is
        // encoded.
        row.cardB = CardDocument::fromTextDocument(document).encode();
    } else if (!plainText.isEmpty()) {
        // Without a default style a new card has no body until something is
        // written into it.
        row.cardB = CardDocument::encodePlainText(plainText);
    }
    {
        // ListRefill makes storeCard skip cardStored, so the card reaches the list only once,
        // through cardAdded below.
        ActivityGuard refill(m_ctx.activity, Activity::ListRefill);
        if (!storeCard(row, false))
            return false;
        // A new card joins the group whose tab is shown.
        const QString group = m_view.groupUid();
        if (!group.isEmpty())
            m_ctx.reportDbError([&] { m_ctx.file.addMembership(group, row.uid); });
    }
    m_view.cardAdded(row);
    m_view.goToCardInView(row.uid, true);
    return true;
}

bool CardCommands::CloneCurrCard(const QString& newTitle)
{
    if (m_view.currentRow() < 0)
        return false;
    postPendingEdit();
    // The source is taken before AddNewCard, which makes the new card current.
    const CardRow source = m_view.current();
    if (!AddNewCard(newTitle, QString()))
        return false;
    CardRow copy = m_view.current();
    copy.cardB = source.cardB;
    copy.cardT = source.cardT;
    copy.cardX = source.cardX;
    copy.phoneNr = source.phoneNr;
    copy.iconID = source.iconID;
    copy.locked = source.locked;
    copy.location = source.location;
    copy.settings = source.settings;
    // The second store writes the copied columns into the new card; its group membership comes
    // from AddNewCard only.
    return storeCard(copy, false);
}

void CardCommands::forEachCardInView(const QStringList& uids, const std::function<void(int, CardRow&)>& visit)
{
    const CardView& view = m_view.view();
    m_ctx.reportDbError([&] {
        Transaction tx(m_ctx.db);
        for (const QString& uid : uids) {
            // A uid that is not in the view, or whose card cannot be read, is skipped but still
            // counts a progress step, so the progress reaches its total.
            const int row = view.rowOfUid(uid);
            CardRow card;
            if (row >= 0 && m_ctx.file.readCard(view.at(row).rowid, uid, card))
                visit(row, card);
            m_ctx.prompts.progressStep();
        }
        tx.commit();
    });
}

void CardCommands::DeleteSelectedCards()
{
    if (!m_ctx.isOpen() || m_ctx.refusedAsReadOnly())
        return;
    postPendingEdit();
    const QStringList uids = m_view.selectedUids();
    if (uids.isEmpty())
        return;
    const CardView& view = m_view.view();
    // The highest view row deleted, or -1 when nothing was deleted.
    int lastDeletedRow = -1;
    QSet<QString> deleted;
    {
        ActivityGuard deleting(m_ctx.activity, Activity::DeletingCards);
        emit m_ctx.front.busyChanged(true);
        m_ctx.prompts.progressOpen("Deleting cards", int(uids.size()), 10);
        bool told = false;
        forEachCardInView(uids, [&](int row, const CardRow& card) {
            // A locked card stays, also when it is unlocked for the moment.
            if (card.isLocked()) {
                if (!told) {
                    told = true;
                    m_ctx.prompts.showInfo("locked cards will not be deleted");
                }
                return;
            }
            m_ctx.file.deleteCard(card.uid, card.rowid);
            deleted.insert(card.uid);
            m_ctx.modified = true;
            lastDeletedRow = qMax(lastDeletedRow, row);
        });
        m_ctx.prompts.progressClose();
        emit m_ctx.front.busyChanged(false);
    }
    if (lastDeletedRow < 0)
        return;
    // The card after the last deleted one becomes current. The run knows
    // what it deleted (what it wrote stays, also after an error), so the
    // file need not be asked again.
    QString next;
    // Example: with rows A, B, C and D, deleting B and C gives lastDeletedRow 2, and D at row 3
    // becomes next; deleting C and D finds none, so the view's last row is taken below.
    for (int row = lastDeletedRow + 1; row < view.count() && next.isEmpty(); ++row)
        if (!deleted.contains(view.at(row).uid))
            next = view.at(row).uid;
    // The current card may be one of the deleted ones, so it is let go before the view drops them.
    m_view.forgetCurrent();
    m_view.cardsDeleted(deleted);
    if (!next.isEmpty())
        m_view.goToCardInView(next, true);
    else if (view.count() > 0)
        m_view.goToCardInView(view.at(view.count() - 1).uid, true);
    emit m_ctx.front.listRebuilt();
    // Bookmarks whose card is gone are cleared.
    m_ctx.front.checkBookmarks();
}

void CardCommands::deleteKeyPressed()
{
    const QString group = m_view.groupUid();
    if (!group.isEmpty())
        m_ctx.front.removeSelectedCardsFromGroup(group);
    else
        DeleteSelectedCards();
}

// -------------------------------------------------------------- bulk changes

void CardCommands::changeSelectedCards(const std::function<bool(CardRow&)>& change)
{
    if (!m_ctx.isOpen() || m_ctx.refusedAsReadOnly())
        return;
    // The selection is kept aside here and put back at the end; its saved uids are the work list.
    m_view.storeSelectedCards();
    emit m_ctx.front.busyChanged(true);
    {
        ActivityGuard updating(m_ctx.activity, Activity::UpdatingCards);
        const QStringList uids = m_view.stored_selCards();
        m_ctx.prompts.progressOpen("cards updating", int(uids.size()), 10);
        forEachCardInView(uids, [&](int, CardRow& card) {
            if (change(card)) {
                // This writes to the file directly, without the per-card list update of
                // CardCommands::storeCard; the list follows after the loop.
                m_ctx.file.storeCard(card);
                m_ctx.modified = true;
            }
        });
        m_ctx.prompts.progressClose();
    }
    // The current card is read again with the rest of the list.
    m_view.forgetCurrent();
    m_view.restoreSelectedCards();
    emit m_ctx.front.busyChanged(false);
}

void CardCommands::setCardsColor(int color)
{
    changeSelectedCards([color](CardRow& card) {
        const QString next = setCommaTextValue(card.settings, "color", QString::number(color));
        // Unchanged settings mean the card already has this colour, so nothing is written.
        if (next == card.settings)
            return false;
        card.settings = next;
        return true;
    });
}

void CardCommands::removeCardsColor()
{
    changeSelectedCards([](CardRow& card) {
        // Null settings hold no colour; a result that becomes empty is stored as a null string.
        if (card.settings.isNull())
            return false;
        const QString next = removeCommaTextValue(card.settings, "color");
        card.settings = next.isEmpty() ? QString() : next;
        return true;
    });
}

void CardCommands::setCardsIcon(int icon)
{
    changeSelectedCards([icon](CardRow& card) {
        // A card that already has this icon is not written.
        if (card.icon() == icon)
            return false;
        card.iconID = icon;
        return true;
    });
}

void CardCommands::SetCardsLocked(bool lock)
{
    // Every selected card is stored, also one that is already in the requested state.
    m_view.setTemporaryUnlocked(false);
    changeSelectedCards([lock](CardRow& card) {
        card.locked = lock ? 1 : 0;
        return true;
    });
}

}  // namespace brevann
