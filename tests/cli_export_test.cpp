// brevann-cli export: the real executable writes the cards the options ask
// for, in the format the target's extension names.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/Database.h"
#include "support/CardFileBuilder.h"
#include "support/CliFixture.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

namespace brevann {
namespace {

using Result = test::CliResult;

// Each test starts from a new card file of three cards, Plum, Apple and Kiwi, in that order. Only
// Plum has a phone field, and the group Fruit holds Plum and Kiwi, so group, filter and field
// options each narrow the output in a way the cases can see.
class CliExportTest : public test::CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        file = test::CardFileBuilder(path("cards.qvmdb"))
                   .cards({{.title = "Plum", .body = "plum text", .phone = "555"},
                           {.title = "Apple", .body = "apple text"},
                           {.title = "Kiwi", .body = "kiwi text"}})
                   .groups({"Fruit"})
                   .member("Plum", "Fruit")
                   .member("Kiwi", "Fruit")
                   .write();
    }

    Result exportTo(const QString& target, const QStringList& options = {})
    {
        // The words are "export FILE TARGET" followed by the options. The target is resolved
        // inside the fixture's folder, so a case names only a file name such as "out.txt".
        return cli(QStringList{"export", file, path(target)} + options);
    }

    // Uids are only known once the file is written, so the cases look them up by title in a
    // separate Database rather than writing them out as constants.
    QString uidOf(const QString& title)
    {
        Database db;
        db.open(file);
        CardFile cards(db);
        return test::cardByTitle(cards, title).uid;
    }

    QString file;
};

TEST_F(CliExportTest, WritesTheAskedCardsAsPlainText)
{
    struct Case {
        const char* name;
        QStringList options;
        const char* count;
        QByteArray text;
    };
    const QString kiwi = uidOf("Kiwi");
    const QString apple = uidOf("Apple");
    // Without --append each run replaces out.txt, so every expectation is the whole file, with
    // CRLF line ends. In the second case Fruit gives Plum and Kiwi; filter "p" keeps only Plum;
    // its phone line, with a trailing space, comes before the body, and "==" follows the card. The
    // third case passes Kiwi's uid before Apple's, yet Apple is written first, so the list order
    // wins over the order of the --uid options.
    const Case cases[] = {
        {"all cards, in list order", {}, "3", "Plum\r\nplum text\r\nApple\r\napple text\r\nKiwi\r\nkiwi text\r\n"},
        {"a group, filtered, with fields and separator",
         {"--group", "Fruit", "--filter", "p", "--fields", "phone", "--separator", "=="},
         "1",
         "Plum\r\nPhone Nr: 555 \r\nplum text\r\n==\r\n"},
        {"selected uids in list order",
         {"--cards", "selected", "--uid", kiwi, "--uid", apple},
         "2",
         "Apple\r\napple text\r\nKiwi\r\nkiwi text\r\n"},
        {"current card", {"--cards", "current", "--uid", kiwi}, "1", "Kiwi\r\nkiwi text\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = exportTo("out.txt", c.options);
        ASSERT_EQ(r.code, 0) << r;
        // The count is kept as a string so it can be put straight into the expected stdout line,
        // for example "3 cards exported\n".
        EXPECT_EQ(r.out, QString(c.count) + " cards exported\n");
        EXPECT_EQ(test::readAll(path("out.txt")), c.text);
    }
    // After the loop out.txt holds only Kiwi, from the last case. Appending Apple must keep that
    // text and add Apple after it.
    const Result appended = exportTo("out.txt", {"--append", "--cards", "current", "--uid", apple});
    ASSERT_EQ(appended.code, 0) << appended;
    EXPECT_EQ(test::readAll(path("out.txt")), QByteArray("Kiwi\r\nkiwi text\r\nApple\r\napple text\r\n"));
}

TEST_F(CliExportTest, TheDatasetFormatsGoThroughTheSameDispatcher)
{
    for (const char* target : {"out.xml", "out.qvmx"}) {
        SCOPED_TRACE(target);
        // The XML and version 4 formats are also chosen by extension under the same export
        // command, so --group Fruit still counts 2 cards. Only the file's existence is checked
        // here.
        const Result r = exportTo(target, {"--group", "Fruit"});
        ASSERT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, "2 cards exported\n");
        EXPECT_TRUE(QFile::exists(path(target)));
    }
}

