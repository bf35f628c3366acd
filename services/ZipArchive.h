#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;

struct zip;

namespace brevann {

// A zip archive opened for reading, entries possibly protected with the
// traditional PKWARE encryption. Entries are only ever copied into a device
// the caller opened: the names inside the archive never choose a path.
class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // False, with a user-readable error, when the file is not a zip archive
    // or cannot be read.
    bool open(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const { return m_zip != nullptr; }

    qint64 count() const;
    // The entry's name as stored (folders separated by "/"); empty when out of range.
    QString name(qint64 index) const;
    // The index of the entry with exactly this name; -1 when there is none.
    qint64 find(const QString& name) const;
    // True for a folder entry (a name that ends with "/").
    bool isFolder(qint64 index) const;

    // The password for the entries opened after this call; nullopt for none.
    void setPassword(const std::optional<QByteArray>& password);

    // Copies the whole entry, decrypted and inflated, into out. False with an
    // error when the entry cannot be opened or read: a missing or wrong
    // password often passes the opening and fails only at the checksum, so
    // what out received is then to be thrown away.
    bool extract(qint64 index, QIODevice& out, QString* error = nullptr) const;

private:
    struct zip* m_zip = nullptr;
};

// The extension of an entry name: from its last "." after its last "/" or
// "\", the dot included; empty when there is none.
QString entryExtension(const QString& entryName);

}  // namespace brevann
