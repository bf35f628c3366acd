// brevann-cli end to end: the real executable, run with a fresh home per test.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <locale.h>
#include <optional>

#include "app/cli/CliCommands.h"
#include "document/CardDocument.h"
#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/Database.h"
#include "store/StoredText.h"
#include "support/CliFixture.h"
#include "support/StoredFile.h"
#include "support/Terminal.h"
#include "support/TestSupport.h"
#include "support/ZipFiles.h"

using namespace brevann;
using test::Terminal;
using test::waitForErr;

namespace {

using Result = test::CliResult;
using test::outputLines;

// The no-break space the store puts after a title or phone number made only of digits, as "2023",
// "42" and "007" show below; printed output leaves it out.
const QChar kNbsp(0x00A0);

// Converts to std::string for gtest traces and failure messages.
std::string str(const QString& text)
{
    return text.toStdString();
}

// groups() gives a file's `groups` output as lines, which the tests compare with lists in the
// file's group order.
class CliTest : public test::CliFixture {
protected:
    // The file's groups as `groups` prints them: title, tab, member count.
    QStringList groups(const QString& file) { return ok({"groups", file}); }
};

// ---- new and add -------------------------------------------------------------

TEST_F(CliTest, NewRefusesToReplaceAFileUnlessToldYes)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    ASSERT_TRUE(QFileInfo(f).isFile());
    add(f, "Kept");
    // A byte snapshot, so the refusal is shown to leave the file itself untouched, not just its
    // cards.
    const QByteArray before = test::readAll(f);

    // Without --yes an existing file is refused with exit 1, and its bytes stay as they were.
    Result r = cli({"new", f});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.contains("file \"" + f + "\" exists.")) << r;
    EXPECT_EQ(test::readAll(f), before);

    // With --yes the file is replaced by an empty card file: no cards, and list prints nothing.
    r = cli({"new", f, "--yes"});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_EQ(test::StoredFile(f).cardCount(), 0);
    EXPECT_EQ(cli({"list", f}).out, "");
}

TEST_F(CliTest, AddPrintsTheUidAndRefusesEmptyTitles)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    // add prints the new card's uid, here checked as braces around upper-case hex in 8-4-4-4-12
    // groups.
    const QString uid = add(f, "First card");
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$").match(uid).hasMatch())
        << str(uid);
    const CardRow row = test::StoredFile(f).cardByUid(uid);
    EXPECT_EQ(row.title, "First card");
    EXPECT_TRUE(row.cardB.isNull());  // no body until something is written

    // Titles of only spaces, tabs or line ends count as empty; each is refused with exit 1 and no
    // uid printed.
    for (const QString& title : QStringList{"", "   ", "\t \n"}) {
        const Result r = cli({"add", f, title});
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_EQ(r.err, "Card with empty title not added.\n") << r;
        EXPECT_EQ(r.out, "") << r;
    }
    // Only the first card was stored.
    EXPECT_EQ(test::StoredFile(f).cardCount(), 1);
}

// ---- list --------------------------------------------------------------------

TEST_F(CliTest, ListFiltersAndSortsAsTheCardList)
{
    const QString f = path("fruit.qvmdb");
    newFile(f);
    // Added in this order, so this is also the order of creation.
    const QStringList added{"Apple", "Banana", "ANNA", "plan", "O'Brien", "123", "2023", "apple"};
    // Each add makes one card, so creation order is the order of this list.
    for (const QString& title : added)
        add(f, title);

    struct Case {
        QStringList options;
        QStringList expected;
        bool ordered;
    };
    // The filter is a substring match with case aside ("an" and "AN" agree). _ stands for one
    // character ("1_3" finds 123) and % for any run ("2%3" finds 123 and 2023), while a quote is
    // only a quote. --from-start keeps titles that begin with the filter. Title sort puts digits
    // first, then letters with case aside; creation sort follows the list above.
    const Case cases[] = {
        // Titles as shown: "2023" is stored with a trailing U+00A0.
        {{}, added, false},
        {{"--filter", "an"}, {"Banana", "ANNA", "plan"}, false},
        {{"--filter", "AN"}, {"Banana", "ANNA", "plan"}, false},
        {{"--filter", "an", "--from-start"}, {"ANNA"}, false},
        {{"--filter", "o'b"}, {"O'Brien"}, false},
        {{"--filter", "'"}, {"O'Brien"}, false},
        {{"--filter", "1_3"}, {"123"}, false},
        {{"--filter", "2%3"}, {"123", "2023"}, false},
        {{"--filter", "2023"}, {"2023"}, false},
        {{"--filter", "zzz"}, {}, false},
        // Lower case sorts before upper case among titles equal but for case.
        {{"--sort", "Title"}, {"123", "2023", "ANNA", "apple", "Apple", "Banana", "O'Brien", "plan"}, true},
        {{"--sort", "Title", "--descending"},
         {"plan", "O'Brien", "Banana", "Apple", "apple", "ANNA", "2023", "123"},
         true},
        {{"--sort", "Created"}, added, true},
        {{"--sort", "Created", "--descending"},
         {"apple", "2023", "123", "O'Brien", "plan", "ANNA", "Banana", "Apple"},
         true},
        {{"--sort", "Title", "--filter", "a", "--from-start"}, {"ANNA", "apple", "Apple"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("list " + str(c.options.join(' ')));
        const Result r = cli(QStringList{"list", f} + c.options);
        ASSERT_EQ(r.code, 0) << r;
        // No line shows the stored U+00A0 of "2023".
        EXPECT_FALSE(r.out.contains(kNbsp)) << r;
        QStringList got = outputLines(r.out);
        QStringList expected = c.expected;
        // Filter results come in no asserted order, so both sides are sorted before comparing.
        if (!c.ordered) {
            got.sort();
            expected.sort();
        }
        EXPECT_EQ(got, expected) << r;
    }
}

TEST_F(CliTest, ListTsvGivesTheStoredColumns)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    // A digits-only title, stored with U+00A0, given a body so its size column is above zero.
    const QString year = add(f, "2023", "a year");
    // A title holding a tab and a backslash, to check the escaping.
    const QString odd = add(f, "Tab\there \\ back");

    // Sorted by creation, so the year card is the first row.
    const Result r = cli({"list", f, "--tsv", "--sort", "Created"});
    ASSERT_EQ(r.code, 0) << r;
    const QStringList rows = outputLines(r.out);
    ASSERT_EQ(rows.size(), 2) << r;

    const QStringList first = rows[0].split('\t');
    // Eight tab-separated columns per row: uid, stored title, created, modified, then four
    // numbers; other tests read the lock flag from column 5 and the colour from column 7.
    ASSERT_EQ(first.size(), 8) << str(rows[0]);
    const CardRow stored = test::StoredFile(f).cardByUid(year);
    EXPECT_EQ(first[0], year);
    EXPECT_EQ(first[1], QString("2023") + kNbsp);  // the title as stored
    EXPECT_EQ(first[2], stored.created);
    EXPECT_EQ(first[3], stored.modified);
    // The creation time in its stored form: year.month.day, then
    // hours:minutes:seconds:milliseconds.
    EXPECT_TRUE(QRegularExpression("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}$").match(first[2]).hasMatch())
        << str(first[2]);
    // A fresh card shows -1 in column 4, 0 as its lock flag and -1 as its colour.
    EXPECT_EQ(first[4], "-1");
    EXPECT_EQ(first[5], "0");
    // Column 6 is the stored c_size, which the body makes positive.
    EXPECT_EQ(first[6], QString::number(stored.c_size));
    EXPECT_GT(stored.c_size, 0);
    EXPECT_EQ(first[7], "-1");

    // A tab or backslash inside a value is escaped, so the columns stay put.
    const QStringList second = rows[1].split('\t');
    ASSERT_EQ(second.size(), 8) << str(rows[1]);
    EXPECT_EQ(second[0], odd);
    // The tab becomes backslash-t and the backslash is doubled, so splitting on real tabs still
    // gives eight columns.
    EXPECT_EQ(second[1], "Tab\\there \\\\ back");
}

// ---- show --------------------------------------------------------------------

TEST_F(CliTest, ShowPrintsThePlainTextByTitleOrUid)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    // The body has an empty line, which show must keep.
    const QString uid = add(f, "Recipe", "Flour\nSugar\n\nBake at 180");
    add(f, "123", "numbers");
    add(f, "Empty");

    Result r = cli({"show", f, "--title", "Recipe"});
    EXPECT_EQ(r.code, 0) << r;
    // One output line per body line, the empty one included.
    EXPECT_EQ(outputLines(r.out), (QStringList{"Flour", "Sugar", "", "Bake at 180"})) << r;
    // Found by uid, the same card prints the same text.
    EXPECT_EQ(cli({"show", f, "--uid", uid}).out, r.out);

    // A number title is found as typed, without its stored U+00A0.
    r = cli({"show", f, "--title", "123"});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_EQ(r.out, "numbers\n");

    // A card added without a body prints nothing at all, not even a line end.
    r = cli({"show", f, "--title", "Empty"});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_EQ(r.out, "");

    // A missing title is quoted in the error, while a uid is printed bare in its braces.
    r = cli({"show", f, "--title", "Missing"});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.contains("card \"Missing\" not found.")) << r;
    r = cli({"show", f, "--uid", "{00000000-0000-0000-0000-000000000000}"});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.contains("card {00000000-0000-0000-0000-000000000000} not found.")) << r;
}

TEST_F(CliTest, ShowOfADamagedCardTellsWhyAndExitsOne)
{
    // Each case damages the stored body of one card in its own way and gives the reason show must
    // print.
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
        QString why;
    };
    // Keeping only 30 bytes cuts the encoded body short; swapping one letter of "Flour" changes
    // the stored text, which the checksum catches.
    const Case cases[] = {
        {"cut short", [](QByteArray b) { return b.left(30); }, "The card body is incomplete: it ends too early."},
        {"a flipped bit in its text", [](QByteArray b) { return b.replace("Flour", "Flous"); },
         "The card body is damaged: its checksum does not match."},
        // The text reads, but the card the window would show does not (a
        // body of plain lines keeps no formatting apart from its text).
        {"a flipped bit in its formatting",
         [](QByteArray) {
             // A body whose HTML carries bold markup, so it differs from what plain text alone
             // would give.
             CardDocument formatted = CardDocument::fromPlainText("Flour");
             formatted.html.replace("Flour", "<b>Flour</b>");
             // Spoils the closing body tag in the encoded bytes while the text stays readable; the
             // checksum still fails.
             return formatted.encode().replace("</body>", "</bodx>");
         },
         "The card body is damaged: its checksum does not match."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new file, since the one before left a damaged card behind.
        const QString f = path("cards.qvmdb");
        QFile::remove(f);
        newFile(f);
        add(f, "Recipe", "Flour");
        {
            // Writes the damaged body straight through the store, past the program's own checks;
            // the scope ends db and cards before the command runs.
            Database db;
            // create false: the file made above must be opened, not a new one made.
            db.open(f, {.create = false});
            CardFile cards(db);
            CardRow row = test::cardByTitle(cards, "Recipe");
            const QByteArray damaged = c.damage(row.cardB);
            // Damage that changed nothing would let a case pass without testing anything.
            ASSERT_NE(damaged, row.cardB);
            row.cardB = damaged;
            cards.storeCard(row);
        }
        const Result r = cli({"show", f, "--title", "Recipe"});
        EXPECT_EQ(r.code, 1) << r;
        // stderr is exactly the card's quoted title, a colon and the reason; stdout stays empty.
        EXPECT_EQ(r.err, "card \"Recipe\": " + c.why + "\n") << r;
        EXPECT_EQ(r.out, "") << r;
    }
}

