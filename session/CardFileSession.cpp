#include "session/CardFileSession.h"

#include <QDir>
#include <QFileInfo>

#include "document/CardDocument.h"
#include "services/FileHelpers.h"
#include "session/Importer.h"
#include "session/Prompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/CommaText.h"
#include "store/Folders.h"
#include "store/StoredText.h"
#include "services/TextHelpers.h"
#include "session/TitleCollator.h"

namespace brevann {

namespace {

// Activity codes.
constexpr int kImport = 2;
constexpr int kHistory = 4;
constexpr int kBookmarks = 5;
constexpr int kDeleteCards = 8;
constexpr int kOpenFile = 6;
constexpr int kListRefill = 7;
constexpr int kClosing = 10;
constexpr int kCreateTables = 11;
constexpr int kInit = 12;
constexpr int kStoreCard = 15;
constexpr int kRestoreSelection = 16;

// Characters the engine and the list treat as nothing: blanks and controls.
QString trimBlanksAndControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin].unicode() <= 0x20 || text[begin].category() == QChar::Other_Control))
        ++begin;
    while (end > begin && (text[end - 1].unicode() <= 0x20 || text[end - 1].category() == QChar::Other_Control))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

CardFileSession::CardFileSession(Prompts& prompts, Options& options, QObject* parent)
    : QObject(parent), m_prompts(prompts), m_options(options)
{
}

CardFileSession::~CardFileSession() = default;

bool CardFileSession::isFileMode() const
{
    return m_options.chb_fileMode;
}

bool CardFileSession::reportDbError(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const DbError& e) {
        m_lastError = e.text();
        m_prompts.showError(e.text());
        return false;
    }
}

// ------------------------------------------------------------- open file

QList<QPair<QString, QString>> CardFileSession::connectionParams() const
{
    return {{"DriverID", "SQLite"},
            {"OpenMode", "CreateUTF16"},
            {"StringFormat", "Unicode"},
            {"LockingMode", "Normal"},
            {"Database", m_dbFile}};
}

void CardFileSession::setDbFile(const QString& path)
{
    postPendingEdit();
    closeTables();
    m_db.close();
    m_dbFile = path;
}

void CardFileSession::connectTo(const QString& path)
{
    if (m_db.isOpen() && m_db.path() == path)
        return;
    Database::OpenOptions open;
    open.create = true;
    open.readOnly = false;
    m_db.open(path, open);
}

bool CardFileSession::Init_qvmdb(const QString& path)
{
    leaveClosingState();
    Activity activity(*this, kInit);
    setDbFile(path);
    isModified = false;
    // A file opens on the "all" tab.
    m_groupUid.clear();
    if (initConnection(path))
        return true;
    const QString failure = m_lastError;
    if (!failure.isEmpty())
        m_prompts.showError(failure);
    if (!m_sampleFallback)
        return false;
    m_prompts.showWarning("Can not open file " + QFileInfo(path).fileName() + "\r\n" +
                          "Sample file will be opened.");
    QString why;
    const QString sample = getSampleFile(&why);
    if (sample.isEmpty()) {
        m_prompts.showError(why);
        m_lastError = failure;
        return false;
    }
    setDbFile(sample);
    if (!initConnection(sample))
        m_prompts.showError(m_lastError);
    m_lastError = failure;
    return false;
}

bool CardFileSession::initConnection(const QString& path)
{
    m_lastError.clear();
    try {
        const bool readOnly = isReadOnlyFile(path);
        if (readOnly)
            m_prompts.showOnce("readOnlyWarning", "Warning", path + "\r\n" + " is read only.");
        connectTo(path);
        createAndOpenTables(readOnly);
        setSortingFromOptions();
        m_recent.updateRecentFiles(path);
        emit recentFilesChanged();
        goToRow(0);
        try {
            m_file.ensureBookmarks();
        } catch (const DbError&) {
            // A file the system will not let us write keeps its bookmarks
            // as they are; everything else still works.
            if (!readOnly)
                throw;
        }
        clearHistory();
        checkBookmarks();
        emit groupsChanged();
    } catch (const DbError& e) {
        m_lastError = e.text();
        closeTables();
        m_db.close();
        return false;
    }
    return m_db.isOpen();
}

void CardFileSession::createAndOpenTables(bool readOnly)
{
    Activity activity(*this, kCreateTables);
    m_file.setReadOnly(readOnly);
    m_file.createTables();
    loadArchiveOptions();
    m_view.setSort(m_options.sortField(), m_options.chb_sortDescending);
    loadView();
    emit fileChanged(m_dbFile);
}

void CardFileSession::closeTables()
{
    m_view.clear();
    m_currentRow = -1;
    m_current = CardRow();
    m_pendingEdit = false;
    m_selected.clear();
}

