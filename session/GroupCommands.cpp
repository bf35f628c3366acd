/*
 * Handles the open file's groups as tabs: it lists them, optionally sorted by shown title,
 * switches the card list to one group or to "all" (an empty uid), and adds, renames and deletes
 * groups and card memberships. Every store access goes through m_ctx.reportDbError, whose bool
 * result is taken as success. Methods that change the tabs or memberships end by emitting
 * front.groupsChanged so the window redraws them. selectGroup is the one path that changes the
 * shown group, and the other navigation methods call it.
 */
#include "session/GroupCommands.h"

#include <algorithm>

#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "session/CardViewState.h"
#include "session/Prompts.h"
#include "session/SessionContext.h"
#include "session/TitleCollator.h"
#include "store/StoredText.h"

namespace brevann {

// Empty when no file is open; a failed read is reported and also leaves the list empty.
QList<CardFile::Group> GroupCommands::groups()
{
    QList<CardFile::Group> list;
    if (!m_ctx.isOpen())
        return list;
    m_ctx.reportDbError([&] { list = m_ctx.file.groups(); });
    if (m_sortGroups) {
        const TitleCollator collator;
        // stable_sort keeps the stored order among titles the collator calls equal.
        std::stable_sort(list.begin(), list.end(), [&](const CardFile::Group& a, const CardFile::Group& b) {
            return collator.compare(shownText(a.title), shownText(b.title)) < 0;
        });
    }
    return list;
}

void GroupCommands::setSortGroupsByTitle(bool byTitle)
{
    // Returning early avoids a redraw when the setting is unchanged.
    if (m_sortGroups == byTitle)
        return;
    m_sortGroups = byTitle;
    emit m_ctx.front.groupsChanged();
}

bool GroupCommands::groupExists(const QString& uid)
{
    if (!m_ctx.isOpen() || uid.isEmpty())
        return false;
    CardFile::Group group;
    bool found = false;
    m_ctx.reportDbError([&] { found = m_ctx.file.readGroup(uid, group); });
    return found;
}

bool GroupCommands::selectGroup(const QString& groupUid)
{
    if (!m_ctx.isOpen())
        return false;
    // An empty uid means "all" and is always accepted; an unknown uid returns false before the
    // view is touched.
    if (!groupUid.isEmpty() && !groupExists(groupUid))
        return false;
    // The pending edit is posted before the list is rebuilt and the first row becomes current.
    m_ctx.front.postPendingEdit();
    m_view.setGroupUid(groupUid);
    m_view.refreshCardList();
    m_view.goToRow(0);
    m_view.selectCurrentRow(true);
    emit m_ctx.front.groupsChanged();
    return true;
}

int GroupCommands::shownGroupIndex(const QList<CardFile::Group>& list) const
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].uid == m_view.groupUid())
            return i;
    return -1;
}

void GroupCommands::selectNextGroup()
{
    const QList<CardFile::Group> list = groups();
    if (list.isEmpty())
        return;
    // at is -1 under "all". With three groups, -1 goes to index 0 and 2 goes to "all".
    const int at = shownGroupIndex(list);
    // From "all" to the first group; from the last group back to "all".
    selectGroup(at + 1 < list.size() ? list[at + 1].uid : QString());
}

void GroupCommands::selectPreviousGroup()
{
    const QList<CardFile::Group> list = groups();
    if (list.isEmpty())
        return;
    const int at = shownGroupIndex(list);
    // From "all" to the last group; from the first group to "all".
    if (at < 0)
        selectGroup(list.last().uid);
    else
        selectGroup(at > 0 ? list[at - 1].uid : QString());
}

bool GroupCommands::AddNewGroup(const QString& title, const QString& notes, bool goToTab)
{
    // A title made only of blanks or control characters is refused.
    if (!m_ctx.isOpen() || trimBlanksAndControls(title).isEmpty())
        return false;
    bool added = false;
    CardFile::Group existing;
    if (!m_ctx.reportDbError([&] {
            // A title already in use is not added again; existing then holds that group, so
            // goToTab selects it.
            if (!m_ctx.file.readGroupByTitle(title, existing)) {
                existing.title = title;
                existing.notes = notes;
                m_ctx.file.addGroup(existing);
                added = true;
            }
        }))
        return false;
    if (added)
        emit m_ctx.front.groupsChanged();
    // With goToTab the result is whether the group, found or new, was selected; otherwise it is
    // whether a group was added.
    if (goToTab)
        return selectGroup(existing.uid);
    return added;
}

