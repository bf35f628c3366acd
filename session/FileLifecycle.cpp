#include "session/FileLifecycle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "services/FileHelpers.h"
#include "services/PartialFile.h"
#include "session/CardFileSession.h"
#include "session/CardViewState.h"
#include "session/ImportRun.h"
#include "session/Prompts.h"
#include "session/SessionContext.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/DbError.h"
#include "store/FileCipher.h"
#include "store/Folders.h"

namespace brevann {

bool FileLifecycle::isFileMode() const
{
    return m_ctx.options.chb_fileMode;
}

QList<QPair<QString, QString>> FileLifecycle::connectionParams() const
{
    return {{"DriverID", "SQLite"},
            {"OpenMode", "CreateUTF16"},
            {"StringFormat", "Unicode"},
            {"LockingMode", "Normal"},
            {"Database", m_ctx.dbFile}};
}

void FileLifecycle::setDbFile(const QString& path)
{
    m_ctx.front.postPendingEdit();
    closeTables();
    m_ctx.db.close();
    m_ctx.dbFile = path;
}

void FileLifecycle::connectTo(const QString& path)
{
    if (m_ctx.db.isOpen() && m_ctx.db.path() == path)
        return;
    Database::OpenOptions open;
    open.create = true;
    open.readOnly = false;
    m_ctx.db.open(path, open, m_ctx.password);
}

bool FileLifecycle::Init_qvmdb(const QString& path)
{
    m_ctx.activity.leaveClosing();
    ActivityGuard switching(m_ctx.activity, Activity::SwitchingFile);
    setDbFile(path);
    m_ctx.modified = false;
    // A file opens on the "all" tab.
    m_view.setGroupUid(QString());
    if (initConnection(path))
        return true;
    const QString failure = m_ctx.lastError;
    if (!failure.isEmpty())
        m_ctx.prompts.showError(failure);
    if (!m_sampleFallback)
        return false;
    m_ctx.prompts.showWarning("Can not open file " + QFileInfo(path).fileName() + "\r\n"
                              + "Sample file will be opened.");
    QString why;
    const QString sample = getSampleFile(&why);
    if (sample.isEmpty()) {
        m_ctx.prompts.showError(why);
        m_ctx.lastError = failure;
        return false;
    }
    setDbFile(sample);
    if (!initConnection(sample))
        m_ctx.prompts.showError(m_ctx.lastError);
    m_ctx.lastError = failure;
    return false;
}

bool FileLifecycle::initConnection(const QString& path)
{
    CardFileSession& front = m_ctx.front;
    m_ctx.lastError.clear();
    // The copy-size option is taken when a file opens, as its hint says.
    m_ctx.file.setMaxCopyLength(qsizetype(m_ctx.options.se_MaxStringSize) * 1000);
    // A run killed outright may have left its private files beside this
    // one (a password change's copy, in the clear): nobody writes them now.
    PartialFile::removeLeftovers(path);
    if (!m_ctx.front.askPasswordIfEncrypted(path))
        return false;
    try {
        connectTo(path);
        // A folder that refuses the journal makes the file as read-only as
        // its own permissions would: the connection was opened read-only.
        const bool readOnlyFile = isReadOnlyFile(path);
        const bool readOnly = readOnlyFile || m_ctx.db.isReadOnly();
        if (readOnly) {
            const QString why = readOnlyFile ? " is read only." : " is read only: its folder cannot be written.";
            m_ctx.prompts.showOnce("readOnlyWarning", "Warning", path + "\r\n" + why);
        }
        createAndOpenTables(readOnly);
        m_view.setSortingFromOptions();
        m_recent.updateRecentFiles(path);
        emit front.recentFilesChanged();
        m_view.goToRow(0);
        try {
            m_ctx.file.ensureBookmarks();
        } catch (const DbError&) {
            // A file the system will not let us write keeps its bookmarks
            // as they are; everything else still works.
            if (!readOnly)
                throw;
        }
        front.clearHistory();
        front.checkBookmarks();
        emit front.groupsChanged();
    } catch (const DbError& e) {
        m_ctx.lastError = e.text();
        closeTables();
        m_ctx.db.close();
        return false;
    }
    return m_ctx.db.isOpen();
}

void FileLifecycle::createAndOpenTables(bool readOnly)
{
    ActivityGuard creating(m_ctx.activity, Activity::CreatingTables);
    m_ctx.file.setReadOnly(readOnly);
    m_ctx.file.createTables();
    m_ctx.front.loadArchiveOptions();
    m_view.presetSort(m_ctx.options.sortField(), m_ctx.options.chb_sortDescending);
    m_view.loadView();
    emit m_ctx.front.fileChanged(m_ctx.dbFile);
}

void FileLifecycle::closeTables()
{
    m_view.clear();
}

bool FileLifecycle::Open_qvmdb(const QString& path, bool isInit, bool checkOpened)
{
    if (checkOpened && m_openElsewhere && m_openElsewhere(path, isInit))
        return false;
    if (!QFileInfo(path).isFile()) {
        m_ctx.prompts.showError(fileNotFoundText(path));
        return false;
    }
    // A protected file is tried by the password step, which may ask.
    if (!isInit && m_ctx.isOpen() && !FileCipher::isEncrypted(path)) {
        // Try the new file before leaving the open one: a damaged file or
        // one that is not a card file must not cost the user the open file.
        Database probe;
        try {
            Database::OpenOptions open;
            open.create = false;
            open.readOnly = true;
            probe.open(path, open);
            CardFile(probe).requireCardFile(true);
        } catch (const DbError& e) {
            m_ctx.lastError = e.text();
            m_ctx.prompts.showError("Can not open file " + QFileInfo(path).fileName() + "\r\n" + e.text());
            return false;
        }
    }
    m_ctx.activity.leaveClosing();
    ActivityGuard opening(m_ctx.activity, Activity::OpeningFile);
    if (!isInit)
        beforeLeaveFile();
    const bool result = Init_qvmdb(path);
    CardFileSession& front = m_ctx.front;
    if (m_ctx.isOpen() && !m_ctx.dbFile.endsWith(QLatin1String(".backup")))
        front.backupBeforeFirstWrite();
    if (m_ctx.isOpen()) {
        front.GoToStartupGroup();
        m_view.GoToStartupCard();
    }
    emit front.fileOpened(m_ctx.dbFile);
    return result;
}

bool FileLifecycle::Open_file(const QString& path)
{
    if (path.endsWith(QLatin1String(".qvmdb")))
        return Open_qvmdb(path, false, false);
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_ctx.prompts.showError(fileNotFoundText(path));
        return false;
    }
    const QString target = info.absolutePath() + "/" + info.completeBaseName() + ".qvmdb";
    // The user's documents folder is shown as "Documents/".
    QString shown = target;
    const QString documents = getDocumentsFolder();
    if (!documents.isEmpty() && shown.startsWith(documents))
        shown = "Documents/" + shown.mid(documents.size());
    m_ctx.prompts.showOnce("show_once_new_file", "New file",
                           "New file will be created: " + shown + "\r\n" + "Update links to this new file.");
    if (QFileInfo::exists(target) && !m_ctx.prompts.confirmOkCancel("file " + shown + " exists. Merge files?"))
        return false;
    if (!Init_qvmdb(target) || m_ctx.dbFile != target)
        return false;
    emit m_ctx.front.fileOpened(m_ctx.dbFile);
    return m_ctx.front.importer().ImportFile(path);
}