bool CardFileSession::Open_qvmdb(const QString& path, bool isInit, bool checkOpened)
{
    if (checkOpened && m_openElsewhere && m_openElsewhere(path, isInit))
        return false;
    if (!QFileInfo(path).isFile()) {
        m_prompts.showError(fileNotFoundText(path));
        return false;
    }
    if (!isInit && isOpen()) {
        // Try the new file before leaving the open one: a damaged file or
        // one that is not a card file must not cost the user the open file.
        Database probe;
        try {
            Database::OpenOptions open;
            open.create = false;
            open.readOnly = true;
            probe.open(path, open);
        } catch (const DbError& e) {
            m_lastError = e.text();
            m_prompts.showError("Can not open file " + QFileInfo(path).fileName() + "\r\n" + e.text());
            return false;
        }
    }
    leaveClosingState();
    Activity activity(*this, kOpenFile);
    if (!isInit)
        beforeLeaveFile();
    const bool result = Init_qvmdb(path);
    if (isOpen() && !m_dbFile.endsWith(QLatin1String(".backup")))
        Backup_qvmdb();
    if (isOpen()) {
        GoToStartupGroup();
        GoToStartupCard();
    }
    emit fileOpened(m_dbFile);
    return result;
}

bool CardFileSession::Open_file(const QString& path)
{
    if (path.endsWith(QLatin1String(".qvmdb")))
        return Open_qvmdb(path, false, false);
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_prompts.showError(fileNotFoundText(path));
        return false;
    }
    const QString target = info.absolutePath() + "/" + info.completeBaseName() + ".qvmdb";
    // The user's documents folder is shown as "Documents/".
    QString shown = target;
    const QString documents = getDocumentsFolder();
    if (!documents.isEmpty() && shown.startsWith(documents))
        shown = "Documents/" + shown.mid(documents.size());
    m_prompts.showOnce("show_once_new_file", "New file",
                       "New file will be created: " + shown + "\r\n" + "Update links to this new file.");
    if (QFileInfo::exists(target) && !m_prompts.confirmOkCancel("file " + shown + " exists. Merge files?"))
        return false;
    if (!Init_qvmdb(target) || m_dbFile != target)
        return false;
    emit fileOpened(m_dbFile);
    return importer().ImportFile(path);
}

QString CardFileSession::newFileProposal() const
{
    for (int i = 1;; ++i) {
        const QString name = "Cardfile" + QString::number(i);
        if (!QFileInfo::exists(dataFolderFile(m_options, name)))
            return name;
    }
}

bool CardFileSession::New_qvmdb()
{
    Prompts::FileDialog dialog;
    dialog.title = "New file";
    dialog.folder = getDataFolder(m_options);
    dialog.fileName = newFileProposal();
    dialog.filter = "qvmdb|*.qvmdb|all|*.*";
    dialog.defaultSuffix = ".qvmdb";
    QDir().mkpath(dialog.folder);
    const std::optional<QString> chosen = m_prompts.saveFileName(dialog);
    if (chosen && !chosen->isEmpty())
        return createNewFile(*chosen);
    QString why;
    const QString sample = getSampleFile(&why);
    if (sample.isEmpty())
        m_prompts.showError(why);
    else
        Open_qvmdb(sample, false, false);
    return false;
}

bool CardFileSession::createNewFile(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        m_prompts.showError("Can not replace file \"" + path + "\".");
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool ok = Init_qvmdb(path);
    isModified = false;
    return ok;
}

void CardFileSession::SaveAs_qvmdb(const QString& path)
{
    if (path == m_dbFile || !isOpen())
        return;
    if (!Copy_qvmdb(path, true))
        return;
    clearReadOnly(path);
    setDbFile(path);
    reportDbError([&] {
        connectTo(path);
        createAndOpenTables(false);
        goToRow(0);
    });
    m_recent.updateRecentFiles(path);
    emit recentFilesChanged();
}

void CardFileSession::Save()
{
    if (!isFileMode() || !isOpen())
        return;
    postPendingEdit();
    if (Backup_qvmdb())
        isModified = false;
}

void CardFileSession::beforeLeaveFile()
{
    if (!isOpen())
        return;
    postPendingEdit();
    reportDbError([&] { storeLastUsedCard(); });
    saveifModified();
    saveArchiveCopy();
}

void CardFileSession::saveifModified()
{
    if (!isModified)
        return;
    compactFile();
    if (isFileMode() && !m_prompts.confirmYesNo("Save your changes?"))
        restoreFromBackup(false, false, false);
}

void CardFileSession::compactFile()
{
    if (!isOpen() || isReadOnly())
        return;
    reportDbError([&] { m_db.exec("VACUUM"); });
}

void CardFileSession::leaveClosingState()
{
    // closeFile leaves the closing code set for the handlers that run while
    // the window goes away; a file opened afterwards starts idle, or the
    // filter and the list refreshes would stay switched off for good.
    if (state_current == kClosing)
        state_current = 0;
}

void CardFileSession::closeFile()
{
    state_current = kClosing;
    beforeLeaveFile();
    closeTables();
    m_db.close();
}

// ------------------------------------------------------ backups, archives

QString CardFileSession::getBackupFile(const QString& suffix) const
{
    return backupFilePath(getBackupFolder(m_options), m_dbFile, suffix);
}

bool CardFileSession::Copy_qvmdb(const QString& target, bool overwrite)
{
    if (overwrite && QFileInfo::exists(target))
        clearReadOnly(target);
    QString error;
    bool copied = false;
    try {
        // A read transaction keeps other writers out while the bytes are copied.
        ReadLock lock(m_db);
        copied = copyFileReplacing(m_dbFile, target, overwrite, &error);
    } catch (const DbError& e) {
        error = e.text();
    }
    if (!copied) {
        m_lastError = error;
        m_prompts.showError(error);
    }
    return copied;
}

