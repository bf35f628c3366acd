#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>

class QFile;
class QFileDevice;
class QIODevice;

#include "services/DesktopServices.h"

namespace brevann {

// "file \"" + path + "\" not found."
QString fileNotFoundText(const QString& path);

// path + " is read-only." + CR LF + "Change file properties."
QString readOnlyFileText(const QString& path);

// Linux form of the read-only attribute: the file exists and either its
// owner-write permission bit is clear or this process may not write it.
// The bit counts on its own because root may write any file.
bool isReadOnlyFile(const QString& path);

// Adds owner-write permission to an existing file, keeping the other bits.
void clearReadOnly(const QString& path);

// Clears every write permission bit of an existing file.
void setReadOnly(const QString& path);

// Hidden files on Linux are the ones whose name starts with a dot; files are
// not renamed for that, so this does nothing.
void setHidden(const QString& path);

// Waits until what was written to the file (or, for a folder, its list of
// names) is on the disk. False when it cannot be opened or synced.
bool syncToDisk(const QString& path);

// Deletes the file when it exists. True when no file is left at path.
bool deleteFileIfExists(const QString& path);

// Whether a and b name one and the same existing file: a symbolic link, a
// second path or a hard link to it counts. False when either is missing.
bool isSameFile(const QString& a, const QString& b);

// Size in bytes of the file; 0 when there is none.
qint64 fileSize(const QString& path);

// The file's last-modified time; invalid when there is no such file.
QDateTime fileTime(const QString& path);

// True when b exists and was modified later than a (or a does not exist).
bool isNewer(const QString& a, const QString& b);

// The file name without folder and without its last extension
// ("x/a.b.qvmdb" gives "a.b").
QString fileBaseName(const QString& path);

// The last extension with its dot, case kept (".qvmdb"); empty when none.
QString fileExtension(const QString& path);

// True when prefix stands at the start of the first at most three bytes of the
// file's first line (so only prefixes of up to three bytes can match); false
// when the file cannot be read.
bool fileStartsWith(const QString& path, const QByteArray& prefix);

// True when the file begins with "PK".
bool isZipFile(const QString& path);

// folder with a '/' appended when missing; empty stays empty.
QString withSeparator(const QString& folder);

// Copies src to dst through a temporary file beside dst that is renamed into
// place, so a failed copy never leaves half a file; dst takes src's
// permissions. With overwrite false an existing dst makes the copy fail.
// Creates no folders. On failure returns false and, when error is given,
// sets it to "Can not copy file \"src\" to \"dst\":" + CR LF + the reason.
bool copyFileReplacing(const QString& src, const QString& dst, bool overwrite, QString* error);
// The same from a handle of src that is already open (read from its start,
// left open): a card file is copied through its connection's own handle.
bool copyFileReplacing(int srcHandle, const QString& src, const QString& dst, bool overwrite, QString* error);

// Writes all of data to out, writing the rest again after a short write: a
// nearly full disk takes part of a write, and only the next one says why
// (out's errorString() then holds "No space left on device", not the
// "Unknown error" of a short count). For files opened Unbuffered.
bool writeAll(QIODevice& out, const char* data, qint64 size);
inline bool writeAll(QIODevice& out, const QByteArray& bytes)
{
    return writeAll(out, bytes.constData(), bytes.size());
}

// Copies what is left of in (opened for reading) into out, after what out
// holds; false with the system's reason on failure.
bool copyFileInto(QFile& in, QFileDevice& out, QString* reason);

// Writes bytes as the whole new contents of path through a temporary file
// beside it that is renamed into place (an existing file keeps its
// permissions). Creates no folders. On failure returns false and, when
// reason is given, sets it to the system's reason.
bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* reason);

}  // namespace brevann
