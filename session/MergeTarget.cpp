/*
 * Receives incoming cards into the open card file during an import run. beginRun resets the
 * dialog, the empty-title count and the cache flags, and endRun drops the caches. A card goes
 * through resolveDuplicateTitle, which cleans the title, looks it up among the cards of the
 * compared group, asks the "Duplicated cards" dialog or reuses its choice, and may delete the
 * existing card. It then goes through writeSimpleCard, which stores the row and places it in the
 * stored and shown groups; afterDuplicate may also add it to the dialog's group. The title and uid
 * index is built lazily by ensureIndex, rebuilt when the shown group changes, and updated by
 * noteWritten and deleteExisting. Groups and memberships are cached separately and updated only by
 * this class's own writes.
 */
#include "session/MergeTarget.h"

#include "document/CardDocument.h"
#include "document/PictureRule.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "session/Maintenance.h"
#include "store/StoredText.h"

namespace brevann {

MergeTarget::MergeTarget(CardFileSession& session) : m_session(session)
{
}

void MergeTarget::beginRun()
{
    // Every choice of the dialog lasts for one file.
    m_dialog = Prompts::DuplicateDialog();
    m_emptyTitles = 0;
    m_indexValid = false;
    m_groupsValid = false;
    m_membershipsValid = false;
}

void MergeTarget::endRun()
{
    // The dialog, the empty-title count and the added-card count survive, so they can still be
    // read after the run.
    m_viewTitles.clear();
    m_fileTitles.clear();
    m_fileUids.clear();
    m_cardTitles.clear();
    m_viewUids.clear();
    m_groupUids.clear();
    m_memberships.clear();
    m_indexValid = false;
    m_groupsValid = false;
    m_membershipsValid = false;
}

bool MergeTarget::fileHasUid(const QString& uid)
{
    ensureIndex();
    return m_fileUids.contains(uid);
}

bool MergeTarget::fileHasTitle(const QString& storedTitle)
{
    ensureIndex();
    return m_fileTitles.value(storedTitle) > 0;
}

bool MergeTarget::importCard(const QString& title, const QString& body, const QString& modified)
{
    ImportedCard card;
    card.title = title;
    card.plainText = body;
    card.modified = modified;
    return importCard(card);
}

bool MergeTarget::importCard(const ImportedCard& card)
{
    ImportedCard incoming = card;
    // An empty stamp is replaced by the current time, so KeepMostRecent compares a real time with
    // the existing card's.
    if (incoming.modified.isEmpty())
        incoming.modified = m_session.nowStamp();
    bool duplicate = false;
    if (!resolveDuplicateTitle(incoming.title, incoming.modified, duplicate))
        return false;
    // Accepted cards return true even when storing failed and the uid is empty.
    const QString uid = writeSimpleCard(incoming, true);
    if (duplicate && !uid.isEmpty())
        afterDuplicate(uid);
    return true;
}

bool MergeTarget::addCard(const QString& title, const QString& body)
{
    ImportedCard card;
    card.title = title;
    card.plainText = body;
    // There is no duplicate rule here, but writeSimpleCard still refuses a title left empty; the
    // modified value stays empty.
    return !writeSimpleCard(card, true).isEmpty();
}

void MergeTarget::shrinkPictures(QByteArray& cardB)
{
    // Pictures that come with a file are treated as pictures put into a card
    // by hand; cards merged from another card file keep theirs.
    compressPictures(cardB, Maintenance::pictureOptionsOf(m_session.options()));
}

QString MergeTarget::writeSimpleCard(const ImportedCard& card, bool joinShownGroup)
{
    CardRow row;
    row.title = card.title;
    if (!acceptTitle(row.title))
        return {};
    // The index is read before the store, so the card is not yet in it; noteWritten adds it below.
    ensureIndex();
    // A ready body is preferred over plain text; with both empty the card is stored without a
    // body.
    if (!card.cardB.isEmpty()) {
        row.cardB = card.cardB;
        shrinkPictures(row.cardB);
    } else if (!card.plainText.isEmpty())
        row.cardB = CardDocument::encodePlainText(card.plainText);
    row.created = card.created;
    row.modified = card.modified;
    row.phoneNr = card.phoneNr;
    row.location = card.location;
    if (!m_session.storeCard(row))
        return {};
    // Counted even when the card replaces a deleted duplicate; deleteExisting already took one
    // off.
    ++m_cardsAdded;
    const QString shown = m_session.groupUid();
    // The card counts as in view when the compared group is every card, or the stored group the
    // card joins, or the shown group when it joins that too.
    noteWritten(row.uid, row.title,
                m_indexGroup.isEmpty() || m_indexGroup == m_session.stored_gUID()
                    || (joinShownGroup && m_indexGroup == shown));
    // placeInGroup ignores an empty uid, so no stored group means no membership for it.
    placeInGroup(m_session.stored_gUID(), row.uid);
    if (joinShownGroup)
        placeInGroup(shown, row.uid);
    return row.uid;
}

bool MergeTarget::acceptTitle(QString& title)
{
    // A control character from a file would show as nothing in the list and
    // cut the title short wherever it meets a C string.
    title = blankControls(title);
    // The window refuses a card without a title; an import does too.
    if (!trimBlanksAndControls(title).isEmpty())
        return true;
    ++m_emptyTitles;
    return false;
}

void MergeTarget::afterDuplicate(const QString& cardUid)
{
    // Nothing happens unless the dialog's choice asks for a group.
    if (!m_dialog.addsToGroup())
        return;
    const QString groupUid = groupUidByTitle(m_dialog.addToGroupTitle, true);
    if (groupUid.isEmpty())
        return;
    placeInGroup(groupUid, cardUid);
    // When the card now belongs to the compared group, it joins the view under its stored title,
    // so a later card with the same title meets it.
    if (groupUid == m_indexGroup && !m_viewUids.contains(cardUid))
        noteWritten(cardUid, m_cardTitles.value(cardUid), true);
}

void MergeTarget::placeInGroup(const QString& groupUid, const QString& cardUid)
{
    if (groupUid.isEmpty() || cardUid.isEmpty())
        return;
    // The pairs are read once per run: in a file without the indexes,
    // asking the file for every card would scan the table each time.
    if (!m_membershipsValid) {
        m_memberships = m_session.file().memberships();
        m_membershipsValid = true;
    }
    // An existing pair is skipped; otherwise the membership is inserted and cached, so the cache
    // stays equal to the file.
    if (m_memberships.contains(cardUid, groupUid))
        return;
    m_session.file().insertMembership(groupUid, cardUid);
    m_memberships.insert(cardUid, groupUid);
}

QString MergeTarget::groupUidByTitle(const QString& givenTitle, bool create)
{
    // Group titles from files follow the rule for card titles.
    const QString title = blankControls(givenTitle);
    if (!m_groupsValid) {
        m_groupUids.clear();
        // When several groups share a title, the first one read keeps the title.
        for (const CardFile::Group& g : m_session.file().groups())
            if (!m_groupUids.contains(g.title))
                m_groupUids.insert(g.title, g.uid);
        m_groupsValid = true;
    }
    // The cache holds stored titles, so the given title is looked up in its guarded form.
    const QString key = guardTitle(title);
    auto it = m_groupUids.constFind(key);
    if (it != m_groupUids.constEnd())
        return *it;
    if (!create || !m_session.AddNewGroup(title, QString(), false))
        return {};
    CardFile::Group group;
    // AddNewGroup does not give the uid, so the new group is read back by its title.
    if (!m_session.file().readGroupByTitle(title, group))
        return {};
    m_groupUids.insert(group.title, group.uid);
    return group.uid;
}

void MergeTarget::deleteExisting(const QString& uid)
{
    m_session.file().deleteCard(uid);
    // Any deleted card is taken off the count, whether this importer stored it or not.
    --m_cardsAdded;
    m_session.setModified(true);
    m_memberships.remove(uid);
    const QString title = m_cardTitles.take(uid);
    m_fileUids.remove(uid);
    m_viewUids.remove(uid);
    // A title not counted yet is inserted at 0, drops to -1 and is removed at once.
    if (--m_fileTitles[title] <= 0)
        m_fileTitles.remove(title);
    auto it = m_viewTitles.find(title);
    if (it != m_viewTitles.end()) {
        it->removeAll(uid);
        if (it->isEmpty())
            m_viewTitles.erase(it);
    }
}

void MergeTarget::ensureIndex()
{
    // The index stays valid only while the shown group is the one it was built for.
    if (m_indexValid && m_indexGroup == m_session.groupUid())
        return;
    m_indexGroup = m_session.groupUid();
    m_viewTitles.clear();
    m_fileTitles.clear();
    m_fileUids.clear();
    m_cardTitles.clear();
    m_viewUids.clear();
    CardFile& file = m_session.file();
    file.forEachListRow(
        [this](const CardListRow& r) {
            const QString uid = r.uid.toString();
            const QString title = r.title.toString();
            m_fileUids.insert(uid);
            m_cardTitles.insert(uid, title);
            ++m_fileTitles[title];
            // With no group shown, every card of the file is in view.
            if (m_indexGroup.isEmpty()) {
                m_viewUids.insert(uid);
                m_viewTitles[title].append(uid);
            }
        },
        false);
    // A second pass over the shown group's cards fills the view. In a file of 5 cards whose group
    // holds 2, m_fileTitles counts 5 cards and m_viewUids holds 2.
    if (!m_indexGroup.isEmpty())
        file.forEachListRow(
            [this](const CardListRow& r) {
                const QString uid = r.uid.toString();
                if (!m_viewUids.contains(uid)) {
                    m_viewUids.insert(uid);
                    m_viewTitles[r.title.toString()].append(uid);
                }
            },
            false, m_indexGroup);
    m_indexValid = true;
}

void MergeTarget::noteWritten(const QString& uid, const QString& storedTitle, bool inView)
{
    // A uid already known keeps its first title and count; only its view entry may be added.
    if (!m_fileUids.contains(uid)) {
        m_fileUids.insert(uid);
        m_cardTitles.insert(uid, storedTitle);
        ++m_fileTitles[storedTitle];
    }
    if (inView && !m_viewUids.contains(uid)) {
        m_viewUids.insert(uid);
        m_viewTitles[storedTitle].append(uid);
    }
}

QString MergeTarget::starredTitle(const QString& title) const
{
    QString proposal = title + QLatin1Char('*');
    // Checked against the whole file, not only the view. "Tea" with "Tea*" already in the file
    // gives "Tea**"; the unguarded text is returned.
    while (m_fileTitles.value(guardTitle(proposal)) > 0)
        proposal += QLatin1Char('*');
    return proposal;
}

bool MergeTarget::resolveDuplicateTitle(QString& title, const QString& modified, bool& duplicate)
{
    duplicate = false;
    if (!acceptTitle(title))
        return false;
    ensureIndex();
    const auto found = m_viewTitles.constFind(guardTitle(title));
    if (found == m_viewTitles.constEnd() || found->isEmpty())
        return true;
    duplicate = true;
    // Only the first card with the title is compared and may be deleted; others with it stay.
    const QString existingUid = found->first();

    m_dialog.title = title;
    m_dialog.renameTo = starredTitle(title);
    // After "do the same", the last choice is reused without asking; the proposed rename is still
    // worked out afresh.
    if (!m_dialog.doTheSame)
        m_session.prompts().resolveDuplicate(m_dialog);

    // A rename wins over any other choice, and the card is then written as a new card.
    if (m_dialog.rename) {
        title = m_dialog.renameTo;
        return true;
    }
    switch (m_dialog.choice) {
    case Prompts::DuplicateDialog::KeepMostRecent: {
        CardRow existing;
        // An existing card that cannot be read is kept, and the incoming card is added beside it.
        if (!m_session.file().readCardByUid(existingUid, existing))
            return true;
        // Stored time stamps have a fixed width, so text order is time
        // order; an empty incoming value is never newer.
        if (!(modified > existing.modified))
            return false;
        deleteExisting(existingUid);
        return true;
    }
    case Prompts::DuplicateDialog::Overwrite:
        deleteExisting(existingUid);
        return true;
    case Prompts::DuplicateDialog::AddAsNewCard:
        return true;
    // Any other choice rejects the incoming card.
    default:
        return false;
    }
}

}  // namespace brevann