bool CardFileSession::Backup_qvmdb()
{
    QDir().mkpath(getBackupFolder(m_options));
    return Copy_qvmdb(getBackupFile(), true);
}

bool CardFileSession::saveArchiveCopy()
{
    if (m_archPeriod == ArchivePeriod::Never || m_dbFile.isEmpty())
        return true;
    const QString path = archiveFilePath(getBackupFolder(m_options), m_dbFile, m_archPeriod, now());
    if (QFileInfo::exists(path)) {
        if (!m_archTimeEnd)
            return true;
    } else {
        m_prompts.showOnce("showOnce_saveArchive", "Save archive file",
                           "New archive file will be saved: \"" + path + "\"");
    }
    QDir().mkpath(getBackupFolder(m_options));
    return Copy_qvmdb(path, true);
}

bool CardFileSession::restoreFromBackup(bool confirm, bool reopen, bool keepCopy)
{
    const QString original = m_dbFile;
    const QString backup = getBackupFile();
    const QString safety = getBackupFile(safetyCopySuffix(now()));
    if (!QFileInfo::exists(backup)) {
        m_prompts.showError(fileNotFoundText(backup));
        return false;
    }
    if (confirm && !m_prompts.confirmWarning("Data will be restored as it was before last file opening."))
        return false;
    if (keepCopy) {
        SaveAs_qvmdb(safety);
        if (m_dbFile != safety)
            return false;
        // The copy holds exactly what the original held: nothing to ask
        // about when it is left.
        isModified = false;
        m_prompts.showInfo("A copy of current file is saved as \"" + safety + "\"");
    }
    if (m_dbFile == original) {
        // Never overwrite a file under an open connection.
        postPendingEdit();
        closeTables();
        m_db.close();
    }
    clearReadOnly(original);
    QString error;
    if (!copyFileReplacing(backup, original, true, &error)) {
        m_lastError = error;
        m_prompts.showError(error);
        return false;
    }
    if (reopen)
        Open_qvmdb(original, false, false);
    return true;
}

bool CardFileSession::Copy_qvmdb_backup(const QString& target)
{
    return reportDbError([&] { m_db.backupTo(target); });
}

// ---------------------------------------------------- per-file settings

QString CardFileSession::getFileSetting(const QString& key)
{
    if (!isOpen())
        return QString(QLatin1String(""));
    return m_file.getFileSetting(key);
}

void CardFileSession::setFileSetting(const QString& key, const QString& value)
{
    if (!isOpen())
        return;
    reportDbError([&] { m_file.setFileSetting(key, value); });
}

void CardFileSession::storeLastUsedCard()
{
    if (isOpen())
        m_file.setFileSetting("LastUsedCard", currentUid());
}

void CardFileSession::loadArchiveOptions()
{
    bool ok = false;
    const int period = m_file.getFileSetting("archCopies").toInt(&ok);
    m_archPeriod = ok && period >= 0 && period <= 3 ? ArchivePeriod(period) : ArchivePeriod::Never;
    const int atEnd = m_file.getFileSetting("archTimeEnd").toInt(&ok);
    m_archTimeEnd = ok && atEnd != 0;
}

void CardFileSession::setArchCopies(ArchivePeriod period)
{
    if (isReadOnly())
        return;
    m_archPeriod = period;
    setFileSetting("archCopies", QString::number(int(period)));
}

void CardFileSession::setArchTimeEnd(bool atEnd)
{
    if (isReadOnly())
        return;
    m_archTimeEnd = atEnd;
    setFileSetting("archTimeEnd", atEnd ? "-1" : "0");
}

bool CardFileSession::GoToStartupCard()
{
    if (!m_options.chb_goToLastUsedCard) {
        goToRow(0);
        return false;
    }
    const QString uid = lastUsedCard();
    if (uid.isEmpty())
        return false;
    // In the shown view first; anywhere in the file otherwise.
    return goToCardInView(uid, true) || goToCardByUid(uid);
}

bool CardFileSession::GoToStartupGroup()
{
    const QString uid = startupGroup();
    if (uid.isEmpty() || !groupExists(uid))
        return false;
    return selectGroup(uid);
}

// ------------------------------------------------------------- the view

void CardFileSession::loadView()
{
    m_view.load(m_file, m_groupUid);
    m_view.setFilter(m_filterText, m_options.chb_filterFromStart);
}

void CardFileSession::showGroup(const QString& groupUid)
{
    m_groupUid = groupUid;
    if (isOpen())
        refreshCardList();
}

void CardFileSession::refreshCardList()
{
    if (!isOpen())
        return;
    // The list is read again: an edit of the current card is stored first.
    postPendingEdit();
    Activity activity(*this, kListRefill);
    const QString uid = currentUid();
    const int oldRow = m_currentRow;
    reportDbError([&] { loadView(); });
    int row = uid.isEmpty() ? -1 : m_view.rowOfUid(uid);
    if (row < 0 && m_view.count() > 0)
        row = qBound(0, oldRow, m_view.count() - 1);
    m_currentRow = -1;
    if (row >= 0)
        goToRow(row);
    else
        m_current = CardRow();
    selectCurrentRow(true);
    emit listRebuilt();
}

