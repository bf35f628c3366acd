#include "store/FileCipher.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "services/FileHelpers.h"
#include "store/Database.h"
#include "store/DbError.h"

namespace brevann {

namespace {

constexpr char kPlainHeader[] = "SQLite format 3";  // 16 bytes with its NUL

// The owner's write bit counts as well as the system's answer, so a file
// or folder reads the same for every user (root included).
bool refusesWrites(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return true;
    return (st.st_mode & S_IWUSR) == 0 || ::access(name.constData(), W_OK) != 0;
}

QString privateNameBeside(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() + "/." + info.fileName() + ".rewrite-" +
           QString::number(QRandomGenerator::global()->generate64(), 16);
}

void removeQuietly(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + "-journal");
}

}  // namespace

bool FileCipher::isFastMode(const QString& key)
{
    return key.startsWith(QLatin1String(kFastModePrefix));
}

QByteArray FileCipher::secretOf(const QString& key)
{
    return (isFastMode(key) ? key.mid(int(qstrlen(kFastModePrefix))) : key).toUtf8();
}

bool FileCipher::isEncrypted(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(sizeof kPlainHeader);
    if (head.isEmpty() || head == QByteArray(kPlainHeader, sizeof kPlainHeader))
        return false;
    // An encrypted file is whole pages of at least 1 KB: a text file, say,
    // is not taken for one (it is then told as not a card file).
    return file.size() % 1024 == 0;
}

bool FileCipher::opensWith(const QString& path, const QString& key)
{
    Database db;
    Database::OpenOptions options;
    options.create = false;
    options.readOnly = true;
    try {
        db.open(path, options, key);
    } catch (const DbError&) {
        return false;
    }
    return true;
}

QString FileCipher::whyNotRewritable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return "file \"" + path + "\" not found.";
    if (refusesWrites(path))
        return path + "\r\nThe file is read only: its protection can not be changed.";
    if (refusesWrites(info.absolutePath()))
        return path + "\r\nIts folder can not be written: the file's protection can not be changed.";
    return {};
}

void FileCipher::rewrite(const QString& path, const QString& oldKey, const QString& newKey)
{
    if (const QString why = whyNotRewritable(path); !why.isEmpty())
        throw DbError(why);

    const QString temp = privateNameBeside(path);
    const char* const schema = "rewritten";
    try {
        {
            Database source;
            Database::OpenOptions options;
            // Attached files open with the connection's flags: without
            // "create" the new file could not be made.
            options.create = true;
            source.open(path, options, oldKey);
            source.attachKeyed(temp, schema, newKey);
            source.scalar(QString("SELECT sqlcipher_export('") + schema + "')");
            source.exec(QString("DETACH DATABASE ") + schema);
        }
        if (!syncToDisk(temp))
            throw DbError(temp + "\r\nThe new file could not be written to the disk.");
        // Read back before it replaces anything: a copy that does not open
        // under its key must never take the file's place.
        if (!opensWith(temp, newKey))
            throw DbError(path + "\r\nThe rewritten file could not be read back.");
        QFile::setPermissions(temp, QFile::permissions(path));
        if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
            throw DbError(path + "\r\n" + QString::fromLocal8Bit(::strerror(errno)));
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
    // The rename is durable only once the folder is.
    syncToDisk(QFileInfo(path).absolutePath());
}

}  // namespace brevann
