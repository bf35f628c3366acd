/*
 * Makes and restores copies of the open card file: the backup in the backup folder named after it,
 * archive copies named by period, and copies written by the engine. Copy_qvmdb is the byte copy
 * that the backup and archive paths share; it holds a read lock and puts any failure into
 * lastError and an error prompt. backupBeforeFirstWrite hooks Backup_qvmdb onto the database's
 * first write, and a successful backup removes the hook, so backupPending reads that hook.
 * restoreFromBackup refuses while the hook is set, then closes a connection still on the file
 * before copying the backup over it. The archive options live in the per-file settings.
 */
#include "session/Backups.h"

#include <QDir>
#include <QFileInfo>

#include "services/FileHelpers.h"
#include "session/CardFileSession.h"
#include "session/Prompts.h"
#include "session/SessionContext.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/DbError.h"
#include "store/Folders.h"

namespace brevann {

QString Backups::getBackupFile(const QString& suffix) const
{
    return backupFilePath(getBackupFolder(m_ctx.options), m_ctx.dbFile, suffix);
}

bool Backups::Copy_qvmdb(const QString& target, bool overwrite)
{
    // Clearing the read-only flag lets an allowed overwrite replace a read-only target.
    if (overwrite && QFileInfo::exists(target))
        clearReadOnly(target);
    QString error;
    bool copied = false;
    try {
        // A read transaction keeps other writers out while the bytes are
        // copied, through the connection's own handle of the file: opening
        // and closing another would drop the engine's locks.
        ReadLock lock(m_ctx.db);
        const int handle = m_ctx.db.fileHandle();
        // A negative handle means the connection offers none, and the copy then goes by path.
        copied = handle >= 0 ? copyFileReplacing(handle, m_ctx.dbFile, target, overwrite, &error)
                             : copyFileReplacing(m_ctx.dbFile, target, overwrite, &error);
    } catch (const DbError& e) {
        // An engine error while taking the lock becomes the reported text, and copied stays false.
        error = e.text();
    }
    if (!copied) {
        m_ctx.lastError = error;
        m_ctx.prompts.showError(error);
    }
    return copied;
}

bool Backups::Backup_qvmdb()
{
    // The folder is created first so that the copy has somewhere to go; an empty suffix gives the
    // plain backup name.
    QDir().mkpath(getBackupFolder(m_ctx.options));
    if (!Copy_qvmdb(getBackupFile(QString()), true))
        return false;
    // Once the backup exists the hook goes, so later writes of this open never copy over it with
    // changed data.
    dropPendingBackup();
    return true;
}

void Backups::backupBeforeFirstWrite()
{
    // The hook ignores Backup_qvmdb's result; a failure is only shown through Copy_qvmdb's prompt.
    m_ctx.db.setBeforeFirstWrite([this] { Backup_qvmdb(); });
}

bool Backups::backupPending() const
{
    return m_ctx.db.watchesFirstWrite();
}

void Backups::dropPendingBackup()
{
    // An empty function removes the hook.
    m_ctx.db.setBeforeFirstWrite({});
}

bool Backups::saveArchiveCopy()
{
    // With no archiving, or no open file, there is nothing to copy, and this counts as success.
    if (m_archPeriod == ArchivePeriod::Never || m_ctx.dbFile.isEmpty())
        return true;
    const QString path = archiveFilePath(getBackupFolder(m_ctx.options), m_ctx.dbFile, m_archPeriod, now());
    // An existing copy for this period is kept, unless archTimeEnd is set; then each call rewrites
    // it with the current state.
    if (QFileInfo::exists(path)) {
        if (!m_archTimeEnd)
            return true;
    } else {
        m_ctx.prompts.showOnce("showOnce_saveArchive", "Save archive file",
                               "New archive file will be saved: \"" + path + "\"");
    }
    QDir().mkpath(getBackupFolder(m_ctx.options));
    return Copy_qvmdb(path, true);
}

bool Backups::restoreFromBackup(bool confirm, bool reopen, bool keepCopy)
{
    CardFileSession& front = m_ctx.front;
    const QString original = m_ctx.dbFile;
    const QString backup = getBackupFile(QString());
    // The safety copy's name takes a suffix from now(), so it sits beside the plain backup without
    // replacing it.
    const QString safety = getBackupFile(safetyCopySuffix(now()));
    // A backup on disk is then older than this open: copying it back would
    // undo what earlier sessions wrote.
    if (backupPending()) {
        m_ctx.prompts.showInfo("The file has not changed since it was opened: there is nothing to restore.");
        return false;
    }
    if (!QFileInfo::exists(backup)) {
        m_ctx.prompts.showError(fileNotFoundText(backup));
        return false;
    }
    if (confirm && !m_ctx.prompts.confirmWarning("Data will be restored as it was before last file opening."))
        return false;
    if (keepCopy) {
        front.SaveAs_qvmdb(safety);
        // SaveAs_qvmdb moves dbFile to the copy only when it succeeds; otherwise restoring stops
        // before the original is touched.
        if (m_ctx.dbFile != safety)
            return false;
        // The copy holds exactly what the original held: nothing to ask
        // about when it is left.
        m_ctx.modified = false;
        m_ctx.prompts.showInfo("A copy of current file is saved as \"" + safety + "\"");
    }
    // With keepCopy the connection now sits on the safety copy and the original is free; without
    // it the original must be closed first.
    if (m_ctx.dbFile == original) {
        // Never overwrite a file under an open connection.
        front.postPendingEdit();
        front.closeTables();
        m_ctx.db.close();
    }
    clearReadOnly(original);
    QString error;
    if (!copyFileReplacing(backup, original, true, &error)) {
        m_ctx.lastError = error;
        m_ctx.prompts.showError(error);
        return false;
    }
    // Without reopen, nothing is open afterwards, or the safety copy stays open when keepCopy was
    // set.
    if (reopen)
        front.Open_qvmdb(original, false, false);
    return true;
}

bool Backups::Copy_qvmdb_backup(const QString& target)
{
    // The engine writes the copy itself; reportDbError gives the result.
    return m_ctx.reportDbError([&] { m_ctx.db.backupTo(target); });
}

bool Backups::isOpenFileOrCopy(const QString& target) const
{
    if (m_ctx.dbFile.isEmpty())
        return false;
    if (isSameFile(target, m_ctx.dbFile))
        return true;
    // The copies of this file are named after it in the backup folder.
    const QDir folder(getBackupFolder(m_ctx.options));
    const QString name = QFileInfo(m_ctx.dbFile).fileName();
    const QString base = fileBaseName(m_ctx.dbFile) + QLatin1Char('_');
    // Only *.backup files whose names start with the file's full name or with its base name and an
    // underscore are checked, each by identity with isSameFile.
    const QStringList copies = folder.entryList({QStringLiteral("*.backup")}, QDir::Files | QDir::Hidden);
    for (const QString& copy : copies)
        if ((copy.startsWith(name) || copy.startsWith(base)) && isSameFile(target, folder.filePath(copy)))
            return true;
    return false;
}

// ---------------------------------------------------------- archive options

void Backups::loadArchiveOptions()
{
    bool ok = false;
    const int period = m_ctx.file.getFileSetting("archCopies").toInt(&ok);
    // The numbers 0 to 3 map onto ArchivePeriod; a missing, non-numeric or out-of-range value such
    // as "7" gives Never.
    m_archPeriod = ok && period >= 0 && period <= 3 ? ArchivePeriod(period) : ArchivePeriod::Never;
    const int atEnd = m_ctx.file.getFileSetting("archTimeEnd").toInt(&ok);
    // Any nonzero number means true; setArchTimeEnd stores "-1".
    m_archTimeEnd = ok && atEnd != 0;
}

void Backups::setArchCopies(ArchivePeriod period)
{
    // On a read-only file the option changes neither in memory nor in the file.
    if (m_ctx.isReadOnly())
        return;
    m_archPeriod = period;
    // Stored as an integer's text, the form loadArchiveOptions parses.
    m_ctx.front.setFileSetting("archCopies", QString::number(int(period)));
}

void Backups::setArchTimeEnd(bool atEnd)
{
    if (m_ctx.isReadOnly())
        return;
    m_archTimeEnd = atEnd;
    m_ctx.front.setFileSetting("archTimeEnd", atEnd ? "-1" : "0");
}

}  // namespace brevann