void CardFileSession::setFilterText(const QString& text)
{
    m_filterText = text;
    applyTitleFilter();
}

void CardFileSession::applyTitleFilter()
{
    if (state_current != 0 || !isOpen())
        return;
    postPendingEdit();
    Activity activity(*this, kListRefill);
    const QString uid = currentUid();
    m_view.setFilter(m_filterText, m_options.chb_filterFromStart);
    const int row = m_view.rowOfUid(uid);
    m_currentRow = -1;
    goToRow(row >= 0 ? row : 0);
    selectCurrentRow(true);
    emit listRebuilt();
}

void CardFileSession::clearFilter()
{
    postPendingEdit();
    m_filterText.clear();
    if (!isOpen())
        return;
    Activity activity(*this, kListRefill);
    m_view.setFilter(m_filterText, m_options.chb_filterFromStart);
    m_currentRow = -1;
    goToRow(0);
    selectCurrentRow(true);
    emit listRebuilt();
}

void CardFileSession::SetSort(const QString& field)
{
    if (!isOpen()) {
        m_view.setSort(field, m_options.chb_sortDescending);
        return;
    }
    if (m_view.sortField() != field || m_view.sortDescending() != m_options.chb_sortDescending) {
        if (m_view.setSort(field, m_options.chb_sortDescending))
            reportDbError([&] { loadView(); });
    }
    emit sortChanged(field);
}

void CardFileSession::setSortingFromOptions()
{
    postPendingEdit();
    SetSort(m_options.sortField());
    if (!isOpen())
        return;
    Activity activity(*this, kListRefill);
    m_currentRow = -1;
    goToRow(0);
    selectCurrentRow(true);
    emit listRebuilt();
}

bool CardFileSession::goToRow(int row)
{
    if (row < 0 || row >= m_view.count())
        return false;
    if (row == m_currentRow && m_current.uid == m_view.rowUid(row))
        return true;
    postPendingEdit();
    m_currentRow = row;
    loadCurrent();
    emit currentCardChanged();
    return true;
}

void CardFileSession::loadCurrent()
{
    const CardEntry& entry = m_view.at(m_currentRow);
    m_current = CardRow();
    m_pendingEdit = false;
    temporaryUnlocked = false;
    reportDbError([&] {
        if (!m_file.readCard(entry.rowid, entry.uid, m_current))
            m_current.uid = entry.uid;
    });
}

bool CardFileSession::locateCardByUid(const QString& uid)
{
    const int row = m_view.rowOfUid(uid);
    return row >= 0 && goToRow(row);
}

bool CardFileSession::goToCardInView(const QString& uid, bool clearSelection)
{
    if (!locateCardByUid(uid))
        return false;
    selectCurrentRow(clearSelection);
    return true;
}

bool CardFileSession::goToCardByUid(const QString& uid)
{
    if (!isOpen() || uid.isEmpty())
        return false;
    bool exists = false;
    if (!reportDbError([&] { exists = m_file.cardExists(uid); }) || !exists)
        return false;
    if (!m_groupUid.isEmpty())
        showGroup(QString());
    clearFilter();
    return goToCardInView(uid, true);
}

bool CardFileSession::goToCardByTitle(const QString& title)
{
    if (!isOpen())
        return false;
    CardRow found;
    bool exists = false;
    if (!reportDbError([&] { exists = m_file.readCardByTitle(title, found); }) || !exists)
        return false;
    if (!m_groupUid.isEmpty())
        showGroup(QString());
    clearFilter();
    const int row = m_view.rowOfTitle(title);
    if (row < 0 || !goToRow(row))
        return false;
    selectCurrentRow(true);
    return true;
}

// -------------------------------------------------------------- selection

bool CardFileSession::isRowSelected(int row) const
{
    return row >= 0 && row < m_view.count() && m_selected.contains(m_view.rowUid(row));
}

void CardFileSession::setRowSelected(int row, bool selected)
{
    if (row < 0 || row >= m_view.count())
        return;
    if (selected)
        m_selected.insert(m_view.rowUid(row));
    else
        m_selected.remove(m_view.rowUid(row));
    emit selectionChanged();
}

void CardFileSession::selectCurrentRow(bool clearSelection)
{
    if (m_currentRow < 0 || m_currentRow >= m_view.count())
        return;
    Activity activity(*this, kListRefill);
    if (clearSelection)
        m_selected.clear();
    m_selected.insert(m_current.uid);
    emit selectionChanged();
}

QStringList CardFileSession::selectedUids() const
{
    QStringList list;
    if (m_selected.isEmpty())
        return list;
    for (int row = 0; row < m_view.count(); ++row)
        if (m_selected.contains(m_view.at(row).uid))
            list.append(m_view.at(row).uid);
    return list;
}

void CardFileSession::storeSelectedCards()
{
    postPendingEdit();
    stored_selCards = selectedUids();
    stored_UID = currentUid();
    stored_gUID = m_groupUid;
}