FileLifecycle::StartupChoice FileLifecycle::chooseStartupFile(const Options& options, const QString& argument,
                                                              const QString& lastUsedFile)
{
    StartupChoice choice;
    switch (options.cb_openAtStartup) {
    case Options::OpenNewFile:
        choice.none = true;
        break;
    case Options::OpenLastUsedFile:
        choice.file = lastUsedFile.isEmpty() ? sampleFilePath() : lastUsedFile;
        break;
    default:
        choice.file = sampleFilePath();
        break;
    }
    // A file of another format (notes.crd, contacts.vcf) is brought in the
    // way Open brings it: into a card file of its own name, once the usual
    // start-up file is open.
    const QString named = argument.trimmed();
    if (!named.isEmpty()) {
        const QString path = QFileInfo(named).absoluteFilePath();
        if (!QFileInfo(path).isFile()) {
            choice.missingArgument = path;
        } else if (!isCardFileName(path) && ImportRun::hasReader(path)) {
            choice.importPath = path;
        } else {
            choice.file = path;
            choice.none = false;
        }
    }
    return choice;
}

QString FileLifecycle::startupCardFile(const Options& options, const QString& argument, const QString& lastUsedFile)
{
    const StartupChoice choice = chooseStartupFile(options, argument, lastUsedFile);
    if (choice.none)
        return {};
    // A chosen file that is gone gives way to the sample file.
    if (choice.file != sampleFilePath() && !QFileInfo(choice.file).isFile())
        return sampleFilePath();
    return choice.file;
}

