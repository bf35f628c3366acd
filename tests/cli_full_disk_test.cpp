// brevann-cli writing onto a file system that fills up under it: every
// export fails with the system's reason, "No space left on device", never
// with "Unknown error", whichever write the full disk cut short.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/CardFileBuilder.h"
#include "support/CliFixture.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

namespace brevann {
namespace {

class CliFullDiskTest : public test::CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        if (!smallDisk.mounted())
            GTEST_SKIP() << "no small file system can be mounted here";
        disk = smallDisk.path();
        // Cards of text that compresses little, so that every format needs
        // more room than the disk has left.
        QList<test::NewCard> cards;
        for (int i = 0; i < 12; ++i) {
            QByteArray text;
            for (int j = 0; j < 2500; ++j)
                text += QByteArray::number(quint64(j) * 2654435761u * quint64(i + 1), 36) + ' ';
            cards.append({.title = "Card " + QString::number(i), .body = QString::fromLatin1(text)});
        }
        file = test::CardFileBuilder(path("cards.qvmdb")).cards(cards).write();
    }

    // The disk emptied, then filled up to a few pages that are not a
    // multiple of any write's size: the write that meets the end is
    // written in part before it fails.
    void fillDisk()
    {
        for (const QString& name : QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            QFile::remove(disk + "/" + name);
        QFile filler(disk + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        ASSERT_EQ(filler.write(QByteArray(1024 * 1024 - 52 * 1024, 'x')), 1024 * 1024 - 52 * 1024);
    }

    test::SmallDisk smallDisk{1024 * 1024};
    QString disk;
    QString file;
};

TEST_F(CliFullDiskTest, EveryExportTellsTheDiskIsFull)
{
    const QString target = disk + "/out";
    const QList<QStringList> commands = {
        {"export", file, target + ".txt"},       {"export", file, target + ".rtf"},
        {"export", file, target + ".html"},      {"export", file, target + ".docx"},
        {"export", file, target + ".pdf"},       {"export-xml", file, target + ".xml"},
        {"export-qvmx", file, target + ".qvmx"}, {"android-export", file, "--to", target + ".qvmdbs"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        fillDisk();
        const test::CliResult run = cli(command);
        EXPECT_EQ(run.code, 1) << run;
        EXPECT_TRUE(run.err.contains("No space left on device")) << run;
        EXPECT_FALSE(run.err.contains("Unknown error")) << run;
        EXPECT_FALSE(run.err.contains("canceled")) << run;
    }
}

}  // namespace
}  // namespace brevann