// ---- set ---------------------------------------------------------------------

TEST_F(CliTest, SetKeepsPhoneAsTypedAndRewritesLocation)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    const QString uid = add(f, "Contact");

    // A phone of "007" and a location given as two numbers with a comma and a space.
    Result r = cli({"set", f, "--title", "Contact", "--phone", "007", "--location", "54.687, 25.279"});
    ASSERT_EQ(r.code, 0) << r;
    CardRow row = test::StoredFile(f).cardByUid(uid);
    // A phone made only of digits is stored with U+00A0 after it; shownText gives back "007" as
    // typed.
    EXPECT_EQ(row.phoneNr, QString("007") + kNbsp);
    EXPECT_EQ(shownText(row.phoneNr), "007");
    // The location is stored rewritten as lat/lng: (lat, lng).
    EXPECT_EQ(row.location, "lat/lng: (54.687, 25.279)");
    EXPECT_EQ(row.title, "Contact");

    // Setting it again does not wrap the rewritten location twice.
    r = cli({"set", f, "--uid", uid, "--new-title", "42"});
    ASSERT_EQ(r.code, 0) << r;
    row = test::StoredFile(f).cardByUid(uid);
    EXPECT_EQ(row.location, "lat/lng: (54.687, 25.279)");
    EXPECT_EQ(row.phoneNr, QString("007") + kNbsp);
    // The new title "42" is digits only, so it too gets U+00A0, which list leaves out; the
    // location was not wrapped a second time.
    EXPECT_EQ(row.title, QString("42") + kNbsp);
    EXPECT_EQ(cli({"list", f}).out, "42\n");
}

TEST_F(CliTest, SetColorAndRemoveIt)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    const QString uid = add(f, "Red");
    // Reads the colour column (index 7) of the first TSV row; value() yields an empty string
    // rather than failing when the row or column is missing.
    auto tsvColor = [&] {
        const QStringList fields = outputLines(cli({"list", f, "--tsv"}).out).value(0).split('\t');
        return fields.value(7);
    };

    Result r = cli({"set", f, "--title", "Red", "--color", "255"});
    ASSERT_EQ(r.code, 0) << r;
    // The stored c_color and the TSV column both show the number given.
    EXPECT_EQ(test::StoredFile(f).cardByUid(uid).c_color, 255);
    EXPECT_EQ(tsvColor(), "255");

    // --no-color clears settings to null, not merely to an empty string, and puts c_color and the
    // TSV column back to -1.
    r = cli({"set", f, "--title", "Red", "--no-color"});
    ASSERT_EQ(r.code, 0) << r;
    const CardRow row = test::StoredFile(f).cardByUid(uid);
    EXPECT_TRUE(row.settings.isNull()) << str(row.settings);
    EXPECT_EQ(row.c_color, -1);
    EXPECT_EQ(tsvColor(), "-1");
}

TEST_F(CliTest, LockedCardRefusesChangesUntilUnlocked)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    const QString uid = add(f, "Secret");

    // --lock sets the flag that TSV shows in column 5.
    Result r = cli({"set", f, "--title", "Secret", "--lock"});
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_EQ(outputLines(cli({"list", f, "--tsv"}).out).value(0).split('\t').value(5), "1");

    // While the card is locked, a phone change is refused with exit 1 and "Card locked", and the
    // row keeps no phone.
    r = cli({"set", f, "--title", "Secret", "--phone", "555-1234"});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.contains("Card locked")) << r;
    CardRow row = test::StoredFile(f).cardByUid(uid);
    EXPECT_EQ(row.phoneNr, QString());
    EXPECT_TRUE(row.isLocked());

    // --unlock in the same run is applied before the phone change, so the change goes through and
    // the card ends unlocked.
    r = cli({"set", f, "--title", "Secret", "--unlock", "--phone", "555-1234"});
    EXPECT_EQ(r.code, 0) << r;
    row = test::StoredFile(f).cardByUid(uid);
    EXPECT_EQ(row.phoneNr, "555-1234");
    EXPECT_FALSE(row.isLocked());
}

// ---- card commands -----------------------------------------------------------

TEST_F(CliTest, NewCardJoinsTheNamedGroup)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    // Two groups; "2023" is a digits-only title, which new-card must find as typed.
    ok({"group", "add", f, "Work"});
    ok({"group", "add", f, "2023"});

    // new-card prints only the uid, and the card has no body yet.
    const QStringList printed = ok({"new-card", f, "Meeting", "--group", "Work"});
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(test::StoredFile(f).cardByUid(printed[0]).title, "Meeting");
    EXPECT_TRUE(test::StoredFile(f).cardByUid(printed[0]).cardB.isNull());
    // A number title is found as typed.
    ok({"new-card", f, "Year end", "--group", "2023"});
    // A card made without --group joins no group.
    ok({"new-card", f, "Loose"});
    // Member counts, in the order the groups were added; Loose is in neither.
    EXPECT_EQ(groups(f), QStringList({"Work\t1", "2023\t1"}));
    EXPECT_EQ(ok({"list", f, "--group", "Work"}), QStringList({"Meeting"}));

    // Group titles are matched with their case: "work" is not "Work", and nothing is printed or
    // added.
    Result r = cli({"new-card", f, "Lost", "--group", "work"});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_EQ(r.err, "group \"work\" not found.\n") << r;
    EXPECT_EQ(r.out, "") << r;
    // A blank title is refused even with a valid group.
    r = cli({"new-card", f, " \t", "--group", "Work"});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_EQ(r.err, "Card with empty title not added.\n") << r;
    // Meeting, Year end and Loose only.
    EXPECT_EQ(test::StoredFile(f).cardCount(), 3);
}

TEST_F(CliTest, DuplicateCopiesTheCardUnderANewTitle)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    const QString source = add(f, "Source", "body text");
    // Gives the source every field the copy must carry over, and locks it.
    ASSERT_EQ(cli({"set", f, "--uid", source, "--phone", "12 34", "--color", "255", "--icon", "4", "--lock"}).code, 0);

    // duplicate prints the copy's uid; the new title is the last argument.
    const QStringList printed = ok({"duplicate", f, "--uid", source, "Copy"});
    ASSERT_EQ(printed.size(), 1);
    const CardRow copy = test::StoredFile(f).cardByUid(printed[0]);
    const CardRow original = test::StoredFile(f).cardByUid(source);
    // The copy is a new card with the source's lock, colour, icon, phone and body bytes.
    EXPECT_NE(copy.uid, original.uid);
    EXPECT_EQ(copy.title, "Copy");
    EXPECT_TRUE(copy.isLocked());
    EXPECT_EQ(copy.c_color, 255);
    EXPECT_EQ(copy.icon(), 4);
    // "12 34" has a space, so it is stored as typed, without U+00A0.
    EXPECT_EQ(copy.phoneNr, "12 34");
    EXPECT_EQ(copy.cardB, original.cardB);
    // The copied body reads as text through show.
    EXPECT_EQ(cli({"show", f, "--title", "Copy"}).out, "body text\n");

    // A blank new title and a missing source both fail with exit 1, and neither adds a card.
    Result r = cli({"duplicate", f, "--title", "Source", "  "});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_EQ(r.err, "Card with empty title not added.\n") << r;
    r = cli({"duplicate", f, "--title", "Missing", "Copy 2"});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_EQ(r.err, "card \"Missing\" not found.\n") << r;
    EXPECT_EQ(test::StoredFile(f).cardCount(), 2);
}

TEST_F(CliTest, DeleteSeveralCardsLeavesTheLockedOnes)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    // "42" is digits only; delete must find it as typed.
    for (const QString& title : QStringList{"a", "b", "c", "d", "42"})
        add(f, title);
    const QString c2 = add(f, "c2");
    // c, named by title, and c2, named by uid, are locked.
    ok({"lock", f, "--title", "c", "--uid", c2});
    ok({"group", "add", f, "G"});
    // G holds b and c, so deleting b must also drop it from G.
    ok({"group", "assign", f, "G", "--title", "b", "--title", "c"});

    // The locked cards among those named are kept and the rest go; the run still exits 0, with one
    // line about the locked ones.
    const Result r = cli({"delete", f, "--title", "b", "--title", "c", "--uid", c2, "--title", "42"});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_EQ(r.err, "locked cards will not be deleted\n") << r;
    // b and 42 are gone; c and c2 stay, locked.
    EXPECT_EQ(ok({"list", f}), QStringList({"a", "c", "d", "c2"}));
    // G is left with c alone.
    EXPECT_EQ(groups(f), QStringList({"G\t1"}));
}

TEST_F(CliTest, LockAndUnlockTheNamedCards)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    const QString a = add(f, "a");
    const QString b = add(f, "b");
    const QString c = add(f, "c");
    // The lock flags of a, b and c in that order, as a string such as "101".
    auto locked = [&] {
        QString flags;
        for (const QString& uid : {a, b, c})
            flags += test::StoredFile(f).cardByUid(uid).isLocked() ? '1' : '0';
        return flags;
    };
    // Titles and uids can be mixed in one run.
    ok({"lock", f, "--title", "a", "--uid", c});
    EXPECT_EQ(locked(), "101");
    // Unlocking b, which was not locked, leaves it unlocked.
    ok({"unlock", f, "--uid", c, "--title", "b"});
    EXPECT_EQ(locked(), "100");
    // The lock keeps other commands off the card.
    const Result r = cli({"set", f, "--uid", a, "--phone", "1"});
    EXPECT_EQ(r.code, 1) << r;
}

TEST_F(CliTest, CopyWritesTheNamedCardsToTheTransferFile)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    const QString a = add(f, "a", "alpha");
    add(f, "b");
    const QString c = add(f, "c");

    // c is named first, then a.
    const Result r = cli({"copy", f, "--uid", c, "--title", "a"});
    ASSERT_EQ(r.code, 0) << r;
    // stdout is the path of the transfer file, and the card file keeps its three cards.
    EXPECT_EQ(r.out, transferFile() + "\n");
    EXPECT_EQ(r.err, "Copied cards can be pasted to other Brevann program instance\n") << r;
    EXPECT_EQ(test::StoredFile(f).cardCount(), 3);

    // Opens the transfer file as a database to read what copy wrote.
    Database clip;
    clip.open(transferFile());
    QStringList uids;
    // rowid order is the order in which the cards were written.
    Statement st = clip.prepare("SELECT uid FROM cards ORDER BY rowid");
    while (st.step())
        uids << st.text(0);
    // In list order, whatever the order on the command line.
    EXPECT_EQ(uids, QStringList({a, c}));
    CardRow row;
    // The copied card keeps its uid, body bytes and creation time.
    ASSERT_TRUE(CardFile(clip).readCardByUid(a, row));
    EXPECT_EQ(row.cardB, test::StoredFile(f).cardByUid(a).cardB);
    EXPECT_EQ(row.created, test::StoredFile(f).cardByUid(a).created);
}

