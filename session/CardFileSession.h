#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "session/Activity.h"
#include "session/AdvancedSearch.h"
#include "session/Backups.h"
#include "session/CardCommands.h"
#include "session/CardTransfer.h"
#include "session/CardViewState.h"
#include "session/FileLifecycle.h"
#include "session/FileProtection.h"
#include "session/GroupCommands.h"
#include "session/Navigation.h"
#include "session/SessionContext.h"
#include "store/Archives.h"
#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/Database.h"
#include "store/RecentFiles.h"

namespace brevann {

class ImportRun;
class Options;
class Prompts;

// The controller behind the main window, and the front of the units that do
// its work: the file's life cycle, backups and archive copies, the cards in
// view, card commands and the transfer file, groups, history and bookmarks.
// It holds no widget; windows observe it through its signals and forward
// commands to it.
class CardFileSession : public QObject {
    Q_OBJECT

public:
    CardFileSession(Prompts& prompts, Options& options, QObject* parent = nullptr);
    ~CardFileSession() override;

    Prompts& prompts() { return m_ctx.prompts; }
    Options& options() { return m_ctx.options; }

    // ------------------------------------------------------------ activity
    // The operation in progress; Idle when none. Handlers that react to the
    // program's own moves do nothing while it is not Idle. An ActivityGuard
    // on activity() sets a code for its lifetime.
    Activity state_current() const { return m_ctx.activity.current(); }
    ActivityState& activity() { return m_ctx.activity; }
    // Something was written since the file was opened or saved.
    bool isModified() const { return m_ctx.modified; }
    void setModified(bool modified) { m_ctx.modified = modified; }
    // An Android synchronisation runs: incoming modification times stay.
    bool AndroidSynchMode() const { return m_ctx.androidSynchMode; }
    void setAndroidSynchMode(bool on) { m_ctx.androidSynchMode = on; }

    // The clock used for backup and archive names (tests set a fixed one).
    void setClock(std::function<QDateTime()> clock) { m_backups.setClock(std::move(clock)); }
    QDateTime now() const { return m_backups.now(); }
    QString nowStamp() const { return m_backups.nowStamp(); }

    // Asked before opening a file at start-up: does another window show it?
    // (path, terminate) -> found. The desktop program installs it.
    void setFileOpenElsewhereCheck(std::function<bool(const QString&, bool)> check)
    {
        m_lifecycle.setFileOpenElsewhereCheck(std::move(check));
    }

    // Whether a file that cannot be opened is replaced by the sample file
    // (the desktop program) or simply fails (brevann-cli).
    void setSampleFallback(bool fallback) { m_lifecycle.setSampleFallback(fallback); }

    // ---------------------------------------------------------- open file
    QString dbFile() const { return m_ctx.dbFile; }
    bool isOpen() const { return m_ctx.isOpen(); }
    bool isReadOnly() const { return m_ctx.isReadOnly(); }
    bool isFileMode() const { return m_lifecycle.isFileMode(); }
    CardFile& file() { return m_ctx.file; }
    Database& db() { return m_ctx.db; }
    RecentFiles& recentFiles() { return m_lifecycle.recentFiles(); }
    // The last failure's text (engine or file error), for callers without prompts.
    QString lastError() const { return m_ctx.lastError; }
    // The connection parameters as the settings file keeps them: "Database"
    // is the open (so, at shutdown, the last used) file; never a password.
    QList<QPair<QString, QString>> connectionParams() const { return m_lifecycle.connectionParams(); }