void CardFileSession::restoreSelectedCards()
{
    Activity activity(*this, kRestoreSelection);
    QString group = stored_gUID;
    if (!group.isEmpty() && !groupExists(group))
        group.clear();
    if (group != m_groupUid) {
        showGroup(group);
        emit groupsChanged();
    } else {
        refreshCardList();
    }
    if (!stored_selCards.isEmpty()) {
        const QSet<QString> wanted(stored_selCards.cbegin(), stored_selCards.cend());
        m_prompts.progressOpen("restoring cards selection", int(stored_selCards.size()), 10);
        m_selected.clear();
        for (int row = 0; row < m_view.count(); ++row) {
            if (wanted.contains(m_view.at(row).uid))
                m_selected.insert(m_view.at(row).uid);
            m_prompts.progressStep(false, row % 256 == 0);
        }
        m_prompts.progressClose();
    }
    stored_gUID.clear();
    locateCardByUid(stored_UID);
    if (m_currentRow >= 0)
        m_selected.insert(m_current.uid);
    stored_UID.clear();
    emit selectionChanged();
}

void CardFileSession::selectAllcards()
{
    Activity activity(*this, kListRefill);
    for (int row = 0; row < m_view.count(); ++row)
        m_selected.insert(m_view.at(row).uid);
    emit selectionChanged();
}

// ------------------------------------------------------------------ cards

CardRow* CardFileSession::editCurrentCard()
{
    if (m_currentRow < 0)
        return nullptr;
    m_pendingEdit = true;
    return &m_current;
}

void CardFileSession::postPendingEdit()
{
    if (!m_pendingEdit || m_currentRow < 0)
        return;
    m_pendingEdit = false;
    CardRow row = m_current;
    if (m_flusher)
        m_flusher(row);
    if (storeCard(row))
        m_current = row;
}

bool CardFileSession::CanEditCard() const
{
    return m_currentRow >= 0 && isOpen() && !isReadOnly() && (!m_current.isLocked() || temporaryUnlocked);
}

bool CardFileSession::renameCurrentCard(const QString& title)
{
    if (m_currentRow < 0)
        return false;
    postPendingEdit();
    CardRow row = m_current;
    row.title = title;
    return storeCard(row);
}

bool CardFileSession::SetCardLocked(bool lock)
{
    if (m_currentRow < 0)
        return false;
    postPendingEdit();
    CardRow row = m_current;
    row.locked = lock ? 1 : 0;
    temporaryUnlocked = false;
    return storeCard(row);
}

void CardFileSession::changeSelectedCards(const std::function<bool(CardRow&)>& change)
{
    if (!isOpen())
        return;
    if (isReadOnly()) {
        m_prompts.showError(m_dbFile + " is read only.");
        return;
    }
    storeSelectedCards();
    emit busyChanged(true);
    {
        Activity activity(*this, kRestoreSelection);
        m_prompts.progressOpen("cards updating", int(stored_selCards.size()), 10);
        reportDbError([&] {
            Transaction tx(m_db);
            for (const QString& uid : std::as_const(stored_selCards)) {
                const int row = m_view.rowOfUid(uid);
                if (row >= 0) {
                    CardRow card;
                    const CardEntry& entry = m_view.at(row);
                    if (m_file.readCard(entry.rowid, entry.uid, card) && change(card)) {
                        m_file.storeCard(card);
                        isModified = true;
                    }
                }
                m_prompts.progressStep();
            }
            tx.commit();
        });
        m_prompts.progressClose();
    }
    // The current card is read again with the rest of the list.
    m_current = CardRow();
    m_currentRow = -1;
    restoreSelectedCards();
    emit busyChanged(false);
}

void CardFileSession::setCardsColor(int color)
{
    changeSelectedCards([color](CardRow& card) {
        const QString next = setCommaTextValue(card.settings, "color", QString::number(color));
        if (next == card.settings)
            return false;
        card.settings = next;
        return true;
    });
}

void CardFileSession::removeCardsColor()
{
    changeSelectedCards([](CardRow& card) {
        if (card.settings.isNull())
            return false;
        const QString next = removeCommaTextValue(card.settings, "color");
        card.settings = next.isEmpty() ? QString() : next;
        return true;
    });
}

void CardFileSession::setCardsIcon(int icon)
{
    changeSelectedCards([icon](CardRow& card) {
        if (card.icon() == icon)
            return false;
        card.iconID = icon;
        return true;
    });
}

void CardFileSession::SetCardsLocked(bool lock)
{
    temporaryUnlocked = false;
    changeSelectedCards([lock](CardRow& card) {
        card.locked = lock ? 1 : 0;
        return true;
    });
}

bool CardFileSession::storeCard(CardRow& row, bool newUid)
{
    if (!isOpen())
        return false;
    StoreOptions options;
    options.keepModified = state_current == kImport || AndroidSynchMode;
    options.newUid = newUid;
    const bool ok = reportDbError([&] {
        Activity activity(*this, kStoreCard);
        m_file.storeCard(row, options);
    });
    if (!ok)
        return false;
    isModified = true;
    if (m_currentRow >= 0 && row.uid == m_current.uid && &row != &m_current) {
        m_current = row;
        m_pendingEdit = false;
    }
    if (state_current == 0)
        refreshCardList();
    return true;
}

