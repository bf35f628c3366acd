#include "services/PartialFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "services/FileHelpers.h"

namespace brevann {

namespace {

// The head of the record getdents64 fills (glibc 2.36 does not declare it);
// the entry's name follows d_type, NUL-terminated.
struct linux_dirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
};
constexpr std::size_t kDirentNameOffset = offsetof(linux_dirent64, d_type) + 1;

// The partial files of this process, for the signal handler: plain data in
// fixed places, as nothing else may be touched there. A slot's text is the
// file's name, a NUL, then the name of the engine's journal beside it.
constexpr int kSlots = 64;
constexpr int kFree = 0;
constexpr int kFilling = 1;
constexpr int kHeld = 2;
struct Slot {
    std::atomic<int> state{kFree};
    bool folder = false;
    char names[2 * PATH_MAX + 16];
};
Slot g_slots[kSlots];

const QString kJournal = QStringLiteral("-journal");

int enlist(const QString& path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray journal = QFile::encodeName(path + kJournal);
    if (name.size() + journal.size() + 2 > int(sizeof g_slots[0].names))
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling))
            continue;
        g_slots[i].folder = folder;
        std::memcpy(g_slots[i].names, name.constData(), size_t(name.size()) + 1);
        std::memcpy(g_slots[i].names + name.size() + 1, journal.constData(), size_t(journal.size()) + 1);
        g_slots[i].state.store(kHeld);
        return i;
    }
    // More at once than there are slots: the file is still removed by its
    // owner, and after a kill by the next run.
    return -1;
}

void release(int slot)
{
    if (slot >= 0)
        g_slots[slot].state.store(kFree);
}

// Empties a folder of plain files (as a partial folder holds) and removes it,
// with calls a signal handler may make: the raw system calls only.
void removeFolderNow(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        alignas(8) char buffer[4096];
        for (;;) {
            const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const linux_dirent64*>(buffer + at);
                const char* name = buffer + at + kDirentNameOffset;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                    ::unlinkat(fd, name, 0);
                at += entry->d_reclen;
            }
        }
        ::close(fd);
    }
    ::rmdir(path);
}

void removeAllAndEnd(int signal)
{
    for (Slot& slot : g_slots) {
        if (slot.state.load() != kHeld)
            continue;
        if (slot.folder) {
            removeFolderNow(slot.names);
            continue;
        }
        ::unlink(slot.names);
        ::unlink(slot.names + std::strlen(slot.names) + 1);
    }
    // The program then ends as the signal would have ended it.
    struct sigaction fallback { };
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// The mode a new file gets: 0666 without the bits the user's umask clears.
// Read from the system, since setting the umask to learn it would race with
// files made meanwhile on other threads.
mode_t newFileMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(value);
                break;
            }
        }
    }
    return 0666 & ~mask;
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Where a write to target lands: the file a symbolic link points to.
QString resolvedTarget(const QString& target)
{
    const QFileInfo info(target);
    if (info.isSymLink())
        return info.symLinkTarget();
    return info.absoluteFilePath();
}

}  // namespace

PartialFile::PartialFile(const QString& target, const char* tag) : PartialFile(target, tag, Kind::File)
{
}

PartialFile::PartialFile(const QString& target, const char* tag, Kind kind)
    : m_target(resolvedTarget(target)), m_kind(kind)
{
    removeLeftovers(m_target);
    const QFileInfo info(m_target);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + QLatin1String(tag) + QLatin1Char('-');
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        const QByteArray bytes = QFile::encodeName(name);
        int fd = -1;
        if (kind == Kind::Folder) {
            if (::mkdir(bytes.constData(), 0700) == 0)
                fd = ::open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        } else {
            fd = ::open(bytes.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        }
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            m_error = systemReason();
            return;
        }
        // Held as long as the file is written: a later run that finds the
        // lock free knows that nobody writes the file any more.
        ::flock(fd, LOCK_EX);
        m_fd = fd;
        m_path = name;
    }
    if (m_fd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("no private file name was free");
        return;
    }
    m_slot = enlist(m_path, kind == Kind::Folder);
}

PartialFile::~PartialFile()
{
    remove();
}