    bool Init_qvmdb(const QString& path) { return m_lifecycle.Init_qvmdb(path); }
    bool initConnection(const QString& path) { return m_lifecycle.initConnection(path); }
    void createAndOpenTables(bool readOnly) { m_lifecycle.createAndOpenTables(readOnly); }
    void closeTables() { m_lifecycle.closeTables(); }
    bool Open_qvmdb(const QString& path, bool isInit, bool checkOpened)
    {
        return m_lifecycle.Open_qvmdb(path, isInit, checkOpened);
    }
    // The Open command: a card file is opened; a file of another format
    // becomes a card file of the same name (merged into it when it exists,
    // after a question) and is imported into it.
    bool Open_file(const QString& path) { return m_lifecycle.Open_file(path); }
    // The file a new window opens: the one named on the command line, else
    // the one the start-up option names (the last used file, the sample, or
    // a new file); a missing file is reported and the sample opened instead.
    // A named file of another format is imported after the usual start-up
    // file, into a card file of its own name.
    void openStartupFile(const QString& argument, const QString& lastUsedFile)
    {
        m_lifecycle.openStartupFile(argument, lastUsedFile);
    }
    // "Cardfile" + the first i for which the data folder has no such file.
    QString newFileProposal() const { return m_lifecycle.newFileProposal(); }
    bool New_qvmdb() { return m_lifecycle.New_qvmdb(); }
    // Creates (replacing) and opens a new card file at path.
    bool createNewFile(const QString& path) { return m_lifecycle.createNewFile(path); }
    void SaveAs_qvmdb(const QString& path) { m_lifecycle.SaveAs_qvmdb(path); }
    void Save() { m_lifecycle.Save(); }
    void beforeLeaveFile() { m_lifecycle.beforeLeaveFile(); }
    void saveifModified() { m_lifecycle.saveifModified(); }
    // Compacts the file; false when it was skipped or failed (after the
    // message). Maintenance::compactFile adds the link clean-up.
    bool compactFile() { return m_lifecycle.compactFile(); }
    // Shutdown: the closing code, the leave steps, tables and connection closed.
    void closeFile() { m_lifecycle.closeFile(); }

    // ---------------------------------------------------- password protection
    FileProtection& protection() { return m_protection; }
    bool isEncrypted() const { return m_protection.isEncrypted(); }
    bool askPasswordIfEncrypted(const QString& path) { return m_protection.askPasswordIfEncrypted(path, true); }
    // The Encrypt command: protects a plain file, or removes the password
    // of a protected one; says whether the file's protection changed.
    bool FileEncrypt() { return m_protection.FileEncrypt(); }

    // ---------------------------------------------------- backups, archives
    QString getBackupFile(const QString& suffix = {}) const { return m_backups.getBackupFile(suffix); }
    bool Copy_qvmdb(const QString& target, bool overwrite) { return m_backups.Copy_qvmdb(target, overwrite); }
    bool Backup_qvmdb() { return m_backups.Backup_qvmdb(); }
    bool isOpenFileOrCopy(const QString& target) const { return m_backups.isOpenFileOrCopy(target); }
    // Backup_qvmdb just before the first write of this open.
    void backupBeforeFirstWrite() { m_backups.backupBeforeFirstWrite(); }
    bool backupPending() const { return m_backups.backupPending(); }
    void dropPendingBackup() { m_backups.dropPendingBackup(); }
    bool saveArchiveCopy() { return m_backups.saveArchiveCopy(); }
    bool restoreFromBackup(bool confirm, bool reopen, bool keepCopy)
    {
        return m_backups.restoreFromBackup(confirm, reopen, keepCopy);
    }
    bool Copy_qvmdb_backup(const QString& target) { return m_backups.Copy_qvmdb_backup(target); }

    // -------------------------------------------------- per-file settings
    QString getFileSetting(const QString& key) { return m_lifecycle.getFileSetting(key); }
    void setFileSetting(const QString& key, const QString& value) { m_lifecycle.setFileSetting(key, value); }
    void storeLastUsedCard() { m_lifecycle.storeLastUsedCard(); }
    QString lastUsedCard() { return getFileSetting("LastUsedCard"); }
    QString startupGroup() { return getFileSetting("startupGroup"); }
    void setStartupGroup(const QString& groupUid) { setFileSetting("startupGroup", groupUid); }
    // The archive options as loaded when the file was opened and as changed since.
    ArchivePeriod archCopies() const { return m_backups.archCopies(); }
    bool archTimeEnd() const { return m_backups.archTimeEnd(); }
    void setArchCopies(ArchivePeriod period) { m_backups.setArchCopies(period); }
    void setArchTimeEnd(bool atEnd) { m_backups.setArchTimeEnd(atEnd); }
    void loadArchiveOptions() { m_backups.loadArchiveOptions(); }
    // Makes the last used card current when the options ask for it.
    bool GoToStartupCard() { return m_view.GoToStartupCard(); }