bool CardFileSession::AddNewCard(const QString& title, const QString& plainText)
{
    if (trimBlanksAndControls(title).isEmpty()) {
        m_prompts.showWarning("Card with empty title not added.");
        return false;
    }
    if (!isOpen())
        return false;
    clearFilter();
    CardRow row;
    row.title = title;  // kept as typed
    // A new card has no body until something is written into it.
    if (!plainText.isEmpty())
        row.cardB = CardDocument::fromPlainText(plainText).encode();
    {
        Activity activity(*this, kListRefill);
        if (!storeCard(row))
            return false;
        // A new card joins the group whose tab is shown.
        if (!m_groupUid.isEmpty())
            reportDbError([&] { m_file.addMembership(m_groupUid, row.uid); });
    }
    refreshCardList();
    goToCardInView(row.uid, true);
    return true;
}

// ------------------------------------------------------------ card commands

bool CardFileSession::CloneCurrCard(const QString& newTitle)
{
    if (m_currentRow < 0)
        return false;
    postPendingEdit();
    const CardRow source = m_current;
    if (!AddNewCard(newTitle))
        return false;
    CardRow copy = m_current;
    copy.cardB = source.cardB;
    copy.cardT = source.cardT;
    copy.cardX = source.cardX;
    copy.phoneNr = source.phoneNr;
    copy.iconID = source.iconID;
    copy.locked = source.locked;
    copy.location = source.location;
    copy.settings = source.settings;
    return storeCard(copy);
}

void CardFileSession::DeleteSelectedCards()
{
    if (!isOpen())
        return;
    if (isReadOnly()) {
        m_prompts.showError(m_dbFile + " is read only.");
        return;
    }
    postPendingEdit();
    const QStringList uids = selectedUids();
    if (uids.isEmpty())
        return;
    int lastDeletedRow = -1;
    {
        Activity activity(*this, kDeleteCards);
        emit busyChanged(true);
        m_prompts.progressOpen("Deleting cards", int(uids.size()), 10);
        bool told = false;
        reportDbError([&] {
            Transaction tx(m_db);
            for (const QString& uid : uids) {
                const int row = m_view.rowOfUid(uid);
                if (row >= 0) {
                    CardRow card;
                    const CardEntry& entry = m_view.at(row);
                    // A locked card stays, also when it is unlocked for the moment.
                    if (m_file.readCard(entry.rowid, entry.uid, card) && card.isLocked()) {
                        if (!told) {
                            told = true;
                            m_prompts.showInfo("locked cards will not be deleted");
                        }
                    } else {
                        m_file.deleteCard(uid);
                        isModified = true;
                        lastDeletedRow = qMax(lastDeletedRow, row);
                    }
                }
                m_prompts.progressStep();
            }
            tx.commit();
        });
        m_prompts.progressClose();
        emit busyChanged(false);
    }
    if (lastDeletedRow < 0)
        return;
    // The card after the last deleted one becomes current.
    QString next;
    for (int row = lastDeletedRow + 1; row < m_view.count() && next.isEmpty(); ++row)
        if (!uids.contains(m_view.at(row).uid) || m_file.cardExists(m_view.at(row).uid))
            next = m_view.at(row).uid;
    m_current = CardRow();
    m_currentRow = -1;
    m_pendingEdit = false;
    refreshCardList();
    if (!next.isEmpty())
        goToCardInView(next, true);
    else if (m_view.count() > 0)
        goToCardInView(m_view.at(m_view.count() - 1).uid, true);
    emit listRebuilt();
    checkBookmarks();
}

QString CardFileSession::transferFile() const
{
    return getClipboardFile();
}

bool CardFileSession::copySelectedCards()
{
    if (!isOpen())
        return false;
    postPendingEdit();
    const QString target = transferFile();
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        m_prompts.showError("Can not replace file \"" + target + "\".");
        return false;
    }
    const QStringList uids = selectedUids();
    const bool ok = reportDbError([&] {
        Database clip;
        clip.open(target);
        for (int i = 0; i < 3; ++i)
            clip.exec(QString::fromLatin1(kCreateTableStatements[i]));
        CardFile clipFile(clip);
        Transaction tx(clip);
        Statement insert = clip.prepare(
            "INSERT INTO cards (uid, title, cardB, cardT, cardX, created, modified, phoneNr, iconID, locked, "
            "location, settings) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const QString& uid : uids) {
            const int row = m_view.rowOfUid(uid);
            CardRow card;
            if (row < 0 || !m_file.readCard(m_view.at(row).rowid, uid, card))
                continue;
            // The row as it is in the open file: no store rule, uid kept.
            insert.bind(1, card.uid).bind(2, card.title).bind(3, card.cardB).bind(4, card.cardT);
            insert.bind(5, card.cardX).bind(6, card.created).bind(7, card.modified).bind(8, card.phoneNr);
            insert.bind(9, card.iconID).bind(10, card.locked).bind(11, card.location).bind(12, card.settings);
            insert.run();
        }
        tx.commit();
    });
    if (!ok)
        return false;
    m_prompts.showOnce("show_once_copy_cards", "Copy Card(s)", "Copied cards can be pasted to other Brevann program instance");
    return true;
}