TEST_F(CliTest, ACardNotFoundStopsTheCommandBeforeAnyChange)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    const QString a = add(f, "a");
    ok({"group", "add", f, "G"});
    ok({"group", "assign", f, "G", "--title", "a"});
    // Removed, so the copy case can be shown to write no transfer file.
    QFile::remove(transferFile());
    const QString nowhere = "{00000000-0000-0000-0000-000000000000}";

    struct Case {
        QStringList args;
        QString error;
    };
    // Each command names a card or group that is missing beside ones that exist; every one fails
    // with exit 1, one error line and empty stdout.
    const Case cases[] = {
        {{"delete", f, "--title", "a", "--title", "zz"}, "card \"zz\" not found.\n"},
        {{"delete", f, "--uid", nowhere, "--title", "a"}, "card " + nowhere + " not found.\n"},
        {{"lock", f, "--title", "a", "--title", "zz"}, "card \"zz\" not found.\n"},
        {{"copy", f, "--title", "a", "--title", "zz"}, "card \"zz\" not found.\n"},
        {{"group", "remove", f, "G", "--title", "a", "--title", "zz"}, "card \"zz\" not found.\n"},
        {{"group", "assign", f, "H", "--title", "a"}, "group \"H\" not found.\n"},
        {{"group", "delete", f, "H"}, "group \"H\" not found.\n"},
        {{"list", f, "--group", "H"}, "group \"H\" not found.\n"},
        {{"bookmark", "set", f, "1", "--title", "zz"}, "card \"zz\" not found.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.args.join(' ')));
        const Result r = cli(c.args);
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_EQ(r.err, c.error) << r;
        EXPECT_EQ(r.out, "") << r;
    }
    // Nothing changed: a stays, unlocked and in G, and no transfer file exists.
    EXPECT_EQ(test::StoredFile(f).cardCount(), 1);
    EXPECT_FALSE(test::StoredFile(f).cardByUid(a).isLocked());
    EXPECT_EQ(groups(f), QStringList({"G\t1"}));
    EXPECT_FALSE(QFileInfo::exists(transferFile()));
    // Bookmark 1 is still empty: its line, the second of the list, has no uid or title.
    EXPECT_EQ(outputLines(cli({"bookmarks", f}).out).value(1), "1\t\t");
}

// ---- groups ------------------------------------------------------------------

TEST_F(CliTest, GroupsAreAddedAssignedRemovedAndDeleted)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    for (const QString& title : QStringList{"a", "b", "c"})
        add(f, title);
    // A new file has no groups.
    EXPECT_EQ(groups(f), QStringList());

    // "work" is allowed beside "Work": group titles differ by case.
    for (const QString& title : QStringList{"Work", "Tom & Jerry", "2023", "work"})
        ok({"group", "add", f, title});
    // A group title already in use is refused with exit 1, and so are the digits-only one a second
    // time and a blank one.
    Result r = cli({"group", "add", f, "Work"});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_EQ(r.err, "group \"Work\" exists.\n") << r;
    r = cli({"group", "add", f, "2023"});
    EXPECT_EQ(r.code, 1) << r;
    r = cli({"group", "add", f, " "});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_EQ(groups(f), QStringList({"Work\t0", "Tom & Jerry\t0", "2023\t0", "work\t0"}));

    r = cli({"group", "assign", f, "Work", "--title", "a", "--title", "b"});
    EXPECT_EQ(r.code, 0) << r;
    // stderr counts only the cards newly added: b is already in Work, so the second run adds 1.
    EXPECT_EQ(r.err, "2 cards added to group Work\n");
    r = cli({"group", "assign", f, "Work", "--title", "b", "--title", "c"});
    EXPECT_EQ(r.err, "1 cards added to group Work\n");
    r = cli({"group", "assign", f, "2023", "--title", "c"});
    EXPECT_EQ(r.err, "1 cards added to group 2023\n");
    ok({"group", "assign", f, "Tom & Jerry", "--title", "a"});
    // Work now holds a, b and c.
    EXPECT_EQ(groups(f), QStringList({"Work\t3", "Tom & Jerry\t1", "2023\t1", "work\t0"}));

    r = cli({"group", "remove", f, "Work", "--title", "a", "--title", "c"});
    EXPECT_EQ(r.code, 0) << r;
    // remove prints nothing on stderr.
    EXPECT_EQ(r.err, "") << r;
    EXPECT_EQ(ok({"list", f, "--group", "Work"}), QStringList({"b"}));

    // Deleting a group keeps its cards.
    ok({"group", "delete", f, "Work"});
    EXPECT_EQ(groups(f), QStringList({"Tom & Jerry\t1", "2023\t1", "work\t0"}));
    EXPECT_EQ(test::StoredFile(f).cardCount(), 3);
}

TEST_F(CliTest, GroupsFollowTheSortByTitleOption)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    for (const QString& title : QStringList{"Zeta", "alpha", "Mid"})
        ok({"group", "add", f, title});
    // Without the sort option, groups come in the order they were added.
    EXPECT_EQ(groups(f), QStringList({"Zeta\t0", "alpha\t0", "Mid\t0"}));

    // The settings file under the test's home, written by the commands run so far.
    const QString ini = homePath() + "/.config/brevann/brevann.ini";
    QByteArray text = test::readAll(ini);
    // Checked first, so a missing key fails here instead of the replace doing nothing.
    ASSERT_TRUE(text.contains("chb_groups_sort.checked=0")) << text.constData();
    text.replace("chb_groups_sort.checked=0", "chb_groups_sort.checked=1");
    test::writeAll(ini, text);
    // With the option on, titles sort with case aside: alpha, Mid, Zeta.
    EXPECT_EQ(groups(f), QStringList({"alpha\t0", "Mid\t0", "Zeta\t0"}));
}

TEST_F(CliTest, ListOfAGroupFiltersAndSorts)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    for (const QString& title : QStringList{"Banana", "ANNA", "plan", "Apple", "anchor"})
        add(f, title);
    ok({"group", "add", f, "Work"});
    // Work holds every card but ANNA.
    ok({"group", "assign", f, "Work", "--title", "Banana", "--title", "plan", "--title", "Apple", "--title", "anchor"});
    // The start-up group does not narrow a list without --group.
    {
        // Sets the file's start-up group straight through the store; the scope ends db and cards
        // before the commands run.
        Database db;
        db.open(f);
        CardFile cards(db);
        CardFile::Group work;
        ASSERT_TRUE(cards.readGroupByTitle("Work", work));
        cards.setFileSetting("startupGroup", work.uid);
    }

    struct Case {
        QStringList options;
        QStringList expected;
    };
    // Without --group all five cards show in creation order, whatever the start-up group; with it,
    // filter and sort apply within the group.
    const Case cases[] = {
        {{}, {"Banana", "ANNA", "plan", "Apple", "anchor"}},
        {{"--group", "Work"}, {"Banana", "plan", "Apple", "anchor"}},
        {{"--group", "Work", "--filter", "an"}, {"Banana", "plan", "anchor"}},
        {{"--group", "Work", "--filter", "an", "--from-start"}, {"anchor"}},
        {{"--group", "Work", "--sort", "Title"}, {"anchor", "Apple", "Banana", "plan"}},
        {{"--group", "Work", "--sort", "Title", "--descending", "--filter", "a"},
         {"plan", "Banana", "Apple", "anchor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.options.join(' ')));
        EXPECT_EQ(ok(QStringList{"list", f} + c.options), c.expected);
    }
}

// ---- bookmarks ---------------------------------------------------------------

TEST_F(CliTest, BookmarksAreSetListedAndClearedWithTheirCard)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    const QString a = add(f, "a");
    const QString b = add(f, "2023", "year");
    // The card that takes bookmark 3 is locked first.
    ok({"lock", f, "--uid", b});
    // Its modified time, to compare after the bookmark is set.
    const QString modified = test::StoredFile(f).cardByUid(b).modified;

    QStringList expected;
    // Ten slots, 0 to 9; a free slot prints its number and two empty tab-separated fields.
    for (int n = 0; n < 10; ++n)
        expected << QString::number(n) + "\t\t";
    EXPECT_EQ(ok({"bookmarks", f}), expected);

    // A locked card takes the bookmark and stays locked.
    ok({"bookmark", "set", f, "3", "--title", "2023"});
    ok({"bookmark", "set", f, "0", "--title", "a"});
    // A slot line is number, uid and title, the title printed without its U+00A0.
    expected[3] = "3\t" + b + "\t2023";
    expected[0] = "0\t" + a + "\ta";
    EXPECT_EQ(ok({"bookmarks", f}), expected);
    const CardRow row = test::StoredFile(f).cardByUid(b);
    EXPECT_TRUE(row.isLocked());
    // Setting a bookmark changes the locked card's modified time; the card stays locked, with its
    // body intact.
    EXPECT_NE(row.modified, modified);
    EXPECT_EQ(cli({"show", f, "--uid", b}).out, "year\n");

    // Once the card is gone, its bookmark is free again.
    ok({"unlock", f, "--uid", b});
    // The card had to be unlocked before it could be deleted; once it is gone, slot 3 is free.
    ok({"delete", f, "--uid", b});
    expected[3] = "3\t\t";
    EXPECT_EQ(ok({"bookmarks", f}), expected);
}

// ---- import ------------------------------------------------------------------

TEST_F(CliTest, ImportReadsVCardAndCsvAndCountsTheCardsAdded)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    add(f, "Kept");
    const QString csv = path("people.csv");
    // A CSV file with a header line and CR LF line ends.
    test::writeAll(csv, "Name,Phone\r\nAnna,555-1234\r\nBob,555-9876\r\n");

    // The vCard path is absolute; people.csv is named relative to the folder the command runs in.
    const Result r = cli({"import", f, BREVANN_TESTDATA_DIR "/vcf/ezvcard_gmail-list.vcf", "people.csv"});
    EXPECT_EQ(r.code, 0) << r;
    // 5 cards: three from the vCard file (Beatle Chris, Smith Arnold, White Doug), plus Anna and
    // Bob from the CSV.
    EXPECT_EQ(r.out, "5 cards added\n");
    // Neither a vCard nor a text file counts as an imported file.
    EXPECT_FALSE(r.err.contains("Imported files")) << r;
    QStringList titles = ok({"list", f});
    titles.sort();
    EXPECT_EQ(titles, QStringList({"Anna", "Beatle Chris", "Bob", "Kept", "Smith Arnold", "White Doug"}));
    // The CSV row's fields become the card's lines: title, then phone.
    EXPECT_EQ(ok({"show", f, "--title", "Bob"}), QStringList({"Bob", "555-9876"}));
}

// A card file to merge: Anna and Bob clash with the open file, Zed does not.
class CliImportTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // A fatal failure in the base SetUp stops here, so no files are made on a broken fixture.
        if (HasFatalFailure())
            return;
        target = path("target.qvmdb");
        newFile(target);
        add(target, "Anna", "old Anna");
        add(target, "Bob", "old Bob");
        // Written after the target's cards: the incoming cards are newer.
        source = path("source.qvmdb");
        newFile(source);
        add(source, "Anna", "new Anna");
        add(source, "Bob", "new Bob");
        add(source, "Zed", "new Zed");
    }

    // The card's shown lines joined with line ends.
    QString text(const QString& title) { return ok({"show", target, "--title", title}).join('\n'); }

    QStringList sortedTitles()
    {
        QStringList titles = ok({"list", target});
        titles.sort();
        return titles;
    }

    QString target;
    QString source;
};

