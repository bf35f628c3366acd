// brevann-cli android-export and android-sync on real files.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/FileCipher.h"
#include "support/CliFixture.h"
#include "support/StoredFile.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// Fixture for the Android commands; each test runs under the fixture's home, so the default phone
// copy lies inside that home.
class CliAndroidTest : public test::CliFixture {
protected:
    QString androidFile(const QString& base) const
    {
        // The default copy is the card file's base name with the .qvmdbs suffix in the Brevann
        // Android folder, so "notes" gives ".../Brevann Android/notes.qvmdbs".
        return homePath() + "/Documents/Brevann Files/Brevann Android/" + base + ".qvmdbs";
    }
};

TEST_F(CliAndroidTest, ExportWritesThePhoneCopyToTheAndroidFolderOrTheTargetGiven)
{
    const QString file = path("notes.qvmdb");
    newFile(file);
    add(file, "Anna", "hello phone");
    add(file, "Bert");

    // Anna with a body and Bert without one both count, so the line reads "2 cards exported".
    EXPECT_EQ(ok({"android-export", file}), QStringList({"2 cards exported to " + androidFile("notes")}));
    const CardRow anna = test::StoredFile(androidFile("notes")).cardByTitle("Anna");
    // In the phone copy cardB is dropped, while cardT keeps the text and cardX contains it as
    // well.
    EXPECT_TRUE(anna.cardB.isNull());
    EXPECT_EQ(anna.cardT, "hello phone");
    EXPECT_TRUE(anna.cardX.contains("hello phone"));

    const QString target = path("elsewhere.qvmdbs");
    EXPECT_EQ(ok({"android-export", file, "--to", target}), QStringList({"2 cards exported to " + target}));
    EXPECT_EQ(test::StoredFile(target).cardCount(), 2);

    // A target inside a folder that does not exist fails with code 1, and the message names the
    // path followed by a colon and the reason.
    const test::CliResult bad = cli({"android-export", file, "--to", path("missing/x.qvmdbs")});
    EXPECT_EQ(bad.code, 1) << bad;
    EXPECT_TRUE(bad.err.contains("Could not write " + path("missing/x.qvmdbs") + ": ")) << bad;
}

TEST_F(CliAndroidTest, ADamagedBodyIsNamedOnStderrAndTheCopyIsWrittenAllTheSame)
{
    const QString file = path("notes.qvmdb");
    newFile(file);
    add(file, "Anna", "hello phone");
    add(file, "Bert", "still fine");
    {
        // The block ends this Database and CardFile before the command line runs on the same file.
        Database db;
        db.open(file, {.create = false});
        CardFile cards(db);
        CardRow anna = test::cardByTitle(cards, "Anna");
        // Keeping only the first 30 bytes of Anna's stored body leaves it unreadable, while Bert's
        // body stays whole.
        anna.cardB = anna.cardB.left(30);
        cards.storeCard(anna);
    }
    const QStringList commands = {"android-export", "android-sync"};
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        // Removing the copy first means each command's checks see the copy that command wrote, not
        // one left by the previous round.
        QFile::remove(androidFile("notes"));
        const test::CliResult run = cli({command, file});
        // A damaged body is a warning, not a failure: the exit code stays 0 and the copy is still
        // written.
        EXPECT_EQ(run.code, 0) << run;
        EXPECT_TRUE(
            run.err.contains("The body of these cards could not be read; they were exported without it:\nAnna\n"))
            << run;
        test::StoredFile android(androidFile("notes"));
        EXPECT_TRUE(android.cardByTitle("Anna").cardX.isEmpty());
        EXPECT_TRUE(android.cardByTitle("Bert").cardX.contains("still fine"));
    }
}

TEST_F(CliAndroidTest, AProtectedFileNeedsItsPasswordAndGivesAPlainCopy)
{
    const QString file = path("secret.qvmdb");
    newFile(file);
    add(file, "Code", "1234");
    FileCipher::encryptFile(file, "pw");
    test::writeAll(path("pw.txt"), "pw\n");

    // Without --password-file the encrypted file is refused with code 1 and no copy is written.
    const test::CliResult refused = cli({"android-export", file});
    EXPECT_EQ(refused.code, 1) << refused;
    EXPECT_FALSE(QFileInfo::exists(androidFile("secret")));

    const test::CliResult done = cli({"android-export", file, "--password-file", path("pw.txt")});
    EXPECT_EQ(done.code, 0) << done;
    EXPECT_TRUE(done.err.contains("The file will be decrypted and password will be removed")) << done;
    // The copy is plain and readable, while the card file itself stays encrypted.
    EXPECT_FALSE(FileCipher::isEncrypted(androidFile("secret")));
    EXPECT_EQ(test::StoredFile(androidFile("secret")).cardByTitle("Code").cardT, "1234");
    EXPECT_TRUE(FileCipher::isEncrypted(file));
}

TEST_F(CliAndroidTest, SyncTakesOverANewPhoneCardOnceAndWritesTheCopy)
{
    const QString file = path("notes.qvmdb");
    newFile(file);
    add(file, "Anna");
    // The phone's copy with a card added there, later than the card file.
    ok({"android-export", file});
    const QString android = androidFile("notes");
    {
        // Zoe is stored straight into the phone copy, so only the card file lacks her.
        Database db;
        db.open(android, {.create = false});
        CardFile phone(db);
        CardRow row;
        row.title = "Zoe";
        row.cardT = "from the phone";
        phone.storeCard(row);
    }
    {
        QFile f(android);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The sync is expected to take Zoe over from a copy dated after the card file; here the
        // copy is dated 60 seconds later.
        f.setFileTime(QFileInfo(file).lastModified().addSecs(60), QFileDevice::FileModificationTime);
    }

    const QStringList first = ok({"android-sync", file});
    // The first sync reports one card taken over and then rewrites the copy, which now holds both
    // cards.
    EXPECT_EQ(first, QStringList({"1 cards added from the Android file", "Android file written: " + android}));
    EXPECT_EQ(test::StoredFile(file).cardByTitle("Zoe").cardT, "from the phone");
    EXPECT_EQ(test::StoredFile(android).cardCount(), 2);

    // A second sync takes nothing over: Zoe is already in the card file, so the count stays at 2.
    EXPECT_EQ(ok({"android-sync", file}), QStringList({"Android file written: " + android}));
    EXPECT_EQ(test::StoredFile(file).cardCount(), 2);
}

TEST_F(CliAndroidTest, SyncsOfAnUnchangedPhoneCopyLeaveCardsOfOneTitleAlone)
{
    const QString file = path("notes.qvmdb");
    newFile(file);
    add(file, "Dup", "first of the name");
    add(file, "Dup", "second of the name");
    // A plain export stamps the phone's copy of every card with its own time.
    ok({"android-export", file});
    const QString android = androidFile("notes");
    // Each of three rounds of a newer but unchanged copy must leave exactly the two "Dup" cards,
    // neither merged into one by title nor doubled.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // The phone opened the copy and wrote it back without a change.
        {
            QFile f(android);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QFileInfo(file).lastModified().addSecs(60), QFileDevice::FileModificationTime);
        }
        EXPECT_EQ(ok({"android-sync", file}), QStringList({"Android file written: " + android}));
        EXPECT_EQ(ok({"list", file}), QStringList({"Dup", "Dup"}));
    }
}

}  // namespace