void FileLifecycle::openStartupFile(const QString& argument, const QString& lastUsedFile)
{
    const StartupChoice choice = chooseStartupFile(m_ctx.options, argument, lastUsedFile);
    if (!choice.missingArgument.isEmpty())
        m_ctx.prompts.showError(fileNotFoundText(choice.missingArgument));
    QString file = choice.file;
    bool none = choice.none;
    const QString importPath = choice.importPath;
    if (!none && file == sampleFilePath()) {
        QString why;
        if (getSampleFile(&why).isEmpty()) {
            m_ctx.prompts.showError(why);
            none = true;
        }
    } else if (!none && !QFileInfo(file).isFile()) {
        m_ctx.prompts.showError(fileNotFoundText(file));
        QString why;
        file = getSampleFile(&why);
        if (file.isEmpty()) {
            m_ctx.prompts.showError(why);
            none = true;
        }
    }
    if (none)
        New_qvmdb();
    else
        Open_qvmdb(file, true, true);
    if (!importPath.isEmpty())
        Open_file(importPath);
}

QString FileLifecycle::newFileProposal() const
{
    for (int i = 1;; ++i) {
        const QString name = "Cardfile" + QString::number(i);
        if (!QFileInfo::exists(dataFolderFile(m_ctx.options, name)))
            return name;
    }
}

bool FileLifecycle::New_qvmdb()
{
    Prompts::FileDialog dialog;
    dialog.title = "New file";
    dialog.folder = getDataFolder(m_ctx.options);
    dialog.fileName = newFileProposal();
    dialog.filter = "qvmdb|*.qvmdb|all|*.*";
    dialog.defaultSuffix = ".qvmdb";
    QDir().mkpath(dialog.folder);
    const std::optional<QString> chosen = m_ctx.prompts.saveFileName(dialog);
    if (chosen && !chosen->isEmpty())
        return createNewFile(*chosen);
    QString why;
    const QString sample = getSampleFile(&why);
    if (sample.isEmpty())
        m_ctx.prompts.showError(why);
    else
        Open_qvmdb(sample, false, false);
    return false;
}

bool FileLifecycle::createNewFile(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        m_ctx.prompts.showError("Can not replace file \"" + path + "\".");
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool ok = Init_qvmdb(path);
    m_ctx.modified = false;
    return ok;
}

void FileLifecycle::SaveAs_qvmdb(const QString& path)
{
    if (path == m_ctx.dbFile || !m_ctx.isOpen())
        return;
    if (!m_ctx.front.Copy_qvmdb(path, true))
        return;
    clearReadOnly(path);
    setDbFile(path);
    m_ctx.reportDbError([&] {
        connectTo(path);
        createAndOpenTables(false);
        m_view.goToRow(0);
    });
    m_recent.updateRecentFiles(path);
    emit m_ctx.front.recentFilesChanged();
}

