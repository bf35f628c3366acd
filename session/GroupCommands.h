#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "store/CardFile.h"

namespace brevann {

class CardViewState;
struct SessionContext;

// The groups of the open file: the tabs, choosing one, adding, renaming and
// deleting groups, and the memberships of the selected and current cards.
class GroupCommands {
public:
    GroupCommands(SessionContext& ctx, CardViewState& view) : m_ctx(ctx), m_view(view) { }

    QList<CardFile::Group> groups();
    void setSortGroupsByTitle(bool byTitle);
    bool sortGroupsByTitle() const { return m_sortGroups; }
    bool groupExists(const QString& uid);
    bool selectGroup(const QString& groupUid);
    void selectNextGroup();
    void selectPreviousGroup();
    bool AddNewGroup(const QString& title, const QString& notes, bool goToTab);
    bool addCardToGroupByTitle(const QString& title);
    void deleteGroup(const QString& groupUid);
    bool renameGroup(const QString& groupUid, const QString& title);
    bool setGroupNotes(const QString& groupUid, const QString& notes);
    int addSelectedCardsToGroup(const QString& groupUid);
    void removeSelectedCardsFromGroup(const QString& groupUid);
    QStringList currentCardGroups();
    void setCurrentCardMember(const QString& groupUid, bool member);
    bool GoToStartupGroup();

private:
    // Position of the shown group among the tabs, -1 for "all".
    int shownGroupIndex(const QList<CardFile::Group>& list) const;

    SessionContext& m_ctx;
    CardViewState& m_view;
    bool m_sortGroups = false;
};

}  // namespace brevann