    // ---------------------------------------------------------- the view
    const CardView& view() const { return m_view.view(); }
    int cardCount() const { return m_view.cardCount(); }
    QString groupUid() const { return m_view.groupUid(); }
    // Shows the members of a group (empty: all cards).
    void showGroup(const QString& groupUid) { m_view.showGroup(groupUid); }
    // All cards, the filter kept.
    void ShowAllFilteredCards() { showGroup(QString()); }
    void refreshCardList() { m_view.refreshCardList(); }

    QString filterText() const { return m_view.filterText(); }
    // The filter box changed.
    void setFilterText(const QString& text) { m_view.setFilterText(text); }
    void applyTitleFilter() { m_view.applyTitleFilter(); }
    void clearFilter() { m_view.clearFilter(); }
    void SetSort(const QString& field) { m_view.SetSort(field); }
    void setSortingFromOptions() { m_view.setSortingFromOptions(); }

    int currentRow() const { return m_view.currentRow(); }
    QString currentUid() const { return m_view.currentUid(); }
    // The current card's full row, read by uid when it became current.
    const CardRow* currentCard() const { return m_view.currentCard(); }
    QString rowUid(int row) const { return m_view.rowUid(row); }
    bool goToRow(int row) { return m_view.goToRow(row); }
    // The row current and alone selected: what a command that moves does.
    bool selectRow(int row) { return m_view.selectRow(row); }
    bool locateCardByUid(const QString& uid) { return m_view.locateCardByUid(uid); }
    bool goToCardInView(const QString& uid, bool clearSelection) { return m_view.goToCardInView(uid, clearSelection); }
    bool goToCardByUid(const QString& uid) { return m_view.goToCardByUid(uid); }
    bool goToCardByTitle(const QString& title) { return m_view.goToCardByTitle(title); }

    // --------------------------------------------------------- selection
    // Kept aside by storeSelectedCards while many cards change.
    QString stored_UID() const { return m_view.stored_UID(); }
    QString stored_gUID() const { return m_view.stored_gUID(); }
    QStringList stored_selCards() const { return m_view.stored_selCards(); }

    bool isRowSelected(int row) const { return m_view.isRowSelected(row); }
    void setRowSelected(int row, bool selected) { m_view.setRowSelected(row, selected); }
    void selectCurrentRow(bool clearSelection) { m_view.selectCurrentRow(clearSelection); }
    QStringList selectedUids() const { return m_view.selectedUids(); }  // in list order
    int GetSelectedCardsCount() const { return m_view.selectedCount(); }
    void storeSelectedCards() { m_view.storeSelectedCards(); }
    void restoreSelectedCards() { m_view.restoreSelectedCards(); }
    void selectAllcards() { m_view.selectAllcards(); }

    // ------------------------------------------------------------- cards
    // A locked current card may be edited until another card is shown.
    bool temporaryUnlocked() const { return m_view.temporaryUnlocked(); }
    // The unlock button of a locked card.
    void unlockTemporarily() { m_commands.unlockTemporarily(); }
    // The current card exists, the file is writable, and the card is not
    // locked (or is unlocked for the moment).
    bool CanEditCard() const { return m_commands.CanEditCard(); }
    bool IscardLocked() const { return m_commands.IscardLocked(); }

    // The current card for editing: changes are stored by postPendingEdit.
    CardRow* editCurrentCard() { return m_commands.editCurrentCard(); }
    void postPendingEdit() { m_commands.postPendingEdit(); }
    bool hasPendingEdit() const { return m_view.hasPendingEdit(); }
    // Called before a pending edit is stored, so the editor can put the
    // document it holds into the row.
    void setEditFlusher(std::function<void(CardRow&)> flusher) { m_commands.setEditFlusher(std::move(flusher)); }
    // Renames the current card (any text, also empty; the number guard
    // still applies).
    bool renameCurrentCard(const QString& title) { return m_commands.renameCurrentCard(title); }

    // Bulk changes of the selected cards (busy mode, one transaction, the
    // selection kept). The colour is a Windows colour value.
    void setCardsColor(int color) { m_commands.setCardsColor(color); }
    void removeCardsColor() { m_commands.removeCardsColor(); }
    void setCardsIcon(int icon) { m_commands.setCardsIcon(icon); }
    void SetCardsLocked(bool lock) { m_commands.SetCardsLocked(lock); }
    // Locks or unlocks the current card and stores it.
    bool SetCardLocked(bool lock) { return m_commands.SetCardLocked(lock); }
    // Stores a row through the store rule; the list follows when idle.
    // False (after the message) when the file refuses the write. newUid:
    // the caller knows no stored card has the row's uid (see StoreOptions).
    bool storeCard(CardRow& row, bool newUid = false) { return m_commands.storeCard(row, newUid); }
    // A new card with a plain-text body; false for an empty title.
    bool AddNewCard(const QString& title, const QString& plainText = {})
    {
        return m_commands.AddNewCard(title, plainText);
    }
    // The style new cards get (none: an empty body).
    void setNewCardStyle(std::optional<StyleTemplate> style) { m_commands.setNewCardStyle(std::move(style)); }
    const std::optional<StyleTemplate>& newCardStyle() const { return m_commands.newCardStyle(); }

    // Duplicates the current card under a new title: every column but uid,
    // title, created and modified; it joins only the shown group.
    bool CloneCurrCard(const QString& newTitle) { return m_commands.CloneCurrCard(newTitle); }
    // Deletes the selected cards that are not locked ("locked cards will not
    // be deleted" once); the card after the last deleted becomes current.
    void DeleteSelectedCards() { m_commands.DeleteSelectedCards(); }
    // The Delete key asks nothing: in a group it removes the selected cards
    // from the group, on "all" it deletes them.
    void deleteKeyPressed() { m_commands.deleteKeyPressed(); }
    // Copies the selected cards, whole rows with their uids, into the
    // transfer file (deleted first). False after a reported failure.
    bool copySelectedCards() { return m_transfer.copySelectedCards(); }
    // Copy, then delete without a question (locked cards stay).
    void cutSelectedCards() { m_transfer.cutSelectedCards(); }
    // The transfer file of copied cards (settings folder + "clipboard.qvmdb").
    QString transferFile() const { return m_transfer.transferFile(); }
    // Imports the transfer file ("clipboard empty" when there is none).
    bool pasteCards() { return m_transfer.pasteCards(); }

    // Imports and merges other files into this one.
    ImportRun& importer();

    // ------------------------------------------------------------- groups
    // Every group in tab order (by title when sortGroupsByTitle, else stored).
    QList<CardFile::Group> groups() { return m_groups.groups(); }
    void setSortGroupsByTitle(bool byTitle) { m_groups.setSortGroupsByTitle(byTitle); }
    bool sortGroupsByTitle() const { return m_groups.sortGroupsByTitle(); }
    bool groupExists(const QString& uid) { return m_groups.groupExists(uid); }
    // Shows the members of the group with this uid (empty: the "all" tab),
    // the first list row current.
    bool selectGroup(const QString& groupUid) { return m_groups.selectGroup(groupUid); }
    void selectAllTab() { selectGroup(QString()); }
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous tab, through "all".
    void selectNextGroup() { m_groups.selectNextGroup(); }
    void selectPreviousGroup() { m_groups.selectPreviousGroup(); }
    // Adds a group unless the title is empty or taken (exact comparison);
    // with goToTab, shows the group with that title. See the return rules.
    bool AddNewGroup(const QString& title, const QString& notes = {}, bool goToTab = false)
    {
        return m_groups.AddNewGroup(title, notes, goToTab);
    }
    // Creates the group when missing, then adds the current card to it.
    bool addCardToGroupByTitle(const QString& title) { return m_groups.addCardToGroupByTitle(title); }
    // Deletes the group (memberships first; cards stay) and shows "all".
    void deleteGroup(const QString& groupUid) { m_groups.deleteGroup(groupUid); }
    bool renameGroup(const QString& groupUid, const QString& title) { return m_groups.renameGroup(groupUid, title); }
    bool setGroupNotes(const QString& groupUid, const QString& notes)
    {
        return m_groups.setGroupNotes(groupUid, notes);
    }
    // Adds the selected cards to the group and tells how many were added.
    int addSelectedCardsToGroup(const QString& groupUid) { return m_groups.addSelectedCardsToGroup(groupUid); }
    void removeSelectedCardsFromGroup(const QString& groupUid) { m_groups.removeSelectedCardsFromGroup(groupUid); }
    // The current card's memberships (the "Member of groups:" list).
    QStringList currentCardGroups() { return m_groups.currentCardGroups(); }
    // Checks or unchecks a membership of the current card; unchecking the
    // shown group keeps the card in sight under "all".
    void setCurrentCardMember(const QString& groupUid, bool member) { m_groups.setCurrentCardMember(groupUid, member); }
    // Opens the start-up group of the file when it still exists.
    bool GoToStartupGroup() { return m_groups.GoToStartupGroup(); }

    // ---------------------------------------------------- history, bookmarks
    const History& history() const { return m_navigation.history(); }
    void recordVisit() { m_navigation.recordVisit(); }
    void clearHistory() { m_navigation.clearHistory(); }
    void historyBack() { m_navigation.historyBack(); }
    void historyForward() { m_navigation.historyForward(); }
    // Goes to history entry number (from 1).
    void goToHistoryEntry(int number) { m_navigation.goToHistoryEntry(number); }

    // Sets bookmark n (0..9) on the current card: a position marker goes into
    // its body (also a locked one) and the card is stored.
    bool setBookmark(int n) { return m_navigation.setBookmark(n); }
    void clearBookmark(int n) { m_navigation.clearBookmark(n); }
    bool goToBookmark(int n) { return m_navigation.goToBookmark(n); }
    // Clears bookmarks whose card is gone; true for the valid ones.
    void checkBookmarks() { m_navigation.checkBookmarks(); }
    bool bookmarkValid(int n) const { return m_navigation.bookmarkValid(n); }
    QList<CardFile::Bookmark> bookmarks() { return m_navigation.bookmarks(); }
    // Inserts a position marker named name at the editor's caret into the
    // row's body (the window installs one; without it the marker goes to
    // the start of the body).
    void setMarkerInserter(std::function<void(CardRow&, const QString&)> inserter)
    {
        m_navigation.setMarkerInserter(std::move(inserter));
    }

    // ------------------------------------------------------ advanced search
    // Collects the matching cards of the view into the results group and
    // shows it; see AdvancedSearch.
    bool doAdvancedSearch(const AdvancedSearchRequest& request) { return m_search.doAdvancedSearch(request); }
    const QStringList& lastSearchFound() const { return m_search.lastFound(); }

signals:
    // The groups or the selected group changed (tabs and pages follow).
    void groupsChanged();
    void historyChanged();
    void bookmarksChanged();
    // The open file changed (the window title follows).
    void fileChanged(const QString& path);
    // A file was opened by Open_qvmdb and its post-open steps ran.
    void fileOpened(const QString& path);
    void listRebuilt();
    void currentCardChanged();
    void selectionChanged();
    void sortChanged(const QString& field);
    // A long operation starts (true) or ends (false): the window goes busy.
    void busyChanged(bool busy);
    void recentFilesChanged();
    // The open file is (true) or is not (false) protected by a password:
    // the Encrypt command reads "Decrypt" or "Encrypt".
    void encryptStateChanged(bool isProtected);

private:
    SessionContext m_ctx;
    CardViewState m_view{m_ctx};
    CardCommands m_commands{m_ctx, m_view};
    CardTransfer m_transfer{m_ctx, m_view};
    GroupCommands m_groups{m_ctx, m_view};
    Navigation m_navigation{m_ctx, m_view};
    Backups m_backups{m_ctx};
    FileLifecycle m_lifecycle{m_ctx, m_view};
    FileProtection m_protection{m_ctx, m_lifecycle, m_view};
    AdvancedSearch m_search{m_ctx, m_view, m_groups};
    std::unique_ptr<ImportRun> m_importer;
};

}  // namespace brevann
