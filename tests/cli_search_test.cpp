// brevann-cli search: the real executable on a card file built for the test.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/CardFileBuilder.h"
#include "support/CliFixture.h"
#include "support/TestSupport.h"

namespace brevann {
namespace {

using test::NewCard;

using Result = test::CliResult;

class CliSearchTest : public test::CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        // The bodies carry the search words: "red" is in Apple and Plum, "blue" in Sky and Plum,
        // and the last card holds %, _, a backslash and parentheses, which the cases below expect
        // to match only as typed.
        file = test::CardFileBuilder(path("cards.qvmdb"))
                   .cards({{.title = "Apple", .body = "red fruit", .created = "2019.03.01 10:00:00:000"},
                           {.title = "Sky", .body = "blue sky", .created = "2022.07.17 09:00:00:000"},
                           {.title = "Plum", .body = "red and blue", .created = "2023.05.05 12:00:00:000"},
                           {.title = "Odd 50%", .body = "a_c \\path (x+)?", .created = "2023.06.01 12:00:00:000"}})
                   .groups({"Fruit"})
                   .member("Apple", "Fruit")
                   .member("Plum", "Fruit")
                   .write();
    }

    // args with FILE put after the command word.
    Result cli(QStringList args)
    {
        // Index 1 puts the file right after the command word: {"search", "red"} runs as {"search",
        // file, "red"}.
        args.insert(1, file);
        return CliFixture::cli(args);
    }

    QString file;
};

TEST_F(CliSearchTest, PrintsTheCardsFoundInListOrder)
{
    struct Case {
        QStringList args;
        QString out;
    };
    // Plain words match a card holding any of them; --all asks for every word, and a leading minus
    // excludes one. A day-only --created bound takes in Sky, made that day, from either side,
    // while a bound with a time leaves it out. --size bounds put Apple's 9-character body at most
    // 9 and Plum's 12-character body at least 10. --filter narrows by title, case aside ("pl"
    // finds Apple and Plum). "abc" does not match "a_c".
    const QList<Case> cases = {
        {{"search", "red", "blue"}, "Apple\nSky\nPlum\n"},
        {{"search", "red blue", "--all"}, "Plum\n"},
        {{"search", "red -blue", "--all"}, "Apple\n"},
        {{"search", "SKY", "--no-title", "--match-case"}, ""},
        {{"search", "sky", "--no-title", "--whole-words"}, "Sky\n"},
        {{"search", "--created-after", "2022-07-17"}, "Sky\nPlum\nOdd 50%\n"},
        {{"search", "--created-before", "2022-07-17"}, "Apple\nSky\n"},
        {{"search", "--created-after", "2022.07.17 10:00", "--created-before", "2023.05.31"}, "Plum\n"},
        {{"search", "--modified-before", "2000-01-01"}, ""},
        {{"search", "red", "--size-from", "10"}, "Plum\n"},
        {{"search", "--size-to", "9"}, "Apple\nSky\n"},
        {{"search", "blue", "--group", "Fruit"}, "Plum\n"},
        {{"search", "red", "--filter", "pl"}, "Apple\nPlum\n"},
        {{"search", "50%"}, "Odd 50%\n"},
        {{"search", "abc"}, ""},
        {{"search", "\\path", "(x+)?"}, "Odd 50%\n"},
    };
    for (const Case& c : cases) {
        // Names the command line in any failure, since one test runs every case.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = cli(c.args);
        EXPECT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, c.out) << r;
    }
}

TEST_F(CliSearchTest, KeepsOneResultsGroupPerTitle)
{
    // The first two searches name no results group, so both write to the one titled "Search
    // results"; the membership check below shows that only the last of them, blue, is kept there.
    ASSERT_EQ(cli({"search", "red"}).code, 0);
    ASSERT_EQ(cli({"search", "blue"}).code, 0);
    ASSERT_EQ(cli({"search", "sky", "--results-group", "Mine"}).code, 0);
    const Result groups = cli({"groups"});
    // One group per title, however many searches wrote to it.
    EXPECT_EQ(groups.out.count("Search results"), 1) << groups;
    EXPECT_TRUE(groups.out.contains("Mine")) << groups;
    const Result members = cli({"list", "--group", "Search results"});
    EXPECT_EQ(members.out, "Sky\nPlum\n") << members;
}

TEST_F(CliSearchTest, RefusesWrongValuesBeforeTouchingTheFile)
{
    struct Case {
        QStringList args;
        int code;
        QString err;
    };
    // A malformed value exits 2 and names its option; a group the file lacks exits 1 instead.
    const QList<Case> cases = {
        {{"search", "--created-after", "17.07.2022"}, 2, "--created-after takes yyyy-mm-dd"},
        {{"search", "--modified-before", "2022-13-40"}, 2, "--modified-before takes"},
        {{"search", "--size-from", "many"}, 2, "--size-from takes a number"},
        {{"search", "--size-to", "-1"}, 2, "--size-to takes a number"},
        {{"search", "--results-group", " "}, 2, "--results-group needs a group title"},
        {{"search", "red", "--group", "Nowhere"}, 1, "group \"Nowhere\" not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << r;
        EXPECT_TRUE(r.err.contains(c.err)) << r;
    }
    // None of the refused runs left a results group behind.
    EXPECT_FALSE(cli({"groups"}).out.contains("Search results"));
}

}  // namespace
}  // namespace brevann
