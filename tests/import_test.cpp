// The import run: the dispatcher, the rule for incoming titles that exist,
// group placement, merging another card file, and pasting copied cards.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "import/crd/CrdLayout.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/StoredText.h"
#include "support/CardFileBuilder.h"
#include "support/SessionFixture.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

using Dialog = Prompts::DuplicateDialog;

std::string str(const QString& text)
{
    // Converts for streaming into gtest failure messages.
    return text.toStdString();
}

// ---- a Windows 3.0 Cardfile of text-only cards

QByteArray mgcFile(const QList<QPair<QByteArray, QByteArray>>& cards)
{
    // Each pair is a card's title and its plain body text; layoutCrdFile lays out the entries in
    // the order given.
    QList<CrdFileCard> entries;
    for (const auto& card : cards)
        entries.append({card.first, crdTextBlock(card.second)});
    return layoutCrdFile("MGC", entries);
}

// ---- another card file to merge, written row by row

struct SourceCard {
    // The fields are written as they are into the cards table; an empty modified time is allowed
    // and stands for an incoming card without a time.
    QString uid;
    QString title;
    QString modified;
    QString cardT;
};

struct SourceGroup {
    QString uid;
    QString title;
};

// Any earlier file at the path is removed, so each case starts from an empty database; cards,
// groups and memberships are then inserted raw, without any session, as guid-to-cuid pairs.
void makeCardFile(const QString& path, const QList<SourceCard>& cards, const QList<SourceGroup>& groups = {},
                  const QList<QPair<QString, QString>>& members = {})
{
    QFile::remove(path);
    Database db;
    db.open(path);
    // The inserts below rely on the first three statements creating the cards, groups and
    // groupscards tables.
    for (int i = 0; i < 3; ++i)
        db.exec(QString::fromLatin1(kCreateTableStatements[i]));
    for (const SourceCard& c : cards) {
        Statement st = db.prepare("INSERT INTO cards (uid, title, cardT, created, modified) VALUES (?,?,?,?,?)");
        // Every source card gets the same created time; only modified varies from case to case.
        st.bind(1, c.uid).bind(2, c.title).bind(3, c.cardT).bind(4, QString("2020.01.01 00:00:00:000"));
        st.bind(5, c.modified).run();
    }
    for (const SourceGroup& g : groups)
        db.prepare("INSERT INTO groups (uid, title) VALUES (?,?)").bind(1, g.uid).bind(2, g.title).run();
    for (const auto& m : members)
        db.prepare("INSERT INTO groupscards (guid, cuid) VALUES (?,?)").bind(1, m.first).bind(2, m.second).run();
}

class ImportTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // The transfer file is removed so that the paste test starts with nothing to paste.
        QFile::remove(session.transferFile());
        // busyChanged(true) adds one and busyChanged(false) takes one away, so a depth of 0 after
        // a run means each busy start was ended.
        QObject::connect(&session, &CardFileSession::busyChanged, [this](bool busy) { busyDepth += busy ? 1 : -1; });
    }

    // Opens a new card file with these titles (bodies "text of TITLE").
    void openWith(const QStringList& titles)
    {
        file = newFile().titles(titles).openIn(session);
        // The prompts shown while the file was built are cleared, so the checks see only those of
        // the import.
        prompts.clear();
    }

    QString path(const QString& name) const { return dir.path() + "/" + name; }

    QString write(const QString& name, const QByteArray& bytes)
    {
        test::writeAll(path(name), bytes);
        return path(name);
    }

    void setModified(const QString& title, const QString& modified)
    {
        // The time is written straight into the database, bypassing the session.
        Statement st = session.db().prepare("UPDATE cards SET modified = ? WHERE title = ?");
        st.bind(1, modified).bind(2, title).run();
    }

    QString uidOf(const QString& title) { return test::cardByTitle(session.file(), title).uid; }

    QString groupUid(const QString& title)
    {
        CardFile::Group group;
        // Returns an empty string when no group has that title.
        return session.file().readGroupByTitle(title, group) ? group.uid : QString();
    }

    // Titles of the group's members, sorted.
    QStringList memberTitles(const QString& groupTitle)
    {
        // Duplicates stay in the list, so a card that is a member twice, or two cards with the
        // same title, show up twice; the sort makes the order independent of storage.
        QStringList list;
        Statement st =
            session.db().prepare("SELECT cards.title FROM groupscards JOIN cards ON cards.uid = groupscards.cuid "
                                 "JOIN groups ON groups.uid = groupscards.guid WHERE groups.title = ?");
        st.bind(1, groupTitle);
        while (st.step())
            list << shownText(st.text(0));
        list.sort();
        return list;
    }

    QString file;
    int busyDepth = 0;
};

