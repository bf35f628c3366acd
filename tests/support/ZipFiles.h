#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace brevann::test {

// One entry of an archive a test writes.
struct ZipEntry {
    QString name;
    QByteArray bytes;
    QByteArray password;        // empty: stored without encryption
    bool uncompressed = false;  // as it is, so the archive is as large as its text
};

// Writes a zip archive with libzip, entries protected with the traditional
// PKWARE encryption where they have a password, as the older versions'
// zip library did; fails the calling test on error.
void writeZip(const QString& path, const QList<ZipEntry>& entries);

}  // namespace brevann::test