bool CardFileSession::pasteCards()
{
    const QString source = transferFile();
    if (!QFileInfo::exists(source)) {
        m_prompts.showError("clipboard empty");
        return false;
    }
    return importer().ImportFile(source);
}

Importer& CardFileSession::importer()
{
    if (!m_importer)
        m_importer = std::make_unique<Importer>(*this);
    return *m_importer;
}

void CardFileSession::cutSelectedCards()
{
    if (copySelectedCards())
        DeleteSelectedCards();
}

// ------------------------------------------------------------------ groups

QList<CardFile::Group> CardFileSession::groups()
{
    QList<CardFile::Group> list;
    if (!isOpen())
        return list;
    reportDbError([&] { list = m_file.groups(); });
    if (m_sortGroups) {
        const TitleCollator collator;
        std::stable_sort(list.begin(), list.end(), [&](const CardFile::Group& a, const CardFile::Group& b) {
            return collator.compare(shownText(a.title), shownText(b.title)) < 0;
        });
    }
    return list;
}

void CardFileSession::setSortGroupsByTitle(bool byTitle)
{
    if (m_sortGroups == byTitle)
        return;
    m_sortGroups = byTitle;
    emit groupsChanged();
}

bool CardFileSession::groupExists(const QString& uid)
{
    if (!isOpen() || uid.isEmpty())
        return false;
    CardFile::Group group;
    bool found = false;
    reportDbError([&] { found = m_file.readGroup(uid, group); });
    return found;
}

bool CardFileSession::selectGroup(const QString& groupUid)
{
    if (!isOpen())
        return false;
    if (!groupUid.isEmpty() && !groupExists(groupUid))
        return false;
    postPendingEdit();
    m_groupUid = groupUid;
    refreshCardList();
    goToRow(0);
    selectCurrentRow(true);
    emit groupsChanged();
    return true;
}

int CardFileSession::shownGroupIndex(const QList<CardFile::Group>& list) const
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].uid == m_groupUid)
            return i;
    return -1;
}

void CardFileSession::selectNextGroup()
{
    const QList<CardFile::Group> list = groups();
    if (list.isEmpty())
        return;
    const int at = shownGroupIndex(list);
    // From "all" to the first group; from the last group back to "all".
    selectGroup(at + 1 < list.size() ? list[at + 1].uid : QString());
}

void CardFileSession::selectPreviousGroup()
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

bool CardFileSession::AddNewGroup(const QString& title, const QString& notes, bool goToTab)
{
    if (!isOpen() || trimBlanksAndControls(title).isEmpty())
        return false;
    bool added = false;
    CardFile::Group existing;
    if (!reportDbError([&] {
            if (!m_file.readGroupByTitle(title, existing)) {
                existing.title = title;
                existing.notes = notes;
                m_file.addGroup(existing);
                added = true;
            }
        }))
        return false;
    if (added)
        emit groupsChanged();
    if (goToTab)
        return selectGroup(existing.uid);
    return added;
}

bool CardFileSession::addCardToGroupByTitle(const QString& title)
{
    if (m_currentRow < 0)
        return false;
    AddNewGroup(title, QString(), false);
    CardFile::Group group;
    bool added = false;
    reportDbError([&] {
        if (m_file.readGroupByTitle(title, group))
            added = m_file.addMembership(group.uid, m_current.uid);
    });
    return added;
}

void CardFileSession::deleteGroup(const QString& groupUid)
{
    if (!isOpen() || groupUid.isEmpty())
        return;
    if (reportDbError([&] { m_file.deleteGroup(groupUid); }))
        isModified = true;
    selectAllTab();
}

bool CardFileSession::renameGroup(const QString& groupUid, const QString& title)
{
    CardFile::Group group;
    const bool ok = reportDbError([&] {
        if (m_file.readGroup(groupUid, group)) {
            group.title = title;
            m_file.updateGroup(group);
        }
    });
    if (ok)
        emit groupsChanged();
    return ok;
}

bool CardFileSession::setGroupNotes(const QString& groupUid, const QString& notes)
{
    CardFile::Group group;
    return reportDbError([&] {
        if (m_file.readGroup(groupUid, group)) {
            group.notes = notes;
            m_file.updateGroup(group);
        }
    });
}

int CardFileSession::addSelectedCardsToGroup(const QString& groupUid)
{
    CardFile::Group group;
    if (!isOpen() || !reportDbError([&] { m_file.readGroup(groupUid, group); }) || group.uid.isEmpty())
        return 0;
    const QStringList uids = selectedUids();
    int added = 0;
    m_prompts.progressOpen("Adding cards to group", int(uids.size()), 10);
    reportDbError([&] {
        Transaction tx(m_db);
        for (const QString& uid : uids) {
            if (m_file.addMembership(groupUid, uid))
                ++added;
            m_prompts.progressStep(false);
        }
        tx.commit();
    });
    m_prompts.progressClose();
    m_prompts.showInfo(QString::number(added) + " cards added to group " + shownText(group.title));
    emit groupsChanged();
    return added;
}