// ------------------------------------------------------------ duplicate rule

TEST_F(ImportTest, DuplicateTitleRule)
{
    // The stored card's time lies between the other two, so the cases can compare an incoming card
    // that is older, equal, newer or has no time.
    const QString older = "2021.05.01 10:00:00:000";
    const QString existing = "2022.05.01 10:00:00:000";
    const QString newer = "2023.05.01 10:00:00:000";
    struct Case {
        const char* name;
        QVariant answer;
        QString incomingModified;
        // Storage order shows replacement: an overwritten Anna goes and the incoming one comes
        // last, so the titles read Anna*, Anna.
        QStringList titles;  // in storage order after the merge
        bool existingStays;
        bool incomingWritten;
        QStringList duplicated;  // members of "Duplicated"
    };
    const QString none;
    // Per the cases, a group named in the answer gets the incoming card only when it is added
    // beside the stored one, as a new card or under a new title, and never when it overwrites.
    const Case cases[] = {
        {"keep most recent, newer",
         ScriptedPrompts::duplicateAnswer(Dialog::KeepMostRecent),
         newer,
         {"Anna*", "Anna"},
         false,
         true,
         {}},
        {"keep most recent, equal times",
         ScriptedPrompts::duplicateAnswer(Dialog::KeepMostRecent),
         existing,
         {"Anna", "Anna*"},
         true,
         false,
         {}},
        {"keep most recent, older",
         ScriptedPrompts::duplicateAnswer(Dialog::KeepMostRecent),
         older,
         {"Anna", "Anna*"},
         true,
         false,
         {}},
        {"keep most recent, no incoming time",
         ScriptedPrompts::duplicateAnswer(Dialog::KeepMostRecent),
         none,
         {"Anna", "Anna*"},
         true,
         false,
         {}},
        {"overwrite an older incoming card; a disabled Add to Group adds nothing",
         ScriptedPrompts::duplicateAnswer(Dialog::Overwrite, false, QString(), "Duplicated"),
         older,
         {"Anna*", "Anna"},
         false,
         true,
         {}},
        {"skip", ScriptedPrompts::duplicateAnswer(Dialog::Skip), newer, {"Anna", "Anna*"}, true, false, {}},
        {"add as new card, into Duplicated",
         ScriptedPrompts::duplicateAnswer(Dialog::AddAsNewCard, false, QString(), "Duplicated"),
         older,
         {"Anna", "Anna*", "Anna"},
         true,
         true,
         {"Anna"}},
        {"rename to the proposal",
         ScriptedPrompts::duplicateAnswer(Dialog::Skip, false, ""),
         older,
         {"Anna", "Anna*", "Anna**"},
         true,
         true,
         {}},
        {"rename to a text of its own, into group Twins",
         ScriptedPrompts::duplicateAnswer(Dialog::Overwrite, false, "Anna B", "Twins"),
         older,
         {"Anna", "Anna*", "Anna B"},
         true,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case closes and reopens a fresh file holding Anna and Anna*, so no case sees the
        // cards of another.
        session.closeFile();
        openWith({"Anna", "Anna*"});
        setModified("Anna", existing);
        const QString existingUid = uidOf("Anna");
        const QString source = path("source.qvmdb");
        makeCardFile(source, {{"in-1", "Anna", c.incomingModified, "incoming"}});
        prompts.answer(c.answer);

        session.importer().ImportFile(source);

        ASSERT_EQ(prompts.duplicateDialogs().size(), 1);
        EXPECT_EQ(prompts.duplicateDialogs()[0].title, "Anna");
        // The proposal is Anna** because the title Anna* is already taken in the file.
        EXPECT_EQ(prompts.duplicateDialogs()[0].renameTo, "Anna**");
        EXPECT_EQ(test::titlesInStorageOrder(session.db()), c.titles);
        EXPECT_EQ(session.file().cardExists(existingUid), c.existingStays);
        EXPECT_EQ(session.file().cardExists("in-1"), c.incomingWritten);
        EXPECT_EQ(memberTitles("Duplicated"), c.duplicated);
        if (QString(c.name).contains("Twins")) {
            EXPECT_EQ(memberTitles("Twins"), QStringList({"Anna B"}));
        }
        if (c.incomingWritten) {
            CardRow row;
            ASSERT_TRUE(session.file().readCardByUid("in-1", row));
            // An imported card keeps the source's modified time, and its rich body is built from
            // the cardT text.
            EXPECT_EQ(row.modified, c.incomingModified) << "an imported card keeps its time";
            EXPECT_FALSE(row.cardB.isEmpty()) << "the body is rebuilt from the plain text";
        }
        EXPECT_TRUE(prompts.texts("error").isEmpty());
    }
}

TEST_F(ImportTest, DoTheSameLastsForOneFileAndFilesAreCounted)
{
    openWith({"Anna", "Bob"});
    const QString a = path("a.qvmdb");
    const QString b = path("b.qvmdb");
    // In a, Anna and Bob overwrite the stored Anna and Bob, leaving a1 and a2; in b, Anna and Bob
    // clash with those and are added as new cards, and Carl is new, which makes 5 cards.
    makeCardFile(a, {{"a1", "Anna", "2099.01.01 00:00:00:000", "a"}, {"a2", "Bob", "2099.01.01 00:00:00:000", "a"}});
    makeCardFile(b,
                 {{"b1", "Anna", "2099.01.01 00:00:00:000", "b"},
                  {"b2", "Bob", "2099.01.01 00:00:00:000", "b"},
                  {"b3", "Carl", "", "b"}});
    // The unknown extension fails, so only two of the three files count.
    const QString unknown = write("c.xmldb", "<x/>");
    // The answers are used in order, one for each file that asks.
    prompts.answer(ScriptedPrompts::duplicateAnswer(Dialog::Overwrite, true));
    prompts.answer(ScriptedPrompts::duplicateAnswer(Dialog::AddAsNewCard, true));

    EXPECT_TRUE(session.importer().ImportFiles({a, unknown, b}));

    // One dialog per file: the second file asks again although the first
    // said "do the same".
    ASSERT_EQ(prompts.duplicateDialogs().size(), 2);
    EXPECT_FALSE(prompts.duplicateDialogs()[1].doTheSame);
    for (const char* uid : {"a1", "a2", "b1", "b2", "b3"})
        EXPECT_TRUE(session.file().cardExists(uid)) << uid;
    EXPECT_EQ(session.file().cardCount(), 5);
    EXPECT_EQ(prompts.texts("info"), QStringList({"Imported files: 2 of 3"}));
    EXPECT_TRUE(session.isModified());

    // One success: no message.
    prompts.clear();
    // The same path now holds only Dora; with one of two files imported, no count message is
    // shown.
    makeCardFile(a, {{"d1", "Dora", "", "d"}});
    EXPECT_TRUE(session.importer().ImportFiles({a, unknown}));
    EXPECT_TRUE(prompts.texts("info").isEmpty());
}

// ------------------------------------------------------------------ readers

TEST_F(ImportTest, ReadersAreChosenByExtensionAndOnlyCardFilesAndCrdCount)
{
    // ImportFile returns true only for the crd file here, yet the csv and vcf readers still add
    // their cards, as the title check shows.
    openWith({"Zed"});
    const QString crd = write("old.CRD", mgcFile({{"Crd one", "first"}, {"Crd two", "second"}}));
    const QString csv = write("list.csv", "Name;Phone\r\nAnna;1\r\nBob;2\r\n");
    const QString vcf =
        write("people.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;;;\r\nTEL:123\r\nEND:VCARD\r\n");
    const QString other = write("notes.doc", "x");

    EXPECT_TRUE(session.importer().ImportFile(crd));
    EXPECT_FALSE(session.importer().ImportFile(csv));
    EXPECT_FALSE(session.importer().ImportFile(vcf));
    EXPECT_FALSE(session.importer().ImportFile(other));

    const QStringList titles = test::titlesInStorageOrder(session.db());
    // The vcf name Smith;John becomes the title Smith John, and the csv header row gives no card.
    for (const char* title : {"Crd one", "Crd two", "Bob", "Smith John"})
        EXPECT_TRUE(titles.contains(title)) << title << " in " << str(titles.join('|'));
    EXPECT_FALSE(titles.contains("Name"));
    EXPECT_TRUE(prompts.texts("error").isEmpty());
    // After every run, including the failed ones, the session is idle, each busy start has ended,
    // and the list shows all cards with the first row current.
    EXPECT_EQ(session.state_current(), Activity::Idle);
    EXPECT_EQ(busyDepth, 0);
    EXPECT_EQ(session.cardCount(), titles.size()) << "the list is rebuilt";
    EXPECT_EQ(session.currentRow(), 0);

    QStringList progress;
    for (const ScriptedPrompts::Shown& s : prompts.shown())
        if (s.kind == "progress")
            progress << s.caption;
    EXPECT_TRUE(progress.contains("Importing file"));
}

TEST_F(ImportTest, ReaderErrorKeepsTheCardsBeforeIt)
{
    openWith({"Zed"});
    const QByteArray full = mgcFile({{"Kept", "first"}, {"Lost", "second"}});
    // The file is cut short; the reader keeps Kept, the card it could read whole, and reports the
    // rest as lost.
    const QString crd = write("cut.crd", full.left(5 + 52 + 20));

    EXPECT_FALSE(session.importer().ImportFile(crd));
    EXPECT_EQ(prompts.texts("error"),
              QStringList({"crd file corrupted: " + crd + "\r\n1 card kept; the rest of the file could not be read."}));
    EXPECT_EQ(test::titlesInStorageOrder(session.db()), QStringList({"Zed", "Kept"}));
    EXPECT_EQ(session.cardCount(), 2);

    // A file that is no card file: the run still ends cleanly.
    prompts.clear();
    // Bytes that are no database but carry the card file extension give one error, and the file
    // keeps its two cards.
    const QString bad = write("bad.qvmdb", QByteArray(4096, 'x'));
    EXPECT_FALSE(session.importer().ImportFile(bad));
    EXPECT_EQ(prompts.texts("error").size(), 1);
    EXPECT_EQ(session.state_current(), Activity::Idle);
    EXPECT_EQ(busyDepth, 0);
    EXPECT_EQ(session.file().cardCount(), 2);
}

// ------------------------------------------------------------------ groups

TEST_F(ImportTest, CardsJoinTheGroupShownWhenTheRunBegan)
{
    // The run puts its cards into G because G is the group shown when the run starts.
    openWith({"Zed"});
    ASSERT_TRUE(session.AddNewGroup("G"));
    ASSERT_TRUE(session.selectGroup(groupUid("G")));
    const QString csv = write("list.csv", "Name;Phone\r\nAnna;1\r\nBob;2\r\n");
    const QString source = path("other.qvmdb");
    makeCardFile(source, {{"m1", "Merged", "", "m"}});

    session.importer().ImportFile(csv);
    EXPECT_EQ(memberTitles("G"), QStringList({"Anna", "Bob"}));
    // A csv import leaves G shown, so the list holds only G's two cards.
    EXPECT_EQ(session.cardCount(), 2) << "the tab of G stays shown";

    // A merge shows all cards, and its cards join G too.
    session.importer().ImportFile(source);
    EXPECT_EQ(memberTitles("G"), QStringList({"Anna", "Bob", "Merged"}));
    // The merge switches to all cards: Zed, Anna, Bob and Merged make 4.
    EXPECT_TRUE(session.groupUid().isEmpty());
    EXPECT_EQ(session.cardCount(), 4);
}

TEST_F(ImportTest, DuplicatesAreLookedForInTheShownGroupOnly)
{
    // G starts empty, so the stored Anna lies outside it and does not clash; the second incoming
    // Anna clashes with the first and is proposed as Anna*.
    openWith({"Anna"});
    ASSERT_TRUE(session.AddNewGroup("G"));
    ASSERT_TRUE(session.selectGroup(groupUid("G")));
    const QString csv = write("list.csv", "Name;Phone\r\nAnna;1\r\nAnna;2\r\n");
    prompts.answer(ScriptedPrompts::duplicateAnswer(Dialog::AddAsNewCard));

    session.importer().ImportFile(csv);
    // Anna outside G does not clash; the second incoming Anna does.
    ASSERT_EQ(prompts.duplicateDialogs().size(), 1);
    EXPECT_EQ(prompts.duplicateDialogs()[0].renameTo, "Anna*");
    EXPECT_EQ(test::titlesInStorageOrder(session.db()), QStringList({"Anna", "Anna", "Anna"}));
}

TEST_F(ImportTest, MergeCopiesGroupsByTitleAndMembershipsAndRenewsClashingUids)
{
    // The local group work and the incoming Work differ in case and stay apart, as the group list
    // below shows.
    openWith({"Local"});
    ASSERT_TRUE(session.AddNewGroup("work"));
    const QString localUid = uidOf("Local");
    ASSERT_TRUE(session.file().addMembership(groupUid("work"), localUid));
    const QString source = path("other.qvmdb");
    // Clash carries the uid of Local, so it must get a new uid, while its membership in Work still
    // follows it.
    makeCardFile(source, {{localUid, "Clash", "", "same uid"}, {"y-uid", "Y", "", "line one\r\nline two"}},
                 {{"g-work", "Work"}, {"g-home", "Home"}},
                 {{"g-work", localUid}, {"g-home", "y-uid"}, {"g-work", "y-uid"}});

    EXPECT_TRUE(session.importer().ImportFile(source));

    QStringList groups;
    for (const CardFile::Group& g : session.file().groups())
        groups << g.title;
    EXPECT_EQ(groups, QStringList({"work", "Work", "Home"}));
    const QString clashUid = uidOf("Clash");
    EXPECT_NE(clashUid, localUid);
    EXPECT_TRUE(session.file().cardExists(localUid));
    EXPECT_TRUE(session.file().cardExists("y-uid"));
    EXPECT_EQ(memberTitles("Work"), QStringList({"Clash", "Y"}));
    EXPECT_EQ(memberTitles("Home"), QStringList({"Y"}));
    EXPECT_EQ(memberTitles("work"), QStringList({"Local"}));
    // Local keeps only its own group; the incoming membership under its uid goes to the renewed
    // Clash.
    EXPECT_EQ(session.file().groupsOfCard(localUid), QStringList({groupUid("work")}));

    // The same file again with Skip for everything: no card, groups reused.
    prompts.answer(ScriptedPrompts::duplicateAnswer(Dialog::Skip, true));
    // Every title now clashes and is skipped, so nothing is imported and the call returns false;
    // the three groups are found by title and not made again.
    EXPECT_FALSE(session.importer().ImportFile(source));
    EXPECT_EQ(session.file().cardCount(), 3);
    EXPECT_EQ(session.file().groups().size(), 3);
}

TEST_F(ImportTest, OverwritingFromACopyOfTheFileKeepsTheGroupsOfTheCards)
{
    openWith({"Anna", "Bert"});
    ASSERT_TRUE(session.AddNewGroup("work"));
    const QString work = groupUid("work");
    const QString anna = uidOf("Anna");
    ASSERT_TRUE(session.file().addMembership(work, anna));
    // A copy of the file: the same uids, the same group.
    const QString source = path("copy.qvmdb");
    // The source uses the same group uid and Anna's uid, as a copy of this file would.
    makeCardFile(source, {{"c-uid", "Carl", "", "new"}, {anna, "Anna", "2030.01.01 00:00:00:000", "newer"}},
                 {{work, "work"}}, {{work, "c-uid"}, {work, anna}});

    prompts.answer(ScriptedPrompts::duplicateAnswer(Dialog::Overwrite, true));
    EXPECT_TRUE(session.importer().ImportFile(source));

    // The overwritten Anna moves to the end and keeps its uid, and its membership in work is not
    // written twice, so there are 2 rows in all.
    EXPECT_EQ(test::titlesInStorageOrder(session.db()), QStringList({"Bert", "Carl", "Anna"}));
    EXPECT_EQ(uidOf("Anna"), anna);
    EXPECT_EQ(memberTitles("work"), QStringList({"Anna", "Carl"}));
    Statement st = session.db().prepare("SELECT count(*) FROM groupscards");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.int64(0), 2);
}