TEST_F(CliExportTest, WrongTargetsAndOptionsAreRefusedAndWriteNothing)
{
    struct Case {
        const char* name;
        const char* target;
        QStringList options;
        int code;
        const char* message;
    };
    // Extensions are matched case by case, so "out.TXT" is refused like ".odt" or a missing
    // extension. Option errors exit with 2 and runtime failures with 1. In the last case
    // cards.qvmdb is a regular file, so no path below it can be created.
    const Case cases[] = {
        {"capital extension", "out.TXT", {}, 1, "this format not supported yet"},
        {"a format without a writer", "out.odt", {}, 1, "this format not supported yet"},
        {"no extension", "out", {}, 1, "this format not supported yet"},
        {"unknown --cards", "out.txt", {"--cards", "some"}, 2, "--cards takes current, selected or all"},
        {"selected without uid", "out.txt", {"--cards", "selected"}, 2, "--cards selected needs --uid"},
        {"unknown field", "out.txt", {"--fields", "created,colour"}, 2, "not \"colour\""},
        {"unknown uid", "out.txt", {"--uid", "nope"}, 1, "card nope not found."},
        {"a folder that is a file", "cards.qvmdb/out.txt", {}, 1, "Could not write "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = exportTo(c.target, c.options);
        EXPECT_EQ(r.code, c.code) << r;
        EXPECT_TRUE(r.err.contains(c.message)) << r;
        // A refused run prints nothing to stdout and leaves no target file behind, not even an
        // empty one.
        EXPECT_EQ(r.out, QString());
        EXPECT_FALSE(QFile::exists(path(c.target)));
    }
}

// An append that meets a full disk writes nothing: the old text file stays
// byte for byte as it was, without half a card at its end.
TEST_F(CliExportTest, AnAppendOnAFullDiskLeavesTheTargetAsItWas)
{
    // The disk is 512 KiB. Forty bodies of 10000 characters are about 400 KB, which together with
    // the 200 KiB old file cannot fit, while the same cards after a 10-byte file can.
    test::SmallDisk disk(512 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    test::CardFileBuilder builder(path("big.qvmdb"));
    QList<test::NewCard> cards;
    for (int i = 0; i < 40; ++i)
        cards.push_back({.title = QString("Card %1").arg(i), .body = QString(10000, QChar('a' + i % 26))});
    const QString big = builder.cards(cards).write();
    const QString target = disk.path("old.txt");
    test::writeAll(target, QByteArray(200 * 1024, 'x'));

    const Result r = cli({"export", big, target, "--append"});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.contains("No space left on device")) << r;
    EXPECT_EQ(test::readAll(target), QByteArray(200 * 1024, 'x'));
    // Only old.txt is left on the disk, hidden files included: the failed append leaves no partial
    // or temporary file beside the target.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"old.txt"}));

    // With room enough the same append is whole.
    test::writeAll(target, QByteArray(10, 'x'));
    const Result fits = cli({"export", big, target, "--append"});
    ASSERT_EQ(fits.code, 0) << fits;
    const QByteArray after = test::readAll(target);
    EXPECT_TRUE(after.startsWith(QByteArray(10, 'x')));
    EXPECT_TRUE(after.contains(QByteArray(10000, 'z')));
}

// No export may write over the card file it reads, nor over the copies kept
// of it, whatever path names them: it is refused before anything is written.
TEST_F(CliExportTest, NoExportWritesOverTheOpenFileOrItsCopies)
{
    // A first change makes the backup of this open.
    add(file, "Pear");
    // The backup exists only after the first change to the open file, which is why "Pear" is added
    // before this check.
    const QString backup = backupFolder() + "cards.qvmdb.backup";
    ASSERT_TRUE(QFile::exists(backup));
    ASSERT_TRUE(QFile::link(file, path("link.txt")));
    // A hard link shares the file itself but has a different path, so comparing names alone would
    // not catch it. The POSIX link() call makes one.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(path("hard.html")).constData()), 0);
    ASSERT_TRUE(QFile::link(backup, path("backup.xml")));
    // A symbolic link with the phone copy's extension, so the check must also hold when the export
    // format is chosen through a link's name.
    ASSERT_TRUE(QFile::link(file, path("phone.qvmdbs")));

    struct Case {
        const char* name;
        QStringList args;
        QString target;
    };
    const QList<Case> cases{
        {"the dataset onto the file", {"export-xml", file, file}, file},
        {"version 4 onto the file", {"export-qvmx", file, file}, file},
        {"the phone's copy onto the file", {"android-export", file, "--to", file}, file},
        {"plain text through a symbolic link", {"export", file, path("link.txt")}, path("link.txt")},
        {"appended text through a symbolic link", {"export", file, path("link.txt"), "--append"}, path("link.txt")},
        {"a web page through a hard link", {"export", file, path("hard.html")}, path("hard.html")},
        {"the backup through a link", {"export-xml", file, path("backup.xml")}, path("backup.xml")},
        {"the phone's copy through the export", {"export", file, path("phone.qvmdbs")}, path("phone.qvmdbs")},
    };
    // Each run may write the file's own settings as it leaves: the cards
    // are what must stay.
    const auto titles = [](const QString& path) {
        // The file is opened with create off and read-only, so reading the titles never creates or
        // changes the file being checked.
        Database db;
        db.open(path, {.create = false, .readOnly = true});
        return test::titlesInStorageOrder(db);
    };
    const QStringList cards = titles(file);
    const QStringList copy = titles(backup);
    // The folder listing taken before the runs must still match after each refused run: no file
    // may appear or disappear.
    const QStringList before = QDir(files.path()).entryList(QDir::Files | QDir::Hidden);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = cli(c.args);
        EXPECT_EQ(r.code, 1) << r;
        // The message names the target exactly as it was given on the command line, the link's own
        // path, not the file it leads to.
        EXPECT_TRUE(r.err.contains(c.target + " is the open card file; choose another name.")) << r;
        EXPECT_EQ(titles(file), cards);
        EXPECT_EQ(titles(backup), copy);
        EXPECT_EQ(QDir(files.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
}

}  // namespace
}  // namespace brevann
