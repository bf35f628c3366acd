#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "services/TimeStamps.h"

#include "store/Archives.h"

namespace brevann {

struct SessionContext;

// Copies of the open file: the backup taken at every open, the archive
// copies by period with their per-file options, and the way back from the
// backup.
class Backups {
public:
    explicit Backups(SessionContext& ctx) : m_ctx(ctx) { }

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    // now() in the stored form; the system clock's way is the cheap one.
    QString nowStamp() const { return m_clock ? formatTimestamp(m_clock()) : nowTimestamp(); }

    QString getBackupFile(const QString& suffix) const;
    bool Copy_qvmdb(const QString& target, bool overwrite);
    bool Backup_qvmdb();
    // The backup of this open is made just before its first write, so that a
    // big file opens without a copy and a file only read is never copied.
    void backupBeforeFirstWrite();
    // Nothing was written since the open, so no backup of it exists.
    bool backupPending() const;
    // Leaving a file nothing was written to: no backup is due any more.
    void dropPendingBackup();
    bool saveArchiveCopy();
    bool restoreFromBackup(bool confirm, bool reopen, bool keepCopy);
    bool Copy_qvmdb_backup(const QString& target);
    // Whether target is the open card file, its backup or one of its archive
    // copies, by file identity (a link or a second path counts): a file no
    // export may write over.
    bool isOpenFileOrCopy(const QString& target) const;

    ArchivePeriod archCopies() const { return m_archPeriod; }
    bool archTimeEnd() const { return m_archTimeEnd; }
    void setArchCopies(ArchivePeriod period);
    void setArchTimeEnd(bool atEnd);
    void loadArchiveOptions();

private:
    SessionContext& m_ctx;
    ArchivePeriod m_archPeriod = ArchivePeriod::Never;
    bool m_archTimeEnd = false;
    std::function<QDateTime()> m_clock;  // empty: the system clock
};

}  // namespace brevann