TEST_F(CliImportTest, DuplicateTitlesFollowTheChosenAnswer)
{
    struct Case {
        QStringList options;
        QString added;
        QStringList titles;
        QString anna;      // the text of the first card titled Anna
        QString annaStar;  // the text of Anna*, when there is one
        QString answer;    // as the dialog line shows it
    };
    // Zed never clashes and is added in every case; "added" counts only new cards, so overwriting
    // a clash adds none: rename and add give 3, the others 1. keep-recent takes the incoming card
    // because the source was written later.
    const Case cases[] = {
        {{}, "1", {"Anna", "Bob", "Zed"}, "old Anna", {}, "[Skip]"},
        {{"--on-duplicate", "skip"}, "1", {"Anna", "Bob", "Zed"}, "old Anna", {}, "[Skip]"},
        {{"--on-duplicate", "overwrite"}, "1", {"Anna", "Bob", "Zed"}, "new Anna", {}, "[Overwrite]"},
        {{"--on-duplicate", "keep-recent"}, "1", {"Anna", "Bob", "Zed"}, "new Anna", {}, "[Keep most recent]"},
        {{"--on-duplicate", "rename"},
         "3",
         {"Anna", "Anna*", "Bob", "Bob*", "Zed"},
         "old Anna",
         "new Anna",
         "[Rename to Anna*]"},
        {{"--on-duplicate", "add"}, "3", {"Anna", "Anna", "Bob", "Bob", "Zed"}, {}, {}, "[Add as new card]"},
    };
    // A copy of the untouched target, so every case starts from the same two cards.
    const QString pristine = path("pristine.qvmdb");
    ASSERT_TRUE(QFile::copy(target, pristine));
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.options.join(' ')));
        // QFile::copy does not replace an existing file, so the target is removed first.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(pristine, target));
        const Result r = cli(QStringList{"import", target, source} + c.options);
        EXPECT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, c.added + " cards added\n");
        // The answer follows the question in the dialog's words.
        EXPECT_TRUE(r.err.contains("Card with title Anna already exists " + c.answer + "\n")) << r;
        // Without "Do the same" every duplicate gets its own answer.
        EXPECT_EQ(r.err.count("already exists"), 2) << r;
        EXPECT_EQ(sortedTitles(), c.titles);
        EXPECT_EQ(text("Zed"), "new Zed");
        // Where two cards are titled Anna, which of them show finds is not asserted.
        if (!c.anna.isEmpty()) {
            EXPECT_EQ(text("Anna"), c.anna);
        }
        if (!c.annaStar.isEmpty()) {
            EXPECT_EQ(text("Anna*"), c.annaStar);
        }
    }
}

TEST_F(CliImportTest, RenameProposesOneMoreStarForEachTakenTitle)
{
    // With Anna* taken, the proposed title gets one more star.
    add(target, "Anna*");
    const Result r = cli({"import", target, source, "--on-duplicate", "rename"});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_TRUE(r.err.contains("Card with title Anna already exists [Rename to Anna**]")) << r;
    // Anna** gets the incoming body.
    EXPECT_EQ(text("Anna**"), "new Anna");
}

TEST_F(CliImportTest, AddToGroupOnlyWhereTheDialogOffersIt)
{
    struct Case {
        QString answer;
        QStringList groups;  // as `groups` prints them afterwards
    };
    // Only rename and add make the group, with the two duplicates as its members.
    const Case cases[] = {
        {"rename", {"Clashes\t2"}},
        {"add", {"Clashes\t2"}},
        // "Add to Group" is disabled with these answers: no group appears.
        {"overwrite", {}},
        {"skip", {}},
    };
    const QString pristine = path("pristine.qvmdb");
    ASSERT_TRUE(QFile::copy(target, pristine));
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.answer));
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(pristine, target));
        const Result r = cli({"import", target, source, "--on-duplicate", c.answer, "--add-to-group", "Clashes"});
        EXPECT_EQ(r.code, 0) << r;
        EXPECT_EQ(groups(target), c.groups);
        // The message names the group only when one was made.
        EXPECT_EQ(r.err.contains("Add to Group Clashes"), !c.groups.isEmpty()) << r;
    }
    // Only the duplicates join it, not Zed.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(pristine, target));
    // Run once more with rename to check who joined.
    ok({"import", target, source, "--on-duplicate", "rename", "--add-to-group", "Clashes"});
    QStringList members = ok({"list", target, "--group", "Clashes"});
    members.sort();
    EXPECT_EQ(members, QStringList({"Anna*", "Bob*"}));
}

TEST_F(CliImportTest, SameForAllLastsForOneSourceFile)
{
    // A second source with the same three cards.
    const QString second = path("second.qvmdb");
    ASSERT_TRUE(QFile::copy(source, second));
    // With add and --same-for-all, the first duplicate of each source is asked about, and its
    // answer covers the rest of that source.
    const Result r = cli({"import", target, source, second, "--on-duplicate", "add", "--same-for-all"});
    EXPECT_EQ(r.code, 0) << r;
    // The dialog is answered once per file; its answer covers Bob too.
    EXPECT_EQ(r.err.count("Card with title Anna already exists [Add as new card; Do the same with other "
                          "duplicated cards]"),
              2)
        << r;
    // Bob is never asked about.
    EXPECT_FALSE(r.err.contains("Card with title Bob")) << r;
    EXPECT_TRUE(r.err.contains("Imported files: 2 of 2\n")) << r;
    // Three cards from each source make 6, so Anna and Bob end up three times each and Zed twice.
    EXPECT_EQ(r.out, "6 cards added\n");
    EXPECT_EQ(sortedTitles(), QStringList({"Anna", "Anna", "Anna", "Bob", "Bob", "Bob", "Zed", "Zed"}));
}

TEST_F(CliImportTest, MissingSourceStopsBeforeTheFileIsOpened)
{
    // Cleared, so the backup check below shows that none was made.
    QDir(backupFolder()).removeRecursively();
    const QByteArray before = test::readAll(target);
    // source exists; gone.vcf does not.
    const Result r = cli({"import", target, source, "gone.vcf"});
    EXPECT_EQ(r.code, 1) << r;
    // Given relative to the working folder; reported as a full path.
    EXPECT_EQ(r.err, "file \"" + path("gone.vcf") + "\" not found.\n") << r;
    EXPECT_EQ(r.out, "");
    // The target is neither changed nor backed up, since the sources are checked before it is
    // opened.
    EXPECT_EQ(test::readAll(target), before);
    EXPECT_FALSE(QFileInfo::exists(backupFolder() + "target.qvmdb.backup"));
}

// ---- files that cannot be used -----------------------------------------------

