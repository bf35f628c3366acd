// The zip writer: entries from memory, from stretches of a file on disk and
// packed while they were written, read back with our zip reader.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "services/DeflateFile.h"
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

// A part packed while it is written goes into the archive as it is and
// reads back whole, across the compressor's chunks and with a CRC a reader
// checks.
TEST(ZipWriterTest, APartPackedAsItIsWrittenReadsBack)
{
    QTemporaryDir dir;
    QByteArray expected;
    for (int i = 0; expected.size() < 3 * 1024 * 1024; ++i)
        expected += "<w:p><w:t>line " + QByteArray::number(i * 7919 % 100003) + "</w:t></w:p>";
    DeflateFile packed(dir.filePath(QStringLiteral("part.deflated")), 1);
    ASSERT_TRUE(packed.open(QIODevice::WriteOnly)) << packed.errorString().toStdString();
    // In pieces of every size, as an XML writer writes.
    for (qsizetype at = 0, step = 1; at < expected.size(); at += step, step = step * 3 % 70001 + 1)
        ASSERT_EQ(packed.write(expected.mid(at, step)), qMin(step, expected.size() - at));
    ASSERT_TRUE(packed.finish()) << packed.errorString().toStdString();
    EXPECT_EQ(packed.dataSize(), quint64(expected.size()));
    EXPECT_LT(QFileInfo(packed.fileName()).size(), expected.size() / 4);

    const QString path = dir.filePath(QStringLiteral("out.zip"));
    ZipWriter zip;
    QString error;
    ASSERT_TRUE(zip.create(path, &error)) << error.toStdString();
    ASSERT_TRUE(zip.addBytes(QStringLiteral("first.xml"), "<a/>", ZipWriter::Packing::Deflate, &error));
    ASSERT_TRUE(zip.addDeflated(QStringLiteral("word/document.xml"), packed.fileName(), packed.dataSize(), packed.crc(),
                                &error))
        << error.toStdString();
    ASSERT_TRUE(zip.commit(&error)) << error.toStdString();

    ZipArchive archive;
    ASSERT_TRUE(archive.open(path, &error)) << error.toStdString();
    QByteArray bytes;
    ASSERT_EQ(archive.read(archive.find(QStringLiteral("word/document.xml")), bytes, &error), ZipArchive::Unpacked::Ok)
        << error.toStdString();
    EXPECT_TRUE(bytes == expected);

    // A wrong CRC is caught by the reader: the archive really carries it.
    const QString wrong = dir.filePath(QStringLiteral("wrong.zip"));
    ASSERT_TRUE(zip.create(wrong, &error));
    ASSERT_TRUE(zip.addDeflated(QStringLiteral("word/document.xml"), packed.fileName(), packed.dataSize(),
                                packed.crc() ^ 1, &error));
    ASSERT_TRUE(zip.commit(&error)) << error.toStdString();
    ZipArchive damaged;
    ASSERT_TRUE(damaged.open(wrong, &error)) << error.toStdString();
    EXPECT_NE(damaged.read(0, bytes, &error), ZipArchive::Unpacked::Ok);
}

TEST(DeflateFileTest, AFileThatCannotBeMadeIsAnError)
{
    QTemporaryDir dir;
    DeflateFile packed(dir.filePath(QStringLiteral("missing/part.deflated")), 1);
    EXPECT_FALSE(packed.open(QIODevice::WriteOnly));
    EXPECT_FALSE(packed.errorString().isEmpty());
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
