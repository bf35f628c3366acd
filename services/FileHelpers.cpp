/*
 * Plain-file helpers built on POSIX calls and Qt's file classes: permission bits, file identity
 * and times, name splitting, a look at the first bytes, and copies and writes. Replacing writes go
 * through QSaveFile, so the target changes only at commit. Copies try copy_file_range first, then
 * fall back to a 1 MiB read loop through writeAll. Reasons come back through optional QString
 * pointers.
 */
#include "services/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevann {

QString fileNotFoundText(const QString& path)
{
    return QStringLiteral("file \"") + path + QStringLiteral("\" not found.");
}

QString readOnlyFileText(const QString& path)
{
    return path + QStringLiteral(" is read-only.\r\nChange file properties.");
}

bool isReadOnlyFile(const QString& path)
{
    // A missing path, or one stat cannot read, gives false: only an existing file counts as
    // read-only.
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st { };
    if (::stat(native.constData(), &st) != 0)
        return false;
    // The owner bit alone decides even for root, and access() also catches files whose bits deny
    // this user.
    return (st.st_mode & S_IWUSR) == 0 || ::access(native.constData(), W_OK) != 0;
}

void clearReadOnly(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st { };
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits for chmod; a missing
    // file is left alone.
    if (::stat(native.constData(), &st) == 0)
        ::chmod(native.constData(), (st.st_mode & 07777) | S_IWUSR);
}

void setReadOnly(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st { };
    if (::stat(native.constData(), &st) == 0)
        ::chmod(native.constData(), (st.st_mode & 07777) & ~(S_IWUSR | S_IWGRP | S_IWOTH));
}

void setHidden(const QString&)
{
}

bool deleteFileIfExists(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link, so a dangling link reads as absent; isSymLink still catches it, and
    // the link itself is removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat sa { };
    struct stat sb { };
    // stat follows links on both sides, and an equal device and inode mean one file, whatever path
    // reached it.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

QDateTime fileTime(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

bool isNewer(const QString& a, const QString& b)
{
    const QDateTime timeB = fileTime(b);
    if (!timeB.isValid())
        return false;
    const QDateTime timeA = fileTime(a);
    return !timeA.isValid() || timeB > timeA;
}

namespace {

QString fileNameOf(const QString& path)
{
    // With no slash, lastIndexOf gives -1, so the +1 keeps the whole path; only '/' separates
    // folders.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

QString fileBaseName(const QString& path)
{
    const QString name = fileNameOf(path);
    // The dot is searched in the name only: "x.y/z" has no extension, and ".rc" splits at its
    // leading dot into an empty base.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString fileExtension(const QString& path)
{
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool fileStartsWith(const QString& path, const QByteArray& prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Three bytes are read, then cut at the first LF and then the first CR: A, CR, LF leaves just
    // A, so prefix AB fails.
    QByteArray head = file.read(3);
    const qsizetype lineEnd = head.indexOf('\n');
    if (lineEnd >= 0)
        head.truncate(lineEnd);
    const qsizetype crEnd = head.indexOf('\r');
    if (crEnd >= 0)
        head.truncate(crEnd);
    return head.startsWith(prefix);
}

bool isZipFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(2) == "PK";
}

QString withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

namespace {

// Lets the kernel copy the bytes (no round trip through this process; a
// file system that shares blocks copies nothing). False when it cannot, with
// nothing written, so the caller copies the plain way.
bool kernelCopy(QFile& in, QFileDevice& out, qint64 size)
{
    const int from = in.handle();
    const int to = out.handle();
    if (from < 0 || to < 0)
        return false;
    loff_t inOffset = 0;
    loff_t outOffset = 0;
    // copy_file_range advances these offset variables, not the descriptors', and may copy less
    // than asked, so this repeats.
    while (inOffset < size) {
        const ssize_t n = ::copy_file_range(from, &inOffset, to, &outOffset, size_t(size - inOffset), 0);
        // Not offered here, or the source changed size: the plain copy
        // writes the whole file again from its start.
        if (n <= 0)
            return false;
    }
    return true;
}

}  // namespace

bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile out(path);
    // No direct write into path when no temporary file can be made beside it; that case fails
    // instead.
    out.setDirectWriteFallback(false);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(out, bytes.constData(), bytes.size())
        && out.commit();
    if (!ok) {
        // The reason is read first, because cancelWriting sets its own error text.
        if (reason)
            *reason = out.errorString();
        out.cancelWriting();
    }
    return ok;
}

bool writeAll(QIODevice& out, const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const qint64 n = out.write(data + written, size - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

bool copyFileInto(QFile& in, QFileDevice& out, QString* reason)
{
    const qint64 size = in.size();
    if (kernelCopy(in, out, size)) {
        // The kernel's copy leaves both files' offsets where they were.
        in.seek(size);
        if (!out.seek(size)) {
            if (reason)
                *reason = out.errorString();
            return false;
        }
    }
    QByteArray buffer;
    constexpr qint64 chunk = 1 << 20;
    while (!in.atEnd()) {
        buffer = in.read(chunk);
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError) {
            if (reason)
                *reason = in.errorString();
            return false;
        }
        if (!writeAll(out, buffer.constData(), buffer.size())) {
            if (reason)
                *reason = out.errorString();
            return false;
        }
    }
    return true;
}

namespace {

bool copyReplacing(QFile& in, const QString& src, const QString& dst, bool overwrite, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Can not copy file \"") + src + QStringLiteral("\" to \"") + dst
                + QStringLiteral("\":\r\n") + reason;
        return false;
    };
    if (!in.isOpen())
        return fail(in.errorString());
    // QFileInfo::exists follows links, so a dangling link at dst counts as absent.
    if (!overwrite && QFileInfo::exists(dst))
        return fail(QStringLiteral("File exists"));

    QSaveFile out(dst);
    out.setDirectWriteFallback(false);
    // Unbuffered, so a failing write reports the system's reason at once.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(out.errorString());
    QString reason;
    if (!copyFileInto(in, out, &reason)) {
        out.cancelWriting();
        return fail(reason);
    }
    // commit renames the temporary file over dst and discards the temporary file itself when that
    // fails, so no cancel is needed.
    if (!out.commit())
        return fail(out.errorString());
    // Permissions are copied only after the rename, and a failure to set them does not fail the
    // copy.
    QFile::setPermissions(dst, QFile::permissions(src));
    return true;
}

}  // namespace

bool copyFileReplacing(const QString& src, const QString& dst, bool overwrite, QString* error)
{
    if (QFileInfo(src).isDir()) {
        if (error)
            *error = QStringLiteral("Can not copy file \"") + src + QStringLiteral("\" to \"") + dst
                + QStringLiteral("\":\r\nIs a directory");
        return false;
    }
    QFile in(src);
    // The result of open is not checked here; copyReplacing sees a closed in and reports its
    // reason.
    in.open(QIODevice::ReadOnly);
    return copyReplacing(in, src, dst, overwrite, error);
}

bool copyFileReplacing(int srcHandle, const QString& src, const QString& dst, bool overwrite, QString* error)
{
    QFile in;
    // DontCloseHandle leaves the caller's handle open, and seek(0) starts the plain copy at the
    // beginning wherever the handle stood.
    if (in.open(srcHandle, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        in.seek(0);
    return copyReplacing(in, src, dst, overwrite, error);
}

bool syncToDisk(const QString& path)
{
    // Opened read-only so that a folder opens too; fsync still flushes through such a descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace brevann