bool GroupCommands::addCardToGroupByTitle(const QString& title)
{
    if (m_view.currentRow() < 0)
        return false;
    // Its result is ignored: the read by title below finds the group whether it was just made or
    // already there.
    AddNewGroup(title, QString(), false);
    CardFile::Group group;
    bool added = false;
    m_ctx.reportDbError([&] {
        if (m_ctx.file.readGroupByTitle(title, group))
            added = m_ctx.file.addMembership(group.uid, m_view.currentUid());
    });
    return added;
}

void GroupCommands::deleteGroup(const QString& groupUid)
{
    if (!m_ctx.isOpen() || groupUid.isEmpty())
        return;
    // The file counts as modified only when the delete went through. The view goes back to "all"
    // either way, since the deleted group may be the shown one.
    if (m_ctx.reportDbError([&] { m_ctx.file.deleteGroup(groupUid); }))
        m_ctx.modified = true;
    selectGroup(QString());
}

bool GroupCommands::renameGroup(const QString& groupUid, const QString& title)
{
    CardFile::Group group;
    // ok is also true when no group has this uid, as the lambda then writes nothing; groupsChanged
    // is still emitted.
    const bool ok = m_ctx.reportDbError([&] {
        if (m_ctx.file.readGroup(groupUid, group)) {
            group.title = title;
            m_ctx.file.updateGroup(group);
        }
    });
    if (ok)
        emit m_ctx.front.groupsChanged();
    return ok;
}

bool GroupCommands::setGroupNotes(const QString& groupUid, const QString& notes)
{
    CardFile::Group group;
    return m_ctx.reportDbError([&] {
        if (m_ctx.file.readGroup(groupUid, group)) {
            group.notes = notes;
            m_ctx.file.updateGroup(group);
        }
    });
}

int GroupCommands::addSelectedCardsToGroup(const QString& groupUid)
{
    CardFile::Group group;
    // A group that is not found leaves group.uid empty, and 0 is returned before any progress
    // shows.
    if (!m_ctx.isOpen() || !m_ctx.reportDbError([&] { m_ctx.file.readGroup(groupUid, group); }) || group.uid.isEmpty())
        return 0;
    const QStringList uids = m_view.selectedUids();
    int added = 0;
    m_ctx.prompts.progressOpen("Adding cards to group", int(uids.size()), 10);
    m_ctx.reportDbError([&] {
        // All memberships are written in one transaction, committed after the loop.
        Transaction tx(m_ctx.db);
        for (const QString& uid : uids) {
            if (m_ctx.file.addMembership(groupUid, uid))
                ++added;
            m_ctx.prompts.progressStep(false);
        }
        tx.commit();
    });
    m_ctx.prompts.progressClose();
    // The message names the group by its shown title and counts only the memberships addMembership
    // reported as added.
    m_ctx.prompts.showInfo(QString::number(added) + " cards added to group " + shownText(group.title));
    emit m_ctx.front.groupsChanged();
    return added;
}

void GroupCommands::removeSelectedCardsFromGroup(const QString& groupUid)
{
    if (!m_ctx.isOpen() || groupUid.isEmpty())
        return;
    const QStringList uids = m_view.selectedUids();
    m_ctx.prompts.progressOpen("Removing cards from group", int(uids.size()), 10);
    m_ctx.reportDbError([&] {
        Transaction tx(m_ctx.db);
        for (const QString& uid : uids) {
            m_ctx.file.removeMembership(groupUid, uid);
            m_ctx.prompts.progressStep();
        }
        tx.commit();
    });
    m_ctx.prompts.progressClose();
    // The list is rebuilt only when the shown group lost members.
    if (m_view.groupUid() == groupUid)
        m_view.refreshCardList();
    emit m_ctx.front.groupsChanged();
}

QStringList GroupCommands::currentCardGroups()
{
    QStringList list;
    // Empty when no card is current.
    if (m_view.currentRow() >= 0)
        m_ctx.reportDbError([&] { list = m_ctx.file.groupsOfCard(m_view.currentUid()); });
    return list;
}

void GroupCommands::setCurrentCardMember(const QString& groupUid, bool member)
{
    if (m_view.currentRow() < 0)
        return;
    const QString uid = m_view.currentUid();
    m_ctx.reportDbError([&] {
        if (member)
            m_ctx.file.addMembership(groupUid, uid);
        else
            m_ctx.file.removeMembership(groupUid, uid);
    });
    // Unchecking the shown group: the card stays in sight under "all".
    if (!member && groupUid == m_view.groupUid())
        m_view.goToCardByUid(uid);
    emit m_ctx.front.groupsChanged();
}

bool GroupCommands::GoToStartupGroup()
{
    const QString uid = m_ctx.front.startupGroup();
    // False when no startup group is set or it no longer exists; the view is then left as it is.
    if (uid.isEmpty() || !groupExists(uid))
        return false;
    return selectGroup(uid);
}

}  // namespace brevann