void PartialFile::remove()
{
    if (m_fd < 0)
        return;
    if (m_kind == Kind::Folder) {
        removeFolderNow(QFile::encodeName(m_path).constData());
    } else {
        ::unlink(QFile::encodeName(m_path).constData());
        ::unlink(QFile::encodeName(m_path + kJournal).constData());
    }
    release(m_slot);
    m_slot = -1;
    ::close(m_fd);
    m_fd = -1;
}

bool PartialFile::reopen()
{
    if (m_fd < 0)
        return false;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        m_error = systemReason();
        return false;
    }
    ::flock(fd, LOCK_EX);
    ::close(m_fd);
    m_fd = fd;
    return true;
}

bool PartialFile::commit(QString* reason, Mode mode)
{
    const auto fail = [&] {
        if (reason)
            *reason = systemReason();
        return false;
    };
    if (m_fd < 0) {
        if (reason)
            *reason = m_error.isEmpty() ? QStringLiteral("the file is gone") : m_error;
        return false;
    }
    // Whoever wrote the file through another handle, this waits for it.
    if (::fsync(m_fd) != 0)
        return fail();
    struct stat existing { };
    const QByteArray target = QFile::encodeName(m_target);
    mode_t bits = 0600;
    if (mode == Mode::OfTarget)
        bits = ::stat(target.constData(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
    if (::fchmod(m_fd, bits) != 0)
        return fail();
    if (::rename(QFile::encodeName(m_path).constData(), target.constData()) != 0)
        return fail();
    release(m_slot);
    m_slot = -1;
    ::close(m_fd);
    m_fd = -1;
    // The rename is durable only once the folder is.
    syncToDisk(QFileInfo(m_target).absolutePath());
    return true;
}

int PartialFile::removeLeftovers(const QString& target)
{
    const QFileInfo info(resolvedTarget(target));
    const QString name = info.fileName();
    if (name.isEmpty())
        return 0;
    // Any tag of ours, and the private copies of earlier versions of the
    // password change; each with the engine's journal beside it. A partial
    // file of a partial file (the phone's copy of a protected file is
    // decrypted in its own place) is named after it and goes too, as does
    // the zip library's own file beside a package it was writing.
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QStringLiteral("\\.+") + QRegularExpression::escape(name)
        + QStringLiteral("(?:\\.(?:(?:partial|body|media|package|text)-[A-Za-z0-9]{6}|rewrite-[0-9a-f]{1,16}))+"
                         "(?:\\.[A-Za-z0-9]{6})?(?:-journal)?")));
    const QDir folder(info.absolutePath());
    const QStringList found =
        folder.entryList({QStringLiteral(".*") + name + QStringLiteral(".*")},
                         QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const uid_t me = ::getuid();
    int removed = 0;
    for (const QString& entry : found) {
        if (!ours.match(entry).hasMatch())
            continue;
        const QString path = folder.filePath(entry);
        const QByteArray bytes = QFile::encodeName(path);
        struct stat st { };
        // A link is never followed: what it points to is not ours to remove.
        if (::lstat(bytes.constData(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) || st.st_uid != me)
            continue;
        if (entry.endsWith(kJournal)) {
            // A journal goes with its file; alone, it is left over.
            if (!QFileInfo::exists(path.chopped(kJournal.size())) && ::unlink(bytes.constData()) == 0)
                ++removed;
            continue;
        }
        const int fd = ::open(bytes.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held { };
        // The lock is free only when no run writes the file; the same file
        // must still stand under the name when it is removed.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_ino == st.st_ino
            && held.st_dev == st.st_dev) {
            if (S_ISDIR(st.st_mode)) {
                removeFolderNow(bytes.constData());
                removed += QFileInfo::exists(path) ? 0 : 1;
            } else if (::unlink(bytes.constData()) == 0) {
                ::unlink(QFile::encodeName(path + kJournal).constData());
                ++removed;
            }
        }
        ::close(fd);
    }
    return removed;
}

void PartialFile::endWritingRunOnSignal(int signal)
{
    for (const Slot& slot : g_slots) {
        if (slot.state.load() == kHeld) {
            removeAllAndEnd(signal);
            return;
        }
    }
}

void PartialFile::installSignalCleanup()
{
    struct sigaction action { };
    action.sa_handler = removeAllAndEnd;
    ::sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

}  // namespace brevann
