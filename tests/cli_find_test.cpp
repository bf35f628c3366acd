// brevann-cli find and replace: the real executable on a real card file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/CardRender.h"
#include "support/CardFileBuilder.h"
#include "support/CliFixture.h"
#include "support/StoredFile.h"

using namespace brevann;

namespace {

using Result = test::CliResult;

// Card c is locked, so replace must skip it. Card d holds text that looks like an option, for the
// "--" case. Bodies contain '%', '_' and backslashes to show that the search takes them literally.
class CliFindTest : public test::CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        file = test::CardFileBuilder(path("cards.qvmdb"))
                   .cards({{.title = "a", .body = "Cat cat\nconcat"},
                           {.title = "b", .body = "50% off_ \\o/"},
                           {.title = "c", .body = "a cat", .locked = true},
                           {.title = "d", .body = "nothing --flag"}})
                   .write();
    }

    // Reads the card back from disk and renders its body as plain text, so each check sees what
    // the command actually stored.
    QString stored(const QString& title) { return renderCardText(test::StoredFile(file).cardByTitle(title).cardB); }

    QString file;
};

TEST_F(CliFindTest, FindPrintsEveryOccurrenceInListOrder)
{
    // Each output line is the title, a tab and the character offset in the body. In "Cat
    // cat\nconcat" the matches start at 0, 4 and 11. --match-case drops 0, and --whole-word drops
    // 11, which sits inside "concat". The locked card c is still searched.
    const struct {
        QStringList args;
        QString out;
    } cases[] = {
        {{"cat"}, "a\t0\na\t4\na\t11\nc\t2\n"},
        {{"cat", "--match-case"}, "a\t4\na\t11\nc\t2\n"},
        {{"cat", "--whole-word"}, "a\t0\na\t4\nc\t2\n"},
        {{"Cat", "--match-case", "--whole-word"}, "a\t0\n"},
        {{"%"}, "b\t2\n"},
        {{"_"}, "b\t7\n"},
        {{"\\o/"}, "b\t9\n"},
        {{"zebra"}, ""},
        // After "--" a word that looks like an option is the text searched.
        {{"--match-case", "--", "--flag"}, "d\t8\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = cli(QStringList{"find", file} + c.args);
        EXPECT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, c.out);
    }
    // Without a search text the command fails with the usage code 2.
    EXPECT_EQ(cli({"find", file}).code, 2);
}

TEST_F(CliFindTest, ReplaceChangesEveryCardButReportsALockedOneOnce)
{
    // The default ignores case, so card a gets three replacements, "Cat" included. Locked c is
    // left unchanged, named once on stderr and makes the exit code 1, so "1 cards" counts only a.
    const Result r = cli({"replace", file, "cat", "dog"});
    EXPECT_EQ(r.out, "3 replacements in 1 cards\n") << r;
    EXPECT_EQ(r.err.count("Card locked"), 1) << r;
    EXPECT_TRUE(r.err.contains("\"c\"")) << r;
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(stored("a"), "dog dog\ncondog");
    EXPECT_EQ(stored("c"), "a cat");
    EXPECT_EQ(stored("d"), "nothing --flag");

    // After the first replace card a holds lowercase "dog", so "DOG" with --match-case finds
    // nothing and the file stays as it was.
    const Result word = cli({"replace", file, "DOG", "cat", "--whole-word", "--match-case"});
    EXPECT_EQ(word.out, "0 replacements in 0 cards\n") << word;
    EXPECT_EQ(stored("a"), "dog dog\ncondog");

    const Result literal = cli({"replace", file, "% off_", "%_"});
    EXPECT_EQ(literal.out, "1 replacements in 1 cards\n") << literal;
    EXPECT_EQ(stored("b"), "50%_ \\o/");

    // A replace without replacement text is a usage error.
    EXPECT_EQ(cli({"replace", file, "cat"}).code, 2);
}

}  // namespace