TEST_F(CliTest, MissingFileIsReportedByItsFullPath)
{
    // The absolute path the error must show.
    const QString missing = path("none.qvmdb");
    // Reading and writing commands alike, each given the file by a relative name.
    const QList<QStringList> commands{
        {"list", "none.qvmdb"},
        {"add", "none.qvmdb", "Title"},
        {"show", "none.qvmdb", "--title", "Title"},
        {"set", "none.qvmdb", "--title", "Title", "--phone", "1"},
        {"new-card", "none.qvmdb", "Title"},
        {"delete", "none.qvmdb", "--title", "Title"},
        {"groups", "none.qvmdb"},
        {"group", "add", "none.qvmdb", "Work"},
        {"bookmarks", "none.qvmdb"},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(str(args.join(' ')));
        // Given relative to the working folder; reported as a full path.
        const Result r = cli(args, files.path());
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_EQ(r.err, "file \"" + missing + "\" not found.\n") << r;
        EXPECT_EQ(r.out, "");
        // No command creates the missing file.
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}

TEST_F(CliTest, TextFileIsNotTouched)
{
    const QString f = path("notes.qvmdb");
    // Bytes that are not a database.
    const QByteArray text = "These are my notes.\r\nNot a card file at all.\n";
    test::writeAll(f, text);

    for (const QStringList& args : QList<QStringList>{{"list", f}, {"set", f, "--title", "x", "--phone", "1"}}) {
        SCOPED_TRACE(str(args.join(' ')));
        const Result r = cli(args);
        EXPECT_EQ(r.code, 1) << r;
        // The error names the file, and stdout is empty.
        EXPECT_TRUE(r.err.contains("notes.qvmdb")) << r;
        // The command fails; it never goes on with the sample file instead.
        EXPECT_FALSE(r.err.contains("Sample file")) << r;
        EXPECT_EQ(r.out, "");
        // The text file keeps its bytes.
        EXPECT_EQ(test::readAll(f), text);
    }
    // No backup is made of the text file or of the sample file.
    EXPECT_FALSE(QFileInfo::exists(backupFolder() + "notes.qvmdb.backup"));
    EXPECT_FALSE(QFileInfo::exists(backupFolder() + "sample.qvmdb.backup"));
}

TEST_F(CliTest, ReadOnlyFileIsListedButNotChanged)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    add(f, "Apple");
    // Read permission only, for everyone.
    ASSERT_TRUE(QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = test::readAll(f);

    // list still works and exits 0, warning on stderr with the path on one line and the rest of
    // the message on the next.
    Result r = cli({"list", f});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_EQ(r.out, "Apple\n");
    EXPECT_TRUE(r.err.contains(f + "\n is read only.\n")) << r;

    // Every writing command fails with exit 1 and a one-line read-only message; this includes
    // importing the file into itself.
    const QList<QStringList> writes{
        {"set", f, "--title", "Apple", "--phone", "123"},
        {"new-card", f, "Pear"},
        {"duplicate", f, "--title", "Apple", "Pear"},
        {"delete", f, "--title", "Apple"},
        {"lock", f, "--title", "Apple"},
        {"group", "add", f, "Work"},
        {"bookmark", "set", f, "1", "--title", "Apple"},
        {"import", f, f, "--on-duplicate", "add"},
    };
    for (const QStringList& args : writes) {
        SCOPED_TRACE(str(args.join(' ')));
        r = cli(args);
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_TRUE(r.err.contains(f + " is read only.")) << r;
    }
    // Reading commands work.
    EXPECT_EQ(cli({"groups", f}).code, 0);
    EXPECT_EQ(outputLines(cli({"bookmarks", f}).out).size(), 10);

    // Not a byte of the file changed.
    EXPECT_EQ(test::readAll(f), before);
    // Write permission back, so the temporary folder can be removed.
    QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(CliTest, WrongCommandLinesExitWithTwoAndLeaveTheFile)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    add(f, "Apple");
    // Cleared before the runs.
    QDir(backupFolder()).removeRecursively();
    const QByteArray before = test::readAll(f);

    // Empty arguments, a missing file or title, an unknown command or option, a sort key list does
    // not know, conflicting switches, values of the wrong kind and bookmark slots outside 0 to 9;
    // each exits 2 and prints the usage.
    const QList<QStringList> commands{
        {},
        {"list"},
        {"frobnicate", f},
        {"list", f, "--sort", "Size"},
        {"list", f, "--bogus"},
        {"list", f, "--filter"},
        {"set", f, "--title", "Apple", "--lock", "--unlock"},
        {"set", f, "--title", "Apple", "--color", "red"},
        {"set", f, "--title", "Apple", "--color", "1", "--no-color"},
        {"set", f, "--title", "Apple", "--icon", "-2"},
        {"add", f},
        {"show", f},
        {"set", f, "--phone", "1"},
        {"new-card", f},
        {"new-card", f, "A", "B"},
        {"duplicate", f, "--title", "Apple"},
        {"duplicate", f, "Copy"},
        {"duplicate", f, "--title", "Apple", "--title", "Apple", "Copy"},
        {"delete", f},
        {"delete", f, "Apple"},
        {"lock", f, "--title"},
        {"unlock", f, "--phone", "1", "--title", "Apple"},
        {"copy", f},
        {"groups", f, "extra"},
        {"group"},
        {"group", "add"},
        {"group", "add", f},
        {"group", "rename", f, "Work"},
        {"group", "assign", f, "Work"},
        {"group", "remove", f, "--title", "Apple"},
        {"bookmarks", f, "1"},
        {"bookmark", "set", f, "--title", "Apple"},
        {"bookmark", "set", f, "10", "--title", "Apple"},
        {"bookmark", "set", f, "-1", "--title", "Apple"},
        {"bookmark", "set", f, "x", "--title", "Apple"},
        {"bookmark", "set", f, "1"},
        {"bookmark", "clear", f, "1"},
        {"import", f},
        {"import", f, f, "--on-duplicate", "newest"},
        {"import", f, f, "--add-to-group", " "},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(str(args.join(' ')));
        const Result r = cli(args);
        EXPECT_EQ(r.code, 2) << r;
        EXPECT_TRUE(r.err.contains("usage:")) << r;
    }
    // The file keeps its bytes and its one card.
    EXPECT_EQ(test::readAll(f), before);
    EXPECT_EQ(cli({"list", f}).out, "Apple\n");
}

// ---- hostile input and unusual surroundings -------------------------------------

// A version 2 file protected by a password: one zipped text, of one card
// unless told otherwise.
void writeProtectedQvm(const QString& path, const QByteArray& password,
                       const QByteArray& text = "QX7ZP Another cardfile\r\n<TITLE>Locked away\r\nbody\r\n")
{
    // The card text as one zipped entry under the password.
    test::writeZip(path, {{"NOTES.~QV", text, password}});
}

// Runs a list of situations, each in its own folder under the test folder, all from the same
// working folder.
class CliHostileTest : public CliTest {
protected:
    // One situation: the files it prepares in a folder of its own, the
    // command, and what must come of it. "{dir}" in the arguments, texts and
    // file names stands for that folder.
    struct Case {
        const char* name = "";
        std::function<void(const QString& dir)> prepare{};
        QStringList args{};
        int code = 0;
        std::optional<QString> out{};  // the whole of stdout, where it matters
        QString message{};             // on stderr exactly once; empty: not asked
        QStringList absent{};          // texts stderr must not hold
        QStringList unchanged{};       // files that stay byte for byte as prepared
        bool terminal = false;         // standard input is a terminal
        // Runs beside the command: another program at work, a person typing.
        std::function<void(QProcess&, const QString& dir, Terminal& terminal)> meanwhile{};
        // What the files hold afterwards.
        std::function<void(const QString& dir)> check{};
        // Every name in the case's folder afterwards, where it matters:
        // nothing unpacked or copied is left beside a source.
        std::optional<QStringList> folder{};
    };

    // For each case: prepare its folder, record the files that must stay unchanged, run the
    // command with "{dir}" filled in, then check the exit code, output, stderr, the recorded
    // files, the case's own check and the folder listing.
    void run(const QList<Case>& cases)
    {
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // case0, case1 and so on, so cases cannot see each other's files.
            const QString dir = path(QString("case%1").arg(n++));
            ASSERT_TRUE(QDir().mkpath(dir));
            const auto expand = [&dir](QString text) { return text.replace("{dir}", dir); };
            c.prepare(dir);
            // An ASSERT inside prepare only leaves prepare, so the fatal failure is checked here,
            // before the command runs.
            if (HasFatalFailure())
                return;
            // Read before the command, keyed by the expanded path.
            QHash<QString, QByteArray> before;
            for (const QString& file : c.unchanged)
                before.insert(expand(file), test::readAll(expand(file)));
            QStringList args;
            for (const QString& arg : c.args)
                args << expand(arg);

            Terminal terminal;
            // A terminal is required to be usable only for cases that ask for one.
            if (c.terminal) {
                ASSERT_TRUE(terminal.isValid());
            }
            std::function<void(QProcess&)> meanwhile;
            // Binds the case's folder and terminal, since the runner hands over only the process.
            if (c.meanwhile)
                meanwhile = [&](QProcess& process) { c.meanwhile(process, dir, terminal); };
            // The terminal's slave path is passed only for terminal cases; otherwise an empty
            // string is passed.
            const Result r = cli(args, files.path(), c.terminal ? terminal.slavePath() : QString(), meanwhile);

            EXPECT_EQ(r.code, c.code) << r;
            if (c.out) {
                EXPECT_EQ(r.out, expand(*c.out)) << r;
            }
            if (!c.message.isEmpty()) {
                // The message must appear exactly once: not missing and not repeated.
                EXPECT_EQ(r.err.count(expand(c.message)), 1) << r;
            }
            for (const QString& text : c.absent)
                EXPECT_FALSE(r.err.contains(expand(text))) << r;
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                EXPECT_EQ(test::readAll(it.key()), it.value()) << str(it.key());
            if (c.check)
                c.check(dir);
            if (c.folder) {
                QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                QStringList expected = *c.folder;
                names.sort();
                expected.sort();
                EXPECT_EQ(names, expected);
            }
            // Whatever happened, the run left nothing in the temporary folder.
            EXPECT_EQ(QDir(homePath() + "/tmp").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList());
        }
    }

    // A card file of cards with these titles (and bodies), made through the
    // program itself.
    void cardFile(const QString& file, const QStringList& titles, const QByteArray& body = "text")
    {
        // A file with no titles is just the new empty file.
        newFile(file);
        if (titles.isEmpty())
            return;
        // One CSV line per title, all with the same body; the CSV is imported and then removed, so
        // the folder holds only the card file.
        QByteArray csv = "Title,Body\r\n";
        for (const QString& title : titles)
            csv += title.toUtf8() + "," + body + "\r\n";
        test::writeAll(file + ".csv", csv);
        const Result r = cli({"import", file, file + ".csv"});
        ASSERT_EQ(r.code, 0) << r;
        QFile::remove(file + ".csv");
    }

    QStringList sortedTitles(const QString& file)
    {
        QStringList titles = ok({"list", file});
        titles.sort();
        return titles;
    }

    // Undoes the read-only folders of the cases, so the temporary folder goes.
    void TearDown() override
    {
        // Gives the owner read, write and execute on every subfolder, so folders made read only by
        // a case can be removed.
        QDirIterator it(files.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST_F(CliHostileTest, AFolderThatCannotBeWrittenMakesTheFileReadOnly)
{
    const auto readOnlyFolder = [this](const QString& dir) {
        // The card file is made while its folder can still be written.
        cardFile(dir + "/ro/cards.qvmdb", {"Apple"});
        test::writeAll(dir + "/a.csv", "Title\r\nPear\r\n");
        test::writeAll(dir + "/b.csv", "Title\r\nPlum\r\n");
        // The folder keeps read and execute but loses write for everyone.
        ASSERT_TRUE(QFile::setPermissions(dir + "/ro",
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther));
    };
    const QString file = "{dir}/ro/cards.qvmdb";
    // list exits 0 and says why the file is read only; an import of two sources is refused with
    // one message, not one per source, and the file keeps its bytes.
    run({
        {.name = "list",
         .prepare = readOnlyFolder,
         .args = {"list", file},
         .code = 0,
         .out = "Apple\n",
         .message = file + "\n is read only: its folder cannot be written.\n",
         .absent = {"unable to open"},
         .unchanged = {file}},
        {.name = "import of two files, refused once",
         .prepare = readOnlyFolder,
         .args = {"import", file, "{dir}/a.csv", "{dir}/b.csv"},
         .code = 1,
         .message = file + " is read only.\n",
         .absent = {"unable to open"},
         .unchanged = {file}},
    });
}

TEST_F(CliHostileTest, PasswordsStayOffTheCommandLine)
{
    const QByteArray password = "open sesame";
    // Each case gets an empty card file, a protected file of one card and a password file whose
    // second line must be ignored.
    const auto prepare = [this, password](const QString& dir) {
        cardFile(dir + "/cards.qvmdb", {});
        writeProtectedQvm(dir + "/old.qvm", password);
        // Only the first line is the password, without its line end.
        test::writeAll(dir + "/pw.txt", password + "\r\nnot this line\n");
    };
    // A check that the card file holds exactly these titles, sorted.
    const auto imported = [this](const QStringList& titles) {
        return [this, titles](const QString& dir) { EXPECT_EQ(sortedTitles(dir + "/cards.qvmdb"), titles); };
    };
    // An import with no password option; the cases add one.
    const QStringList import{"import", "{dir}/cards.qvmdb", "{dir}/old.qvm"};
    const QString warning = "warning: --password is visible to other users in the process list; use --password-file\n";
    // From a file, no warning is printed and the password never reaches stderr. A missing password
    // file exits 2 before the card file changes. On the command line, the import works and the
    // warning appears once.
    run({
        {.name = "from a file",
         .prepare = prepare,
         .args = import + QStringList{"--password-file", "{dir}/pw.txt"},
         .code = 0,
         .out = "1 cards added\n",
         .absent = {password, "warning"},
         .check = imported({"Locked away"})},
        {.name = "a password file that is not there",
         .prepare = prepare,
         .args = import + QStringList{"--password-file", "{dir}/none.txt"},
         .code = 2,
         .out = "",
         .message = "--password-file: cannot read \"{dir}/none.txt\"",
         .unchanged = {"{dir}/cards.qvmdb"}},
        {.name = "on the command line, with a warning",
         .prepare = prepare,
         .args = import + QStringList{"--password", password},
         .code = 0,
         .out = "1 cards added\n",
         .message = warning,
         .check = imported({"Locked away"})},
        // Nobody to ask: the question counts as cancelled, and the run does
        // not wait for input that never comes.
        {.name = "none given, no terminal",
         .prepare = prepare,
         .args = import,
         .code = 1,
         .out = "0 cards added\n",
         .absent = {"Enter password"},
         .check = imported({})},
        // Typed on the terminal, which shows nothing of it. Meanwhile another
        // program adds cards: they are not the run's own.
        {.name = "typed on a terminal, while another program adds cards",
         .prepare = prepare,
         .args = import,
         .code = 0,
         .out = "1 cards added\n",
         .message = "Enter password: ",
         .absent = {password},
         .terminal = true,
         .meanwhile =
             [password](QProcess& process, const QString& dir, Terminal& terminal) {
                 // Waits for the prompt, so the other program's cards are written while the
                 // command waits for input.
                 ASSERT_TRUE(waitForErr(process, "Enter password:"));
                 // A second connection adds two cards to the same file, then closes it.
                 Database other;
                 other.open(dir + "/cards.qvmdb");
                 CardFile cards(other);
                 for (const char* title : {"Other 1", "Other 2"}) {
                     CardRow row;
                     row.title = title;
                     cards.storeCard(row);
                 }
                 other.close();
                 // The password and a line end, typed as a person would.
                 terminal.type(password + "\n");
                 ASSERT_TRUE(process.waitForFinished(60000));
                 // Nothing of the password shows on the terminal; the check afterwards finds both
                 // programs' cards, while the command counts only its own one.
                 EXPECT_FALSE(terminal.shown().contains(password));
             },
         .check = imported({"Locked away", "Other 1", "Other 2"})},
    });
}

// The end of an import while another program reads the file: the cards are
// committed, and what cannot be done now is left for later, not failed.
TEST_F(CliHostileTest, AReaderAtTheEndOfAnImportCostsOnlyTheCompaction)
{
    QStringList titles;
    // Titles Card 00 to Card 39, padded with zeros to two digits.
    for (int i = 0; i < 40; ++i)
        titles << QString("Card %1").arg(i, 2, 10, QChar('0'));
    // Each case starts from 40 cards with bodies of 8000 bytes each.
    const auto prepare = [this, titles](const QString& dir) {
        // Big cards, replaced by small ones: the file is left mostly empty
        // pages, which makes a compaction due.
        cardFile(dir + "/cards.qvmdb", titles, QByteArray(8000, 'x'));
        // The same 40 titles with small bodies, plus Extra: with overwrite, Extra is the one new
        // card, 41 in all. The second source holds only a header line, so it brings no cards.
        QByteArray csv = "Title,Body\r\n";
        for (const QString& title : titles + QStringList{"Extra"})
            csv += title.toUtf8() + ",small\r\n";
        test::writeAll(dir + "/new.csv", csv);
        // A second source that asks for a password and brings nothing: the
        // command waits there, after the first source's cards are committed.
        writeProtectedQvm(dir + "/empty.qvm", "pw", "QX7ZP Another cardfile\r\n");
    };
    // Another program starts reading while the password is asked, and
    // reads on until the command ends.
    const auto readAfterCommit = [](QProcess& process, const QString& dir, Terminal& terminal) {
        // By the time the prompt appears, the first source's cards must already be committed, as
        // the count of 41 shows.
        ASSERT_TRUE(waitForErr(process, "Enter password:"));
        Database reader;
        Database::OpenOptions options;
        options.create = false;
        options.readOnly = true;
        // Opens the existing file for reading only.
        reader.open(dir + "/cards.qvmdb", options);
        // reading stays in scope until the command has finished.
        ReadLock reading(reader);
        EXPECT_EQ(reader.scalar("SELECT count(*) FROM cards").toInt(), 41);
        terminal.type("pw\n");
        ASSERT_TRUE(process.waitForFinished(60000));
    };
    // The command keeps its committed cards and exits 0; instead of "database is locked" it says
    // once that compacting is skipped.
    run({
        {.name = "overwrite while another program reads",
         .prepare = prepare,
         .args = {"import", "{dir}/cards.qvmdb", "{dir}/new.csv", "{dir}/empty.qvm", "--on-duplicate", "overwrite",
                  "--same-for-all"},
         .code = 0,
         .out = "1 cards added\n",
         .message = "{dir}/cards.qvmdb\nis in use by another program; compacting it is skipped this time.\n",
         .absent = {"database is locked"},
         .terminal = true,
         .meanwhile = readAfterCommit,
         .check =
             [this](const QString& dir) {
                 // 41 cards, and Card 07 has the small body from the CSV.
                 EXPECT_EQ(test::StoredFile(dir + "/cards.qvmdb").cardCount(), 41);
                 EXPECT_EQ(ok({"show", dir + "/cards.qvmdb", "--title", "Card 07"}), QStringList({"Card 07", "small"}));
             }},
    });
}

// Sources that are damaged or made to hurt: each says once what is wrong
// with which file, the command exits 1 when a file did not load, and the
// card file keeps its cards.
TEST_F(CliHostileTest, HostileSourcesSayWhatIsWrongAndExitOne)
{
    const QString cards = "{dir}/cards.qvmdb";
    // Each case gets a card file holding Mine and a source of these bytes under this name.
    const auto withSource = [this](const QString& name, const QByteArray& bytes) {
        return [this, name, bytes](const QString& dir) {
            cardFile(dir + "/cards.qvmdb", {"Mine"});
            test::writeAll(dir + "/" + name, bytes);
        };
    };
    // The same, with the source being a zip of the given entries.
    const auto zipped = [this](const QString& name, const QList<test::ZipEntry>& entries) {
        return [this, name, entries](const QString& dir) {
            cardFile(dir + "/cards.qvmdb", {"Mine"});
            test::writeZip(dir + "/" + name, entries);
        };
    };
    // The check the cases use: the card file holds exactly these titles.
    const auto titlesAre = [this](const QStringList& titles) {
        return [this, titles](const QString& dir) { EXPECT_EQ(sortedTitles(dir + "/cards.qvmdb"), titles); };
    };
    // An import of one source from the case folder.
    const auto import = [&cards](const QString& source) { return QStringList{"import", cards, "{dir}/" + source}; };
    // A database with a table foo but no table cards.
    const auto foreignDatabase = [](const QString& file) {
        return [file](const QString& dir) {
            test::writeDatabase(QString(file).replace("{dir}", dir),
                                {"CREATE TABLE foo (a, b)", "INSERT INTO foo VALUES (1, 2)"});
        };
    };
    // A version 4 entry of far more than a hundred times its archive.
    const QByteArray flood(4 * 1024 * 1024, 'a');
    // 4 MiB of one letter, which zips to a small entry, inside a version 4 XML text with one small
    // card before it.
    const QByteArray v4Bomb =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<brevann version=\"4\" subversion=\"02\">\r\n"
        "<cards>\r\n<card title=\"Early\" />\r\n<card title=\"Flood\">"
        + flood + "</card>\r\n</cards>\r\n</brevann>";
    // A source that fails exits 1 with 0 cards added, one message on what is wrong, and Mine kept.
    // The bomb leaves only the two files the case began with. A wrong password is not reported as
    // a non-Brevann file. A foreign database is left unchanged, whether it is the file or a
    // source. NUL and DEL in titles become spaces, and that import succeeds.
    run({
        {.name = "a zip bomb",
         .prepare = zipped("bomb.qvm", {{"qvmfile4.xml", v4Bomb, {}}}),
         .args = import("bomb.qvm"),
         .code = 1,
         .out = "0 cards added\n",
         .message = "the entry \"qvmfile4.xml\" unpacks to more than",
         .check = titlesAre({"Mine"}),
         .folder = QStringList{"cards.qvmdb", "bomb.qvm"}},
        {.name = "a damaged XML dataset",
         .prepare = withSource("data.xml", "<NewDataSet><cards><title>Half"),
         .args = import("data.xml"),
         .code = 1,
         .out = "0 cards added\n",
         .message = "File \"{dir}/data.xml\" is not a valid card table:",
         .check = titlesAre({"Mine"})},
        {.name = "random bytes named .qvm",
         .prepare = withSource("noise.qvm", QByteArray("\x13\x37 not a card file at all \xff\xfe", 29)),
         .args = import("noise.qvm"),
         .code = 1,
         .out = "0 cards added\n",
         .message = "is not Brevann file",
         .check = titlesAre({"Mine"})},
        {.name = "an empty .qvm",
         .prepare = withSource("empty.qvm", {}),
         .args = import("empty.qvm"),
         .code = 1,
         .out = "0 cards added\n",
         .message = "is not Brevann file",
         .check = titlesAre({"Mine"})},
        {.name = "a wrong password for a protected older file",
         .prepare =
             [this](const QString& dir) {
                 // The protected file is made with one password, and the password file holds
                 // another.
                 cardFile(dir + "/cards.qvmdb", {"Mine"});
                 writeProtectedQvm(dir + "/old.qvm", "right");
                 test::writeAll(dir + "/pw.txt", "wrong\n");
             },
         .args = import("old.qvm") + QStringList{"--password-file", "{dir}/pw.txt"},
         .code = 1,
         .out = "0 cards added\n",
         .message = "Invalid password for {dir}/old.qvm.",
         .absent = {"is not Brevann file"},
         .check = titlesAre({"Mine"})},
        // Another program's database is not made a card file, neither as
        // the file nor as a source.
        {.name = "another program's database as the file",
         .prepare = foreignDatabase("{dir}/cards.qvmdb"),
         .args = {"list", cards},
         .code = 1,
         .out = "",
         .message = "{dir}/cards.qvmdb is not a card file: it has no table \"cards\".",
         .unchanged = {cards}},
        {.name = "another program's database as a source",
         .prepare =
             [this, foreignDatabase](const QString& dir) {
                 cardFile(dir + "/cards.qvmdb", {"Mine"});
                 // foreignDatabase fills in "{dir}" itself, so it is called with the case folder.
                 foreignDatabase("{dir}/other.qvmdb")(dir);
             },
         .args = import("other.qvmdb"),
         .code = 1,
         .out = "0 cards added\n",
         .message = "{dir}/other.qvmdb is not a card file: it has no table \"cards\".",
         .unchanged = {"{dir}/other.qvmdb"},
         .check = titlesAre({"Mine"})},
        // A NUL or another control character in a title becomes a blank, and
        // the title is printed whole.
        {.name = "control characters in titles",
         .prepare = withSource("nul.csv",
                               QByteArray("Title,Body\r\nBefore") + '\0' + "After,x\r\nDel" + '\x7f' + "Mark,y\r\n"),
         .args = import("nul.csv"),
         .code = 0,
         .out = "2 cards added\n",
         .check = titlesAre({"Before After", "Del Mark", "Mine"})},
    });
}

// ---- the command table --------------------------------------------------------

// The options usage lines show, sorted, "--name VALUE" for one a value
// follows ("--sort Title|...") and "--name" for one without ("--lock | --unlock",
// "[--tsv]").
QStringList optionsShown(const QStringList& usage)
{
    // "--", then a name of lower-case letters and hyphens, then optionally a space and a word
    // without blanks, |, ] or ). So "--sort Title|Created" gives "--sort VALUE", while "--lock |
    // --unlock" and "[--tsv]" give the names alone.
    static const QRegularExpression option(R"(--([a-z-]+)( [^\s|\])]+)?)");
    QStringList shown;
    // The usage lines are joined, so an option on any of them counts.
    for (auto it = option.globalMatch(usage.join('\n')); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString entry = "--" + m.captured(1) + (m.hasCaptured(2) ? " VALUE" : "");
        // Each entry once, however often it is shown.
        if (!shown.contains(entry))
            shown << entry;
    }
    shown.sort();
    return shown;
}

// The help is what the program accepts: every row is listed under its word,
// and shows exactly the options the row takes, the ones with a value with one.
TEST_F(CliTest, UsageListsEveryCommandWithTheOptionsItTakes)
{
    // No arguments: exit 2, with the whole usage on stderr.
    const Result r = cli({});
    ASSERT_EQ(r.code, 2) << r;
    QStringList words;
    for (const CliCommand& row : cliCommands()) {
        SCOPED_TRACE(str(row.word));
        // Each command word has exactly one row.
        EXPECT_FALSE(words.contains(row.word)) << "two rows for one word";
        words << row.word;
        ASSERT_FALSE(row.usage.isEmpty());
        // The first usage line is the word alone, or the word followed by " FILE" for commands
        // that take a file, or by a space otherwise.
        EXPECT_TRUE(row.usage[0] == row.word || row.usage[0].startsWith(row.word + (row.takesFile ? " FILE" : " ")))
            << str(row.usage[0]);
        // The row's usage appears in the output, its first line after "  brevann-cli ".
        EXPECT_TRUE(r.err.contains("  brevann-cli " + row.usage.join('\n') + "\n")) << r;

        // options take a value and switches do not; the usage must show exactly these.
        QStringList taken;
        for (const QString& name : row.options)
            taken << "--" + name + " VALUE";
        for (const QString& name : row.switches)
            taken << "--" + name;
        // Every command takes --yes; a usage line shows it where it matters.
        if (optionsShown(row.usage).contains("--yes"))
            taken << "--yes";
        taken.sort();
        EXPECT_EQ(str(optionsShown(row.usage).join(' ')), str(taken.join(' ')));
    }
}

// Each command refuses an option that only other commands take: the check
// uses the command's own row, not every option the program knows.
TEST_F(CliTest, EveryCommandRefusesAnOptionItDoesNotTake)
{
    const QString f = path("cards.qvmdb");
    newFile(f);
    add(f, "Apple");
    // Cleared, so the check afterwards shows that no command made a backup.
    QDir(backupFolder()).removeRecursively();
    const QByteArray before = test::readAll(f);

    // Every value option of every row; duplicates do no harm.
    QStringList everyOption;
    for (const CliCommand& row : cliCommands())
        everyOption += row.options;
    for (const CliCommand& row : cliCommands()) {
        // Words such as "group add" become separate arguments.
        QStringList args = row.word.split(' ');
        if (row.takesFile)
            args << f;
        // The first option some other row takes and this one does not; every row must have one.
        auto foreign = std::find_if(everyOption.begin(), everyOption.end(),
                                    [&](const QString& name) { return !row.options.contains(name); });
        ASSERT_NE(foreign, everyOption.end()) << str(row.word);
        // The option is given a value, "x", so the error is never about a missing value.
        args << "--" + *foreign << "x";
        SCOPED_TRACE(str(args.join(' ')));
        const Result r = cli(args);
        EXPECT_EQ(r.code, 2) << r;
        // stderr starts with the unknown option's name, then the usage.
        EXPECT_TRUE(r.err.startsWith("unknown option --" + *foreign + "\nusage:\n")) << r;
    }
    EXPECT_EQ(test::readAll(f), before);
    // No backup folder was made: the run stopped before opening the file.
    EXPECT_FALSE(QDir(backupFolder()).exists());
}

// ---- backups and the sample --------------------------------------------------

TEST_F(CliTest, AWritingCommandBacksTheFileUpAsItWasOpened)
{
    const QString f = path("Diary.qvmdb");
    newFile(f);
    add(f, "Monday");
    add(f, "Tuesday");
    const QString backup = backupFolder() + "Diary.qvmdb.backup";
    // The adds above also write, and may already have made a backup.
    QFile::remove(backup);

    // A command that only reads copies nothing.
    const Result r = cli({"list", f});
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_FALSE(QFileInfo::exists(backup));

    // The next write backs up the file as it was opened, with Monday and Tuesday but not
    // Wednesday.
    add(f, "Wednesday");
    ASSERT_TRUE(QFileInfo(backup).isFile()) << str(backup);
    EXPECT_EQ(test::StoredFile(backup).cardCount(), 2);
}

TEST_F(CliTest, SamplePathRestoresTheSampleIntoDocuments)
{
    // sample-path prints one path and a line end.
    const Result r = cli({"sample-path"});
    ASSERT_EQ(r.code, 0) << r;
    const QString sample = r.out.trimmed();
    EXPECT_EQ(r.out, sample + "\n");
    // The path lies under Documents in the test home.
    EXPECT_TRUE(sample.startsWith(homePath() + "/Documents/")) << str(sample);
    ASSERT_TRUE(QFileInfo(sample).isFile()) << str(sample);
    // The restored file has the bytes of the sample beside the program.
    EXPECT_EQ(test::readAll(sample), test::readAll(BREVANN_PROGRAM_DIR "/sample.qvmdb"));
    EXPECT_GT(test::StoredFile(sample).cardCount(), 0);

    // A second call finds it and leaves it as it is.
    const QByteArray changed = "changed by the user";
    // Later calls keep the user's changes.
    test::writeAll(sample, changed);
    EXPECT_EQ(cli({"sample-path"}).out, r.out);
    EXPECT_EQ(test::readAll(sample), changed);
}

}  // namespace

// ---- export ------------------------------------------------------------------

namespace {

class CliExportTest : public CliTest {
protected:
    // Banana, ANNA, plan, Apple, anchor; Work holds Banana, plan and Apple,
    // Home holds ANNA and plan.
    void SetUp() override
    {
        CliTest::SetUp();
        source = path("source.qvmdb");
        newFile(source);
        // Each body is "text of " followed by the title.
        for (const QString& title : QStringList{"Banana", "ANNA", "plan", "Apple", "anchor"})
            add(source, title, "text of " + title);
        ok({"group", "add", source, "Work"});
        ok({"group", "add", source, "Home"});
        ok({"group", "assign", source, "Work", "--title", "Banana", "--title", "plan", "--title", "Apple"});
        // plan is in both groups.
        ok({"group", "assign", source, "Home", "--title", "ANNA", "--title", "plan"});
    }

    QStringList sortedTitles(const QString& file)
    {
        QStringList titles = ok({"list", file});
        titles.sort();
        return titles;
    }

    QString source;
};

TEST_F(CliExportTest, ExportQvmxWritesTheCardsOfTheAskedView)
{
    struct Case {
        QStringList options;
        QStringList titles;  // sorted
        QStringList groups;  // as `groups` prints them in the new file
    };
    // Every group is written to the new file, counting only the exported cards. With --from-start
    // "an", neither ANNA nor anchor is in Work, so Work is there with 0.
    const Case cases[] = {
        {{}, {"ANNA", "Apple", "Banana", "anchor", "plan"}, {"Work\t3", "Home\t2"}},
        {{"--group", "Work"}, {"Apple", "Banana", "plan"}, {"Work\t3", "Home\t1"}},
        {{"--group", "Work", "--filter", "an"}, {"Banana", "plan"}, {"Work\t2", "Home\t1"}},
        {{"--filter", "an"}, {"ANNA", "Banana", "anchor", "plan"}, {"Work\t2", "Home\t2"}},
        {{"--filter", "an", "--from-start"}, {"ANNA", "anchor"}, {"Work\t0", "Home\t1"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.options.join(' ')));
        // A separate export and card file per case.
        const QString target = path(QString("out%1.qvmx").arg(n));
        const QString copy = path(QString("copy%1.qvmdb").arg(n++));
        // export-qvmx prints one line with the count.
        EXPECT_EQ(ok(QStringList{"export-qvmx", source, target} + c.options),
                  QStringList{QString::number(c.titles.size()) + " cards exported"});
        // The export is read back by importing it into a fresh file.
        newFile(copy);
        EXPECT_EQ(ok({"import", copy, target}), QStringList{QString::number(c.titles.size()) + " cards added"});
        EXPECT_EQ(sortedTitles(copy), c.titles);
        EXPECT_EQ(groups(copy), c.groups);
    }
    // The source is only read.
    EXPECT_EQ(test::StoredFile(source).cardCount(), 5);
}

TEST_F(CliExportTest, ExportXmlThenImportRepairsOrCopiesTheCards)
{
    const QString xml = path("cards.xml");
    // Home holds ANNA and plan.
    EXPECT_EQ(ok({"export-xml", source, xml, "--group", "Home"}), QStringList{"2 cards exported"});
    QStringList uids;
    // The uids, column 0 of the TSV rows, of the exported cards.
    for (const QString& line : ok({"list", source, "--tsv", "--group", "Home"}))
        uids << line.section('\t', 0, 0);

    // Repaired by hand and loaded back: the card changes in place.
    QByteArray text = test::readAll(xml);
    ASSERT_TRUE(text.contains("<title>plan</title>")) << text.constData();
    // The title is edited by hand in the XML.
    text.replace("<title>plan</title>", "<title>plan B</title>");
    test::writeAll(xml, text);
    // Imported into its own source, the card with the same uid changes in place: no card is added,
    // the title becomes plan B, and the card stays in Work.
    EXPECT_EQ(ok({"import", source, xml}), QStringList{"0 cards added"});
    EXPECT_EQ(sortedTitles(source), QStringList({"ANNA", "Apple", "Banana", "anchor", "plan B"}));
    EXPECT_EQ(ok({"list", source, "--group", "Work", "--filter", "plan"}), QStringList{"plan B"});

    // Into another file the cards come with their uids.
    const QString copy = path("copy.qvmdb");
    newFile(copy);
    // Into a fresh file both cards are added, keeping their uids.
    EXPECT_EQ(ok({"import", copy, xml}), QStringList{"2 cards added"});
    QStringList copied;
    for (const QString& line : ok({"list", copy, "--tsv"}))
        copied << line.section('\t', 0, 0);
    copied.sort();
    uids.sort();
    EXPECT_EQ(copied, uids);
    // The body was not edited, so it still reads "text of plan".
    EXPECT_EQ(ok({"show", copy, "--title", "plan B"}), QStringList{"text of plan"});
}

TEST_F(CliExportTest, ExportFailuresAreReportedAndWriteNothing)
{
    // export-xml without a target is a usage error, exit 2.
    Result r = cli({"export-xml", source});
    EXPECT_EQ(r.code, 2) << r;
    // A missing group fails with exit 1 and writes no file.
    r = cli({"export-qvmx", source, path("x.qvmx"), "--group", "Nowhere"});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_EQ(r.err, "group \"Nowhere\" not found.\n") << r;
    EXPECT_FALSE(QFileInfo::exists(path("x.qvmx")));
    for (const QString& command : {QString("export-xml"), QString("export-qvmx")}) {
        SCOPED_TRACE(str(command));
        // A target in a folder that does not exist gives exit 1, an error naming the folder, and
        // nothing on stdout.
        const QString target = path("no/such/folder/out.x");
        r = cli({command, source, target});
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_TRUE(r.err.contains(path("no/such/folder"))) << r;
        EXPECT_EQ(r.out, "") << r;
    }
}

}  // namespace

// ---- import of delimited text: the wizard's answers ------------------------

namespace {

class CliTextImportTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        if (HasFatalFailure())
            return;
        target = path("cards.qvmdb");
        newFile(target);
    }

    // Imports the text into a fresh card file with the options.
    Result importText(const QByteArray& content, const QStringList& options, const QString& name = "people.txt")
    {
        // Every call starts from an empty card file, so the cases do not add up.
        QFile::remove(target);
        newFile(target);
        test::writeAll(path(name), content);
        // The text file is named relative to the working folder.
        return cli(QStringList{"import", target, name} + options);
    }

    QStringList sortedTitles()
    {
        QStringList titles = ok({"list", target});
        titles.sort();
        return titles;
    }

    QString target;
};

// Semicolon-separated with a header line; Ann's Mail field is in double quotes and holds a
// semicolon, and Bob's Phone is empty.
const QByteArray kPeopleText = "Name;Phone;Mail\r\nAnn;555;\"ann@x; home\"\r\nBob;;bob.mail\r\n";

TEST_F(CliTextImportTest, OptionsAnswerTheWizard)
{
    struct Case {
        const char* what;
        QByteArray content;
        QStringList options;
        QStringList titles;  // sorted
        QString shown;       // a card to show
        QStringList body;
    };
    // With no options the file's guesses apply (semicolon, no qualifier), so the quote stays and
    // the field ends at the semicolon inside it. --title-field takes a name or a number counted
    // from 1 (3 is Mail); --no-title-field leaves the title out of the body; empty fields are
    // dropped unless --keep-empty is given; --include-field-names puts each field's name before
    // its value.
    const QList<Case> cases = {
        {"the file's guesses: semicolon, no qualifier",
         kPeopleText,
         {},
         {"Ann", "Bob"},
         "Ann",
         {"Ann", "555", "\"ann@x"}},
        {"title by name, left out of the body",
         kPeopleText,
         {"--qualifier", "double", "--title-field", "Mail", "--no-title-field"},
         {"ann@x; home", "bob.mail"},
         "bob.mail",
         {"Bob"}},
        {"title by number",
         kPeopleText,
         {"--qualifier", "double", "--title-field", "3"},
         {"ann@x; home", "bob.mail"},
         "ann@x; home",
         {"Ann", "555", "ann@x; home"}},
        {"chosen fields with their names",
         kPeopleText,
         {"--qualifier", "double", "--fields", "Name,Mail", "--include-field-names"},
         {"Ann", "Bob"},
         "Ann",
         {"Name:   Ann", "Mail:   ann@x; home"}},
        {"empty fields kept", kPeopleText, {"--keep-empty"}, {"Ann", "Bob"}, "Bob", {"Bob", "", "bob.mail"}},
        {"no field names: the first line is a card",
         kPeopleText,
         {"--no-header", "--delimiter", "semicolon"},
         {"Ann", "Bob", "Name"},
         "Name",
         {"Name", "Phone", "Mail"}},
        {"tab by word over a guessed comma",
         "Name\tNote, more\r\nAnn\tsome, text\r\n",
         {"--delimiter", "tab"},
         {"Ann"},
         "Ann",
         {"Ann", "some, text"}},
        {"any other character", "Name|Phone\r\nAnn|555\r\n", {"--delimiter", "|"}, {"Ann"}, "Ann", {"Ann", "555"}},
        {"single quote qualifier",
         "'Name','Phone'\r\n'Ann, A.','5'\r\n",
         {"--qualifier", "single"},
         {"Ann, A."},
         "Ann, A.",
         {"Ann, A.", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case imports into a fresh file.
        const Result r = importText(c.content, c.options);
        EXPECT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, QString::number(c.titles.size()) + " cards added\n") << r;
        EXPECT_EQ(sortedTitles(), c.titles);
        // Shows the chosen card's body lines.
        EXPECT_EQ(ok({"show", target, "--title", c.shown}), c.body);
    }
}

TEST_F(CliTextImportTest, TellsWhatTheWizardWasAnswered)
{
    Result r = importText(kPeopleText, {});
    // stderr reports the answers, guessed or given, on one line: delimiter, qualifier and title
    // field.
    EXPECT_TRUE(r.err.contains("Import text file [delimiter \";\"; qualifier none; title field \"Name\"]")) << r;
    // With --no-header the report says there are no field names, instead of naming a title field.
    r = importText("a,b\r\n1,2\r\n", {"--no-header", "--delimiter", "tab", "--qualifier", "double"}, "x.csv");
    EXPECT_TRUE(r.err.contains("Import text file [delimiter tab; qualifier double; no field names]")) << r;
}

TEST_F(CliTextImportTest, BadTextOptionsImportNothing)
{
    struct Case {
        QStringList options;
        int code;
        QString error;  // a part of stderr
    };
    // A malformed option exits 2 with the usage; a field the first line does not name exits 1, the
    // first such case listing the fields there are. No case stores a card.
    const QList<Case> cases = {
        {{"--delimiter", "ab"}, 2, "--delimiter takes one character, tab, comma or semicolon"},
        {{"--delimiter", " "}, 2, "--delimiter takes one character"},
        {{"--qualifier", "`"}, 2, "--qualifier takes none, double or single"},
        {{"--fields", "Name,,Mail"}, 2, "--fields needs field names separated by commas"},
        {{"--no-header", "--title-field", "Name"}, 2, "--no-header leaves no field names for --title-field"},
        {{"--no-header", "--include-field-names"}, 2, "--no-header leaves no field names for --include-field-names"},
        {{"--title-field", "Fax"}, 1, "the first line names no field \"Fax\" (fields: Name, Phone, Mail)"},
        {{"--title-field", "4"}, 1, "the first line names no field \"4\""},
        {{"--fields", "Name,Fax"}, 1, "the first line names no field \"Fax\""},
        {{"--fields", "Name,Phone", "--title-field", "Mail"}, 1, "the title field \"Mail\" is not among --fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.options.join(' ')));
        const Result r = importText(kPeopleText, c.options);
        EXPECT_EQ(r.code, c.code) << r;
        EXPECT_TRUE(r.err.contains(c.error)) << r;
        if (c.code == 2) {
            EXPECT_TRUE(r.err.contains("usage:")) << r;
        }
        EXPECT_EQ(test::StoredFile(target).cardCount(), 0);
    }
}

TEST_F(CliTest, ListWritesTitlesWithControlCharactersWhole)
{
    // Titles holding NUL, a tab and another control character.
    const QString file = path("odd.qvmdb");
    newFile(file);
    {
        // Titles an older import could store.
        Database db;
        // Stored straight through the store, past the program's own import.
        db.open(file);
        CardFile cards(db);
        for (const QString& title : {QString("Before") + QChar(0) + "after", QString("Tab\there\x01")}) {
            CardRow row;
            row.title = title;
            cards.storeCard(row);
        }
    }
    // list turns NUL, the tab and \x01 into spaces and prints each title on one line.
    EXPECT_EQ(ok({"list", file}), (QStringList{"Before after", "Tab here "}));
    const QStringList tsv = ok({"list", file, "--tsv"});
    ASSERT_EQ(tsv.size(), 2);
    // TSV escapes NUL as \0 and the tab as \t, but keeps \x01 as it is.
    EXPECT_EQ(tsv[0].section('\t', 1, 1), "Before\\0after");
    EXPECT_EQ(tsv[1].section('\t', 1, 1), "Tab\\there\x01");
}

}  // namespace

// ---- options -----------------------------------------------------------------

namespace {

TEST_F(CliTest, OptionsSetWritesWhatTheProgramReadsBack)
{
    struct Case {
        QStringList set;
        QString line;  // what get prints afterwards (control name as the catalogue spells it)
    };
    // Keys are taken with case aside (se_mrucount) and printed as the catalogue spells them; words
    // such as "modified" or "on" are stored as their numbers; the export folder gets a trailing
    // slash.
    const QList<Case> cases = {
        {{"se_mrucount", "4"}, "se_MRUcount=4\tRecenty used file list entries:"},
        {{"cb_SortCards", "modified"}, "cb_SortCards=2\tSort Cards by:"},
        {{"chb_fileMode", "on"}, "chb_fileMode=1\tFile mode"},
        {{"e_customdt", "yyyy-MM-dd"}, "e_customdt=yyyy-MM-dd\tCustom date time format"},
        // A folder of one's own turns its "Default" box off, or the next
        // start would put the default back.
        {{"e_exportDir", "/srv/out"}, "e_exportDir=/srv/out/\tExport files folder:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.set.join(' ')));
        // set prints the stored line: key=value, a tab, then the label.
        const Result r = cli(QStringList{"options", "set"} + c.set);
        ASSERT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, c.line + "\n");
        EXPECT_EQ(ok({"options", "get", c.set[0]}), QStringList{c.line});
    }
    // Setting the export folder turned its Default box off.
    EXPECT_EQ(ok({"options", "get", "chb_default_exportDir"}),
              QStringList{"chb_default_exportDir=0\tDefault (Export files folder:)"});
    const QStringList all = ok({"options", "get"});
    // Options never set show their defaults, such as se_MaxStringSize at 500.
    EXPECT_TRUE(all.contains("se_MaxStringSize=500\tMax String Size (KB)")) << str(all.join('\n'));
    EXPECT_TRUE(all.contains("se_MRUcount=4\tRecenty used file list entries:"));
}

TEST_F(CliTest, OptionsSetRefusesUnknownKeysAndValuesTheControlWouldNotTake)
{
    struct Case {
        QStringList words;
        QString error;
    };
    // Unknown keys, numbers out of range, values not in a list, a non-boolean, an information-only
    // key and a missing value all exit 2 with the reason.
    const QList<Case> cases = {
        {{"set", "no_such", "1"}, "unknown option no_such"},
        {{"get", "no_such"}, "unknown option no_such"},
        {{"set", "se_MRUcount", "17"}, "se_MRUcount takes a whole number from 2 to 16, not \"17\""},
        {{"set", "se_MaxStringSize", "big"}, "se_MaxStringSize takes a whole number from 30 to 1000, not \"big\""},
        {{"set", "cb_bidi", "4"},
         "cb_bidi takes one of 0 Left To Right, 1 Right To Left, 2 Right To Left No Align, "
         "3 Right To Left Reading Only, not \"4\""},
        {{"set", "chb_UseCSS", "maybe"}, "chb_UseCSS takes 1 or 0, not \"maybe\""},
        {{"set", "se_largefilesize", "70"}, "se_largefilesize is shown for information only"},
        {{"set", "se_MRUcount"}, "options set needs a KEY and a VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.words.join(' ')));
        const Result r = cli(QStringList{"options"} + c.words);
        EXPECT_EQ(r.code, 2) << r;
        EXPECT_TRUE(r.err.contains(c.error)) << r;
    }
    // After the refused runs se_MRUcount still reads 10, so "17" was not written.
    EXPECT_EQ(ok({"options", "get", "se_MRUcount"}), QStringList{"se_MRUcount=10\tRecenty used file list entries:"});
}

// ---- output ------------------------------------------------------------------

TEST_F(CliTest, MessagesBreakTheirLinesWithLfAlone)
{
    // The program's texts break lines with CR LF, an old one with a lone
    // CR; on a terminal a CR sends the cursor back over the line.
    const QString f = path("cards.qvmdb");
    newFile(f);
    // Makes sure a settings file exists under the home.
    ok({"options", "set", "se_MRUcount", "4"});
    QString settings;
    // The first .ini file found under the test home.
    QDirIterator ini(homePath(), {"*.ini"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (ini.hasNext() && settings.isEmpty())
        settings = ini.next();
    ASSERT_FALSE(settings.isEmpty());
    // A protected index and heap: without the password the index cannot be read.
    test::writeZip(
        path("locked.qvm"),
        {{"OLD.~i", "<~BREVANN QVM FILE VERSION~>3\r\n", "pw"}, {"OLD.~h", "body\r\n", "pw"}, {"OLD.~p", "x", "pw"}});
    // Two cases: an import of the protected file, given no password, fails while reading its
    // index; the options set fails on the read-only settings file.
    struct Case {
        const char* name;
        QStringList args;
        QString lines;  // on stderr, broken as the terminal wants them
    };
    const Case cases[] = {
        {"a message of the import, with a lone CR",
         {"import", f, path("locked.qvm")},
         "Index not found.\nIf file was protected, probably, you entered wrong password\n"},
        {"an error of the settings file, with CR LF",
         {"options", "set", "se_MRUcount", "5"},
         settings + " is read-only.\nChange file properties.\n"},
    };
    // The settings file is made read only for the second case; the first does not touch it.
    ASSERT_TRUE(QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = cli(c.args);
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_TRUE(r.err.contains(c.lines)) << r;
        // No CR on either stream.
        EXPECT_FALSE(r.err.contains('\r') || r.out.contains('\r')) << r;
    }
    // Write permission back for the owner.
    QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace
