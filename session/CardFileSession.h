#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "session/CardView.h"
#include "session/History.h"
#include "store/Archives.h"
#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/Database.h"
#include "store/RecentFiles.h"

namespace brevann {

class Importer;
class Options;
class Prompts;

// The controller behind the main window: the open card file, switching
// files, backups and archive copies, the cards in view with their filter,
// sort, current card and selection. It holds no widget; windows observe it
// through its signals and forward commands to it.
class CardFileSession : public QObject {
    Q_OBJECT

public:
    CardFileSession(Prompts& prompts, Options& options, QObject* parent = nullptr);
    ~CardFileSession() override;

    Prompts& prompts() { return m_prompts; }
    Options& options() { return m_options; }

    // ------------------------------------------------------------ activity
    // The operation in progress; 0 is idle. Handlers that react to the
    // program's own moves do nothing while it is not 0.
    int state_current = 0;
    bool isModified = false;
    bool AndroidSynchMode = false;

    // Sets an activity code for its lifetime and puts the previous one back,
    // so operations nest.
    class Activity {
    public:
        Activity(CardFileSession& session, int code) : m_session(session), m_saved(session.state_current)
        {
            session.state_current = code;
        }
        ~Activity()
        {
            if (m_session.state_current != 10)
                m_session.state_current = m_saved;
        }
        Activity(const Activity&) = delete;
        Activity& operator=(const Activity&) = delete;

    private:
        CardFileSession& m_session;
        int m_saved;
    };

    // The clock used for backup and archive names (tests set a fixed one).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    // Asked before opening a file at start-up: does another window show it?
    // (path, terminate) -> found. The desktop program installs it.
    void setFileOpenElsewhereCheck(std::function<bool(const QString&, bool)> check)
    {
        m_openElsewhere = std::move(check);
    }

    // Whether a file that cannot be opened is replaced by the sample file
    // (the desktop program) or simply fails (brevann-cli).
    void setSampleFallback(bool fallback) { m_sampleFallback = fallback; }

    // ---------------------------------------------------------- open file
    QString dbFile() const { return m_dbFile; }
    bool isOpen() const { return m_db.isOpen(); }
    bool isReadOnly() const { return m_file.isReadOnly(); }
    bool isFileMode() const;
    CardFile& file() { return m_file; }
    Database& db() { return m_db; }
    RecentFiles& recentFiles() { return m_recent; }
    // The last failure's text (engine or file error), for callers without prompts.
    QString lastError() const { return m_lastError; }
    // The connection parameters as the settings file keeps them: "Database"
    // is the open (so, at shutdown, the last used) file; never a password.
    QList<QPair<QString, QString>> connectionParams() const;

    bool Init_qvmdb(const QString& path);
    bool initConnection(const QString& path);
    void createAndOpenTables(bool readOnly);
    void closeTables();
    bool Open_qvmdb(const QString& path, bool isInit, bool checkOpened);
    // The Open command: a card file is opened; a file of another format
    // becomes a card file of the same name (merged into it when it exists,
    // after a question) and is imported into it.
    bool Open_file(const QString& path);
    // "Cardfile" + the first i for which the data folder has no such file.
    QString newFileProposal() const;
    bool New_qvmdb();
    // Creates (replacing) and opens a new card file at path.
    bool createNewFile(const QString& path);
    void SaveAs_qvmdb(const QString& path);
    void Save();
    void beforeLeaveFile();
    void saveifModified();
    // Compacts the file (VACUUM).
    void compactFile();
    // Shutdown: activity code 10, the leave steps, tables and connection closed.
    void closeFile();

    // ---------------------------------------------------- backups, archives
    QString getBackupFile(const QString& suffix = {}) const;
    bool Copy_qvmdb(const QString& target, bool overwrite);
    bool Backup_qvmdb();
    bool saveArchiveCopy();
    bool restoreFromBackup(bool confirm, bool reopen, bool keepCopy);
    bool Copy_qvmdb_backup(const QString& target);

    // -------------------------------------------------- per-file settings
    QString getFileSetting(const QString& key);
    void setFileSetting(const QString& key, const QString& value);
    void storeLastUsedCard();
    QString lastUsedCard() { return getFileSetting("LastUsedCard"); }
    QString startupGroup() { return getFileSetting("startupGroup"); }
    void setStartupGroup(const QString& groupUid) { setFileSetting("startupGroup", groupUid); }
    // The archive options as loaded when the file was opened and as changed since.
    ArchivePeriod archCopies() const { return m_archPeriod; }
    bool archTimeEnd() const { return m_archTimeEnd; }
    void setArchCopies(ArchivePeriod period);
    void setArchTimeEnd(bool atEnd);
    void loadArchiveOptions();
    // Makes the last used card current when the options ask for it.
    bool GoToStartupCard();

    // ---------------------------------------------------------- the view
    const CardView& view() const { return m_view; }
    int cardCount() const { return m_view.count(); }
    QString groupUid() const { return m_groupUid; }
    // Shows the members of a group (empty: all cards).
    void showGroup(const QString& groupUid);
    // All cards, the filter kept.
    void ShowAllFilteredCards() { showGroup(QString()); }
    void refreshCardList();

    QString filterText() const { return m_filterText; }
    // The filter box changed.
    void setFilterText(const QString& text);
    void applyTitleFilter();
    void clearFilter();
    void SetSort(const QString& field);
    void setSortingFromOptions();

    int currentRow() const { return m_currentRow; }
    QString currentUid() const { return m_currentRow >= 0 ? m_current.uid : QString(); }
    // The current card's full row, read by uid when it became current.
    const CardRow* currentCard() const { return m_currentRow >= 0 ? &m_current : nullptr; }
    QString rowUid(int row) const { return m_view.rowUid(row); }
    bool goToRow(int row);
    bool locateCardByUid(const QString& uid);
    bool goToCardInView(const QString& uid, bool clearSelection);
    bool goToCardByUid(const QString& uid);
    bool goToCardByTitle(const QString& title);

    // --------------------------------------------------------- selection
    QString stored_UID;
    QString stored_gUID;
    QStringList stored_selCards;

    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    void selectCurrentRow(bool clearSelection);
    QStringList selectedUids() const;  // in list order
    int GetSelectedCardsCount() const { return int(m_selected.size()); }
    void storeSelectedCards();
    void restoreSelectedCards();
    void selectAllcards();

    // ------------------------------------------------------------- cards
    // A locked current card may be edited until another card is shown.
    bool temporaryUnlocked = false;
    // The current card exists, the file is writable, and the card is not
    // locked (or is unlocked for the moment).
    bool CanEditCard() const;
    bool IscardLocked() const { return m_currentRow >= 0 && m_current.isLocked(); }

    // The current card for editing: changes are stored by postPendingEdit.
    CardRow* editCurrentCard();
    void postPendingEdit();
    bool hasPendingEdit() const { return m_pendingEdit; }
    // Called before a pending edit is stored, so the editor can put the
    // document it holds into the row.
    void setEditFlusher(std::function<void(CardRow&)> flusher) { m_flusher = std::move(flusher); }
    // Renames the current card (any text, also empty; the number guard
    // still applies).
    bool renameCurrentCard(const QString& title);

    // Bulk changes of the selected cards (busy mode, one transaction, the
    // selection kept). The colour is a Windows colour value.
    void setCardsColor(int color);
    void removeCardsColor();
    void setCardsIcon(int icon);
    void SetCardsLocked(bool lock);
    // Locks or unlocks the current card and stores it.
    bool SetCardLocked(bool lock);
    // Stores a row through the store rule; the list follows when idle.
    // False (after the message) when the file refuses the write. newUid:
    // the caller knows no stored card has the row's uid (see StoreOptions).
    bool storeCard(CardRow& row, bool newUid = false);
    // A new card with a plain-text body; false for an empty title.
    bool AddNewCard(const QString& title, const QString& plainText = {});

    // Duplicates the current card under a new title: every column but uid,
    // title, created and modified; it joins only the shown group.
    bool CloneCurrCard(const QString& newTitle);
    // Deletes the selected cards that are not locked ("locked cards will not
    // be deleted" once); the card after the last deleted becomes current.
    void DeleteSelectedCards();
    // Copies the selected cards, whole rows with their uids, into the
    // transfer file (deleted first). False after a reported failure.
    bool copySelectedCards();
    // Copy, then delete without a question (locked cards stay).
    void cutSelectedCards();
    // The transfer file of copied cards (settings folder + "clipboard.qvmdb").
    QString transferFile() const;
    // Imports the transfer file ("clipboard empty" when there is none).
    bool pasteCards();

    // Imports and merges other files into this one.
    Importer& importer();

    // ------------------------------------------------------------- groups
    // Every group in tab order (by title when sortGroupsByTitle, else stored).
    QList<CardFile::Group> groups();
    void setSortGroupsByTitle(bool byTitle);
    bool sortGroupsByTitle() const { return m_sortGroups; }
    bool groupExists(const QString& uid);
    // Shows the members of the group with this uid (empty: the "all" tab),
    // the first list row current.
    bool selectGroup(const QString& groupUid);
    void selectAllTab() { selectGroup(QString()); }
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous tab, through "all".
    void selectNextGroup();
    void selectPreviousGroup();
    // Adds a group unless the title is empty or taken (exact comparison);
    // with goToTab, shows the group with that title. See the return rules.
    bool AddNewGroup(const QString& title, const QString& notes = {}, bool goToTab = false);
    // Creates the group when missing, then adds the current card to it.
    bool addCardToGroupByTitle(const QString& title);
    // Deletes the group (memberships first; cards stay) and shows "all".
    void deleteGroup(const QString& groupUid);
    bool renameGroup(const QString& groupUid, const QString& title);
    bool setGroupNotes(const QString& groupUid, const QString& notes);
    // Adds the selected cards to the group and tells how many were added.
    int addSelectedCardsToGroup(const QString& groupUid);
    void removeSelectedCardsFromGroup(const QString& groupUid);
    // The current card's memberships (the "Member of groups:" list).
    QStringList currentCardGroups();
    // Checks or unchecks a membership of the current card; unchecking the
    // shown group keeps the card in sight under "all".
    void setCurrentCardMember(const QString& groupUid, bool member);
    // Opens the start-up group of the file when it still exists.
    bool GoToStartupGroup();

    // ---------------------------------------------------- history, bookmarks
    const History& history() const { return m_history; }
    void recordVisit();
    void clearHistory();
    void historyBack();
    void historyForward();
    // Goes to history entry number (from 1).
    void goToHistoryEntry(int number);

    // Sets bookmark n (0..9) on the current card: a position marker goes into
    // its body (also a locked one) and the card is stored.
    bool setBookmark(int n);
    void clearBookmark(int n);
    bool goToBookmark(int n);
    // Clears bookmarks whose card is gone; true for the valid ones.
    void checkBookmarks();
    bool bookmarkValid(int n) const { return n >= 0 && n <= 9 && m_bookmarkValid[size_t(n)]; }
    QList<CardFile::Bookmark> bookmarks();
    // Inserts a position marker named name at the editor's caret into the
    // row's body (the window installs one; without it the marker goes to
    // the start of the body).
    void setMarkerInserter(std::function<void(CardRow&, const QString&)> inserter)
    {
        m_markerInserter = std::move(inserter);
    }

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

private:
    void setDbFile(const QString& path);
    void leaveClosingState();
    void connectTo(const QString& path);
    void loadView();
    void loadCurrent();
    bool reportDbError(const std::function<void()>& work);
    void changeSelectedCards(const std::function<bool(CardRow&)>& change);
    // Position of the shown group among the tabs, -1 for "all".
    int shownGroupIndex(const QList<CardFile::Group>& list) const;

    Prompts& m_prompts;
    Options& m_options;
    Database m_db;
    CardFile m_file{m_db};
    RecentFiles m_recent;
    CardView m_view;
    QString m_dbFile;
    QString m_lastError;
    QString m_groupUid;
    QString m_filterText;
    int m_currentRow = -1;
    CardRow m_current;
    bool m_pendingEdit = false;
    QSet<QString> m_selected;
    ArchivePeriod m_archPeriod = ArchivePeriod::Never;
    bool m_archTimeEnd = false;
    bool m_sampleFallback = true;
    bool m_sortGroups = false;
    History m_history;
    std::array<bool, 10> m_bookmarkValid{};
    std::function<void(CardRow&, const QString&)> m_markerInserter;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    std::function<bool(const QString&, bool)> m_openElsewhere;
    std::function<void(CardRow&)> m_flusher;
    std::unique_ptr<Importer> m_importer;
};

}  // namespace brevann
