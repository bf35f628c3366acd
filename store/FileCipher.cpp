#include "store/FileCipher.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "services/FileHelpers.h"
#include "services/PartialFile.h"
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
    struct stat st { };
    if (::stat(name.constData(), &st) != 0)
        return true;
    return (st.st_mode & S_IWUSR) == 0 || ::access(name.constData(), W_OK) != 0;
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

    // Held until the new file has taken the old one's place: a card another
    // program adds meanwhile would otherwise go into the file thrown away.
    ReplaceLock lock(path, oldKey);
    // Beside the file under a private name: a kill or a signal never leaves
    // a copy of the cards in the clear for long (see PartialFile).
    PartialFile temp(path);
    if (!temp.isOpen())
        throw DbError(path + "\r\n" + temp.errorString());
    const char* const schema = "rewritten";
    {
        Database source;
        Database::OpenOptions options;
        // Attached files open with the connection's flags: without
        // "create" the new file could not be made.
        options.create = true;
        source.open(path, options, oldKey);
        source.attachKeyed(temp.path(), schema, newKey);
        source.scalar(QString("SELECT sqlcipher_export('") + schema + "')");
        source.exec(QString("DETACH DATABASE ") + schema);
    }
    // Read back before it replaces anything: a copy that does not open
    // under its key must never take the file's place.
    if (!opensWith(temp.path(), newKey))
        throw DbError(path + "\r\nThe rewritten file could not be read back.");
    // Synced, given the file's permissions, renamed over it; the folder synced.
    QString why;
    if (!temp.commit(&why))
        throw DbError(path + "\r\n" + why);
}

}  // namespace brevann
