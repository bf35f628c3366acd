#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;

struct zip;

namespace brevann {

// A zip archive opened for reading, entries possibly protected with the
// traditional PKWARE encryption. Entries are only ever copied into a device
// the caller opened or into memory: the names inside the archive never
// choose a path.
//
// Every entry is bounded (see unpackLimit): an archive of a few megabytes
// can declare, or simply inflate to, gigabytes, and the declared size may
// lie, so the bytes are also counted while they are inflated.
class ZipArchive {
public:
    enum class Unpacked { Ok, Failed, TooLarge };

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The most an entry of an archive of that many bytes may unpack to: 100
    // times the archive, at least 1 MiB (small files of repeated text stay
    // readable), never more than 1 GiB. Card text compresses a few times,
    // pictures hardly at all; a ratio past 100 is a damaged or hostile file.
    static qint64 unpackLimit(qint64 archiveSize);

    // False, with a user-readable error, when the file is not a zip archive
    // or cannot be read. Sets the limit for the archive's size.
    bool open(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const { return m_zip != nullptr; }
    const QString& path() const { return m_path; }

    // The bound every entry is held to from now on.
    qint64 sizeLimit() const { return m_limit; }
    void setSizeLimit(qint64 bytes) { m_limit = bytes; }

    qint64 count() const;
    // The entry's name as stored (folders separated by "/"); empty when out of range.
    QString name(qint64 index) const;
    // The index of the entry with exactly this name; -1 when there is none.
    qint64 find(const QString& name) const;
    // True for a folder entry (a name that ends with "/").
    bool isFolder(qint64 index) const;
    // The unpacked size the archive declares for the entry; -1 when unknown.
    qint64 declaredSize(qint64 index) const;

    // The password for the entries opened after this call; nullopt for none.
    void setPassword(const std::optional<QByteArray>& password);

    // Copies the whole entry, decrypted and inflated, into out. Failed, with
    // an error, when the entry cannot be opened or read: a missing or wrong
    // password often passes the opening and fails only at the checksum, so
    // what out received is then to be thrown away. TooLarge when the entry
    // passes the size limit; out then holds at most the limit.
    Unpacked extract(qint64 index, QIODevice& out, QString* error = nullptr) const;
    // The same into memory.
    Unpacked read(qint64 index, QByteArray& bytes, QString* error = nullptr) const;

    // The message for an entry that passes the size limit; like every error
    // text of the class it leaves naming the archive to the caller.
    QString tooLargeText(qint64 index) const;

private:
    friend class ZipEntryDevice;

    struct zip* m_zip = nullptr;
    QString m_path;
    qint64 m_limit = 0;
};

// The extension of an entry name: from its last "." after its last "/" or
// "\", the dot included; empty when there is none.
QString entryExtension(const QString& entryName);

}  // namespace brevann
