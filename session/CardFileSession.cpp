#include "session/CardFileSession.h"

#include <QDir>
#include <QFileInfo>

#include "document/CardDocument.h"
#include "services/FileHelpers.h"
#include "session/Prompts.h"
#include "settings/Options.h"
#include "store/CommaText.h"
#include "store/Folders.h"

namespace brevann {

namespace {

// Activity codes.
constexpr int kImport = 2;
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
    Activity activity(*this, kOpenFile);
    if (!isInit)
        beforeLeaveFile();
    const bool result = Init_qvmdb(path);
    if (isOpen() && !m_dbFile.endsWith(QLatin1String(".backup")))
        Backup_qvmdb();
    if (isOpen())
        GoToStartupCard();
    emit fileOpened(m_dbFile);
    return result;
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
    if (!m_options.chb_goToLastUsedCard)
        return false;
    const QString uid = lastUsedCard();
    return !uid.isEmpty() && goToCardByUid(uid);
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
    if (stored_gUID != m_groupUid)
        showGroup(stored_gUID);
    else
        refreshCardList();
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

bool CardFileSession::storeCard(CardRow& row)
{
    if (!isOpen())
        return false;
    StoreOptions options;
    options.keepModified = state_current == kImport || AndroidSynchMode;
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
    }
    refreshCardList();
    goToCardInView(row.uid, true);
    return true;
}

}  // namespace brevann
