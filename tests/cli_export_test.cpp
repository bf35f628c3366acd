// brevann-cli export: the real executable writes the cards the options ask
// for, in the format the target's extension names.

#include <QFile>
#include <gtest/gtest.h>

#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/Database.h"
#include "support/CardFileBuilder.h"
#include "support/CliFixture.h"
#include "support/TestSupport.h"

namespace brevann {
namespace {

using Result = test::CliResult;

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
        return cli(QStringList{"export", file, path(target)} + options);
    }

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
    const Case cases[] = {
        {"all cards, in list order", {}, "3", "Plum\r\nplum text\r\nApple\r\napple text\r\nKiwi\r\nkiwi text\r\n"},
        {"a group, filtered, with fields and separator",
         {"--group", "Fruit", "--filter", "p", "--fields", "phone", "--separator", "=="},
         "1",
         "Plum\r\nPhone Nr: 555 \r\nplum text\r\n==\r\n"},
        {"selected uids in list order", {"--cards", "selected", "--uid", kiwi, "--uid", apple}, "2",
         "Apple\r\napple text\r\nKiwi\r\nkiwi text\r\n"},
        {"current card", {"--cards", "current", "--uid", kiwi}, "1", "Kiwi\r\nkiwi text\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = exportTo("out.txt", c.options);
        ASSERT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, QString(c.count) + " cards exported\n");
        EXPECT_EQ(test::readAll(path("out.txt")), c.text);
    }
    const Result appended = exportTo("out.txt", {"--append", "--cards", "current", "--uid", apple});
    ASSERT_EQ(appended.code, 0) << appended;
    EXPECT_EQ(test::readAll(path("out.txt")), QByteArray("Kiwi\r\nkiwi text\r\nApple\r\napple text\r\n"));
}

TEST_F(CliExportTest, TheDatasetFormatsGoThroughTheSameDispatcher)
{
    for (const char* target : {"out.xml", "out.qvmx"}) {
        SCOPED_TRACE(target);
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
        EXPECT_EQ(r.out, QString());
        EXPECT_FALSE(QFile::exists(path(c.target)));
    }
}

}  // namespace
}  // namespace brevann
