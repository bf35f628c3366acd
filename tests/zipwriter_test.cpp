// The zip writer: entries from memory and from stretches of a file on disk,
// read back with our zip reader.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "services/ZipArchive.h"
#include "services/ZipWriter.h"
#include "support/TestSupport.h"

using namespace brevann;

TEST(ZipWriterTest, EntriesFromBytesAndFileStretchesReadBack)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("store.bin"));
    test::writeAll(store, "0123456789");
    const QString path = dir.filePath(QStringLiteral("out.zip"));

    struct Entry {
        const char* name;
        qint64 start;
        qint64 length;  // -1: bytes instead of a file stretch
        QByteArray expected;
        ZipWriter::Packing packing = ZipWriter::Packing::Deflate;  // for bytes
    };
    const Entry entries[] = {
        {"bytes.xml", 0, -1, QByteArrayLiteral("<a>text</a>")},
        {"fast.xml", 0, -1, QByteArray("<p>fast</p>").repeated(200), ZipWriter::Packing::DeflateFast},
        {"word/media/middle.png", 3, 4, QByteArrayLiteral("3456")},
        // libzip itself reads a length of 0 as "to the end of the file".
        {"word/media/empty.png", 5, 0, QByteArray()},
        {"tail.bin", 8, -2, QByteArrayLiteral("89")},
    };
    ZipWriter zip;
    QString error;
    ASSERT_TRUE(zip.create(path, &error)) << error.toStdString();
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        bool ok = false;
        if (entry.length == -1)
            ok = zip.addBytes(QLatin1String(entry.name), entry.expected, entry.packing, &error);
        else
            ok = zip.addFile(QLatin1String(entry.name), store, entry.start, entry.length == -2 ? -1 : entry.length,
                             ZipWriter::Packing::Store, &error);
        ASSERT_TRUE(ok) << error.toStdString();
    }
    ASSERT_TRUE(zip.commit(&error)) << error.toStdString();

    ZipArchive archive;
    ASSERT_TRUE(archive.open(path, &error)) << error.toStdString();
    ASSERT_EQ(archive.count(), qint64(std::size(entries)));
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        const qint64 index = archive.find(QLatin1String(entry.name));
        ASSERT_GE(index, 0);
        QByteArray bytes;
        ASSERT_EQ(archive.read(index, bytes, &error), ZipArchive::Unpacked::Ok) << error.toStdString();
        EXPECT_EQ(bytes, entry.expected);
    }
}

TEST(ZipWriterTest, FailuresNameTheArchive)
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("missing/out.zip"));
    ZipWriter zip;
    QString error;
    ASSERT_TRUE(zip.create(missingFolder, &error)) << "libzip opens lazily: " << error.toStdString();
    ASSERT_TRUE(zip.addBytes(QStringLiteral("a.txt"), "a", ZipWriter::Packing::Deflate, &error));
    EXPECT_FALSE(zip.commit(&error));
    EXPECT_TRUE(error.startsWith(missingFolder + QStringLiteral(": "))) << error.toStdString();

    const QString path = dir.filePath(QStringLiteral("out.zip"));
    ASSERT_TRUE(zip.create(path, &error));
    // A file that is not there fails when it is added or, at the latest, when
    // the archive is written.
    if (zip.addFile(QStringLiteral("gone.bin"), dir.filePath(QStringLiteral("no such file")), 0, -1,
                    ZipWriter::Packing::Store, &error)) {
        EXPECT_FALSE(zip.commit(&error));
    }
    EXPECT_TRUE(error.startsWith(path + QStringLiteral(": "))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}