TEST_F(ImportTest, ReplacingCardsRemovesExactlyTheReplacedCardsAndTheirMemberships)
{
    const QString oldTime = "2021.01.01 10:00:00:000";
    const QString newTime = "2030.01.01 10:00:00:000";
    struct Case {
        const char* name;
        int choice;
        QStringList replaced;  // the stored cards that are gone afterwards
        QStringList home;      // the members of Home afterwards
    };
    // Stored cards are set to 2025; incoming Anna and Emil (2030) are newer and Carl (2021) is
    // older, so Keep most recent replaces only Anna and Emil.
    const Case cases[] = {
        {"overwrite", Dialog::Overwrite, {"Anna", "Carl", "Emil"}, {"Dora"}},
        // Only the newer incoming cards win.
        {"keep most recent", Dialog::KeepMostRecent, {"Anna", "Emil"}, {"Carl", "Dora"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.closeFile();
        // Home starts with Anna, Carl and Dora, and Work with Anna, Bert and Emil.
        const QStringList titles = {"Anna", "Bert", "Carl", "Dora", "Emil"};
        file = newFile()
                   .titles(titles)
                   .groups({"Work", "Home"})
                   .member("Anna", "Work")
                   .member("Anna", "Home")
                   .member("Bert", "Work")
                   .member("Carl", "Home")
                   .member("Dora", "Home")
                   .member("Emil", "Work")
                   .openIn(session);
        prompts.clear();
        // The uids are taken before the import, so a replaced card shows as a uid that no longer
        // exists.
        QHash<QString, QString> before;  // title -> uid
        for (const QString& title : titles) {
            setModified(title, "2025.01.01 10:00:00:000");
            before.insert(title, uidOf(title));
        }
        const QString source = path("again.qvmdb");
        makeCardFile(source,
                     {{"in-a", "Anna", newTime, "new Anna"},
                      {"in-c", "Carl", oldTime, "old Carl"},
                      {"in-e", "Emil", newTime, "new Emil"},
                      {"in-f", "Fred", oldTime, "Fred"}});
        prompts.answer(ScriptedPrompts::duplicateAnswer(c.choice, true));

        EXPECT_TRUE(session.importer().ImportFile(source));

        EXPECT_TRUE(prompts.texts("error").isEmpty());
        for (const QString& title : titles) {
            SCOPED_TRACE(title.toStdString());
            EXPECT_EQ(session.file().cardExists(before[title]), !c.replaced.contains(title));
        }
        // The replaced cards' memberships went with them; the others stay.
        EXPECT_EQ(memberTitles("Work"), QStringList({"Bert"}));
        EXPECT_EQ(memberTitles("Home"), c.home);
        // No membership may point to a card that has gone.
        EXPECT_EQ(
            session.db().scalar("SELECT count(*) FROM groupscards WHERE cuid NOT IN (SELECT uid FROM cards)").toInt(),
            0);
        // In both cases 5 stored cards, less the replaced ones, plus their replacements and Fred,
        // make 6.
        EXPECT_EQ(session.cardCount(), 6);
        CardRow anna;
        ASSERT_TRUE(session.file().readCardByUid("in-a", anna));
        EXPECT_EQ(CardDocument::plainTextOf(anna.cardB), "new Anna");
    }
}

TEST_F(ImportTest, MergingTheOpenFileIntoItselfReadsEachCardOnce)
{
    // Bodies big enough that the run's writes outgrow the engine's page
    // cache and lock the file before the run ends.
    QList<test::NewCard> cards;
    // Thirty bodies of 60000 characters each.
    for (int i = 0; i < 30; ++i)
        cards.append({.title = QString("card %1").arg(i), .body = QString(60000, QChar('a' + i % 26))});
    file = newFile().cards(cards).groups({"Work"}).member("card 3", "Work").openIn(session);
    prompts.clear();
    prompts.answer(ScriptedPrompts::duplicateAnswer(Dialog::AddAsNewCard, true));

    // The open file is its own source; each of its 30 cards is read once and added as a new card,
    // which makes 60 cards after one dialog.
    EXPECT_TRUE(session.importer().ImportFile(file));

    EXPECT_TRUE(prompts.texts("error").isEmpty()) << str(prompts.texts("error").join('|'));
    EXPECT_EQ(prompts.duplicateDialogs().size(), 1);
    EXPECT_EQ(session.file().cardCount(), 60);
    // Work is found again by title, and it gets the copy of card 3 beside the original.
    EXPECT_EQ(memberTitles("Work"), QStringList({"card 3", "card 3"}));
    EXPECT_EQ(session.file().groups().size(), 1);
}

TEST_F(ImportTest, AndroidSynchronisationTakesOnlyNumberAndLocationOfNewerCards)
{
    openWith({"Anna", "Bert"});
    setModified("Anna", "2021.01.01 10:00:00:000");
    setModified("Bert", "2023.01.01 10:00:00:000");
    const QString annaUid = uidOf("Anna");
    // The source has the synchronisation file's extension.
    const QString source = path("cards.qvmdbs");
    // The phone's copy keeps the uids of the cards it was made from: they,
    // not the titles, tell which card is which. Anna's text is the same on
    // both sides: a text changed on the phone comes in as a card of its own
    // (the Android sync tests).
    makeCardFile(source,
                 {{annaUid, "Anna", "2022.05.05 10:00:00:000", "text of Anna"},
                  {uidOf("Bert"), "Bert", "2020.01.01 10:00:00:000", "old Bert"},
                  {"c-phone", "Carl", "2022.06.06 10:00:00:000", "line one\nline two"}});
    {
        Database db;
        db.open(source);
        // Anna's time on the phone is newer than on the computer, while Bert's is older; only
        // Anna's number and location should come across.
        db.exec("UPDATE cards SET phoneNr = '+370 600 00000', location = 'Vilnius' WHERE title = 'Anna'");
        db.exec("UPDATE cards SET phoneNr = '999' WHERE title = 'Bert'");
    }

    // The mode is set only for this import and reset at once, so the rest of the fixture's session
    // runs as usual.
    session.setAndroidSynchMode(true);
    EXPECT_TRUE(session.importer().ImportFile(source));
    session.setAndroidSynchMode(false);

    // No duplicate question: the uids decide.
    EXPECT_TRUE(prompts.duplicateDialogs().isEmpty());
    EXPECT_EQ(test::titlesInStorageOrder(session.db()), QStringList({"Anna", "Bert", "Carl"}));

    CardRow anna;
    ASSERT_TRUE(session.file().readCardByUid(annaUid, anna));
    EXPECT_EQ(shownText(anna.phoneNr), "+370 600 00000");
    EXPECT_EQ(shownText(anna.location), "Vilnius");
    // Everything else of the card on the computer stays.
    EXPECT_EQ(anna.modified, "2021.01.01 10:00:00:000");
    EXPECT_EQ(CardDocument::plainTextOf(anna.cardB), "text of Anna");

    CardRow bert;
    ASSERT_TRUE(session.file().readCardByUid(uidOf("Bert"), bert));
    EXPECT_TRUE(shownText(bert.phoneNr).isEmpty());

    CardRow carl;
    ASSERT_TRUE(session.file().readCardByUid(uidOf("Carl"), carl));
    EXPECT_EQ(CardDocument::plainTextOf(carl.cardB), "line one\nline two");
    EXPECT_EQ(carl.modified, "2022.06.06 10:00:00:000");

    // The cards taken from the phone, the updated Anna and the new Carl, join the group from
    // Android.
    EXPECT_EQ(memberTitles("from Android"), QStringList({"Anna", "Carl"}));
}

// ------------------------------------------------------------------ paste

TEST_F(ImportTest, PasteBetweenTwoWindows)
{
    openWith({"Anna", "Bob", "Carl"});
    // The transfer file was removed in SetUp, so the first paste finds nothing.
    EXPECT_FALSE(session.pasteCards());
    EXPECT_EQ(prompts.texts("error"), QStringList({"clipboard empty"}));

    ScriptedPrompts otherPrompts;
    // A second session on the same options stands for another window sharing the transfer file.
    CardFileSession other(otherPrompts, options);
    ASSERT_TRUE(other.createNewFile(options.e_dbdir + "other.qvmdb"));
    ASSERT_TRUE(other.AddNewCard("Dora"));
    ASSERT_TRUE(session.goToCardInView(uidOf("Anna"), true));
    // The card list now has Anna and Bob selected, so only these two are copied.
    session.setRowSelected(session.view().rowOfUid(uidOf("Bob")), true);
    ASSERT_TRUE(session.copySelectedCards());

    EXPECT_TRUE(other.pasteCards());
    QStringList titles;
    for (int row = 0; row < other.view().count(); ++row)
        titles << other.view().displayTitle(row);
    titles.sort();
    EXPECT_EQ(titles, QStringList({"Anna", "Bob", "Dora"}));
    CardRow pasted;
    ASSERT_TRUE(other.file().readCardByTitle("Anna", pasted));
    // Anna's uid is kept in the other file because that file has no card with it.
    EXPECT_EQ(pasted.uid, uidOf("Anna")) << "a uid the file lacks is kept";

    // Pasting into the first window meets the same titles and uids.
    prompts.clear();
    prompts.answer(ScriptedPrompts::duplicateAnswer(Dialog::AddAsNewCard, true));
    // Anna and Bob meet their own titles and uids; one dialog with do-the-same adds both as new
    // cards, so 3 plus 2 make 5.
    EXPECT_TRUE(session.pasteCards());
    EXPECT_EQ(prompts.duplicateDialogs().size(), 1);
    EXPECT_EQ(session.file().cardCount(), 5);
    EXPECT_NE(session.file().rowidOfUid(uidOf("Carl")), 0);
    EXPECT_TRUE(QFile::exists(session.transferFile())) << "the transfer file stays";
}

}  // namespace