void FileLifecycle::Save()
{
    if (!isFileMode() || !m_ctx.isOpen())
        return;
    m_ctx.front.postPendingEdit();
    if (m_ctx.front.Backup_qvmdb())
        m_ctx.modified = false;
}

void FileLifecycle::beforeLeaveFile()
{
    if (!m_ctx.isOpen())
        return;
    m_ctx.front.postPendingEdit();
    // The last used card is the program's bookkeeping, not the user's
    // change: a file only read is left without a backup made for it.
    m_ctx.front.dropPendingBackup();
    m_othersHoldFile = false;
    try {
        storeLastUsedCard();
    } catch (const DbError& e) {
        // Another program reading the file keeps this bookkeeping from being
        // written; the user's work is stored already, so that is no failure.
        if (e.isBusy()) {
            m_othersHoldFile = true;
        } else {
            m_ctx.lastError = e.text();
            m_ctx.prompts.showError(e.text());
        }
    }
    saveifModified();
    m_othersHoldFile = false;
    m_ctx.front.saveArchiveCopy();
}

void FileLifecycle::saveifModified()
{
    if (!m_ctx.modified)
        return;
    // The free pages of a few edits are used again by the next writes:
    // rewriting a big file for them would hold the leave up for long.
    bool pays = false;
    if (m_ctx.isOpen() && !m_ctx.isReadOnly())
        m_ctx.reportDbError([&] { pays = m_ctx.file.compactionPays(); });
    if (pays)
        compactFile();
    if (isFileMode() && !m_ctx.prompts.confirmYesNo("Save your changes?"))
        m_ctx.front.restoreFromBackup(false, false, false);
}

bool FileLifecycle::compactFile()
{
    if (!m_ctx.isOpen() || m_ctx.isReadOnly())
        return false;
    // Compacting only saves room, and a later leave does it as well: a file
    // another program holds is not worth a failure, nor a second wait.
    const QString skipped = m_ctx.dbFile + "\r\nis in use by another program; compacting it is skipped this time.";
    if (m_othersHoldFile) {
        m_ctx.prompts.showInfo(skipped);
        return false;
    }
    m_ctx.prompts.progressOpen("compacting " + getDisplayName(m_ctx.dbFile, getDataFolder(m_ctx.options)), 0, 0);
    QElapsedTimer painted;
    painted.start();
    try {
        m_ctx.file.compact([&] {
            if (painted.elapsed() < 50)
                return;
            painted.restart();
            m_ctx.prompts.progressKeepPainted();
        });
    } catch (const DbError& e) {
        m_ctx.prompts.progressClose();
        if (e.isBusy()) {
            m_ctx.prompts.showInfo(skipped);
        } else {
            m_ctx.lastError = e.text();
            m_ctx.prompts.showError(e.text());
        }
        return false;
    }
    m_ctx.prompts.progressClose();
    return true;
}

void FileLifecycle::closeFile()
{
    m_ctx.activity.enterClosing();
    beforeLeaveFile();
    closeTables();
    m_ctx.db.close();
}

// -------------------------------------------------------- per-file settings

QString FileLifecycle::getFileSetting(const QString& key)
{
    if (!m_ctx.isOpen())
        return QString(QLatin1String(""));
    return m_ctx.file.getFileSetting(key);
}

void FileLifecycle::setFileSetting(const QString& key, const QString& value)
{
    if (!m_ctx.isOpen())
        return;
    m_ctx.reportDbError([&] { m_ctx.file.setFileSetting(key, value); });
}

void FileLifecycle::storeLastUsedCard()
{
    if (!m_ctx.isOpen())
        return;
    // Unchanged, it is not written again: every write costs a sync.
    const QString uid = m_view.currentUid();
    if (m_ctx.file.getFileSetting("LastUsedCard") != uid)
        m_ctx.file.setFileSetting("LastUsedCard", uid);
}

}  // namespace brevann