void CardFileSession::removeSelectedCardsFromGroup(const QString& groupUid)
{
    if (!isOpen() || groupUid.isEmpty())
        return;
    const QStringList uids = selectedUids();
    m_prompts.progressOpen("Removing cards from group", int(uids.size()), 10);
    reportDbError([&] {
        Transaction tx(m_db);
        for (const QString& uid : uids) {
            m_file.removeMembership(groupUid, uid);
            m_prompts.progressStep();
        }
        tx.commit();
    });
    m_prompts.progressClose();
    if (m_groupUid == groupUid)
        refreshCardList();
    emit groupsChanged();
}

QStringList CardFileSession::currentCardGroups()
{
    QStringList list;
    if (m_currentRow >= 0)
        reportDbError([&] { list = m_file.groupsOfCard(m_current.uid); });
    return list;
}

void CardFileSession::setCurrentCardMember(const QString& groupUid, bool member)
{
    if (m_currentRow < 0)
        return;
    const QString uid = m_current.uid;
    reportDbError([&] {
        if (member)
            m_file.addMembership(groupUid, uid);
        else
            m_file.removeMembership(groupUid, uid);
    });
    // Unchecking the shown group: the card stays in sight under "all".
    if (!member && groupUid == m_groupUid)
        goToCardByUid(uid);
    emit groupsChanged();
}

// ----------------------------------------------------- history, bookmarks

void CardFileSession::recordVisit()
{
    Activity activity(*this, kHistory);
    m_history.recordVisit(currentUid());
    emit historyChanged();
}

void CardFileSession::clearHistory()
{
    m_history.clear();
    recordVisit();
}

void CardFileSession::goToHistoryEntry(int number)
{
    if (!m_history.moveTo(number))
        return;
    if (state_current == 0)
        goToCardByUid(m_history.currentUid());
    emit historyChanged();
}

void CardFileSession::historyBack()
{
    // At the end, on a card that was not recorded: back to the last entry.
    if (m_history.current() == m_history.count() && m_history.count() > 0 &&
        m_history.currentUid() != currentUid()) {
        goToCardByUid(m_history.currentUid());
        emit historyChanged();
        return;
    }
    if (m_history.canGoBack())
        goToHistoryEntry(m_history.current() - 1);
}

void CardFileSession::historyForward()
{
    if (!m_history.canGoForward())
        return;
    goToHistoryEntry(m_history.current() + 1);
    selectCurrentRow(true);
}

QList<CardFile::Bookmark> CardFileSession::bookmarks()
{
    QList<CardFile::Bookmark> list;
    if (isOpen())
        reportDbError([&] { list = m_file.bookmarks(); });
    return list;
}

bool CardFileSession::setBookmark(int n)
{
    if (!isOpen() || n < 0 || n > 9)
        return false;
    if (isReadOnly()) {
        m_prompts.showError(m_dbFile + " is read only.");
        return false;
    }
    Activity activity(*this, kBookmarks);
    const QString uid = currentUid();
    const QString checkpoint = newGuid();
    bool ok = true;
    if (!uid.isEmpty()) {
        postPendingEdit();
        // A locked card takes the marker too, and stays locked.
        const bool wasUnlocked = temporaryUnlocked;
        temporaryUnlocked = true;
        CardRow row = m_current;
        if (m_markerInserter)
            m_markerInserter(row, checkpoint);
        else
            row.cardB = CardDocument::withMarkerAtStart(row.cardB, checkpoint);
        ok = storeCard(row);
        temporaryUnlocked = wasUnlocked;
    }
    if (!ok)
        return false;
    ok = reportDbError([&] { m_file.writeBookmark(n, uid, checkpoint); });
    m_bookmarkValid[size_t(n)] = ok && !uid.isEmpty();
    emit bookmarksChanged();
    return ok;
}

void CardFileSession::clearBookmark(int n)
{
    if (!isOpen() || n < 0 || n > 9)
        return;
    Activity activity(*this, kBookmarks);
    reportDbError([&] { m_file.writeBookmark(n, QString(), QString()); });
    emit bookmarksChanged();
}

bool CardFileSession::goToBookmark(int n)
{
    for (const CardFile::Bookmark& b : bookmarks())
        if (b.acNr == n)
            return !b.uid.isEmpty() && goToCardByUid(b.uid);
    return false;
}

void CardFileSession::checkBookmarks()
{
    m_bookmarkValid.fill(false);
    if (!isOpen())
        return;
    Activity activity(*this, kBookmarks);
    reportDbError([&] {
        for (const CardFile::Bookmark& b : m_file.bookmarks()) {
            if (b.acNr < 0 || b.acNr > 9)
                continue;
            const bool valid = !b.uid.isEmpty() && m_file.cardExists(b.uid);
            m_bookmarkValid[size_t(b.acNr)] = valid;
            if (!valid && (!b.uid.isNull() || !b.checkpoint.isNull())) {
                try {
                    m_file.writeBookmark(b.acNr, QString(), QString());
                } catch (const DbError&) {
                    // A file the system keeps read-only keeps its rows.
                }
            }
        }
    });
    emit bookmarksChanged();
}

}  // namespace brevann
