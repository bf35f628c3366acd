// Card commands, groups, history and bookmarks of the session, on real
// card files.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/StoredText.h"
#include "support/CardFileBuilder.h"
#include "support/SessionFixture.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// Exercises the card-file session's commands against card files written to disk by the file
// builder: adding, duplicating, renaming, deleting, copying and cutting cards, managing groups and
// tabs, browsing history and setting bookmarks. CommandsTest builds on the session fixture. It
// adds helpers that write and open a file, patch it with raw SQL, count rows through the open
// session's database, read titles from the current view and select rows. Helpers that read cards,
// groups or the view go through the open session, so a test opens a file before using them. sql
// opens its own connection and is used only while the session has the file closed. Prompts are
// cleared after opening, so expectations see only what the commands under test showed.
std::string str(const QString& text)
{
    return text.toStdString();
}

// Each TEST_F runs on a fresh instance of this fixture, which gets session, prompts and options
// from SessionFixture.
class CommandsTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Removes any transfer file left over from an earlier test, so the copy and cut tests read
        // only what their own command wrote; QFile::remove just returns false when there is
        // nothing to remove.
        QFile::remove(session.transferFile());
    }

    // Opens a file with the given cards.
    void openWith(const QStringList& titles)
    {
        // The builder writes a fresh file on each call, so a test that loops over cases starts
        // every case from the same cards.
        file = newFile().titles(titles).write();
        ASSERT_TRUE(session.Open_qvmdb(file, true, false));
        // Clearing after the open keeps later prompt expectations limited to the commands the test
        // itself runs.
        prompts.clear();
    }

    // Runs SQL with text parameters on the file while it is closed.
    void sql(const QString& statement, const QStringList& params = {})
    {
        // Opens a second connection on the path, so the session must not hold the file open at the
        // same time.
        Database db;
        db.open(file);
        Statement st = db.prepare(statement);
        // Parameters bind to positional placeholders counted from 1, so the first string fills the
        // first question mark.
        for (int i = 0; i < params.size(); ++i)
            st.bind(i + 1, params[i]);
        st.run();
    }

    // Runs a single-value query on the session's own connection, so it sees the session's writes,
    // and returns the first column of the first row.
    qint64 count(const QString& query, const QStringList& params = {})
    {
        Statement st = session.db().prepare(query);
        for (int i = 0; i < params.size(); ++i)
            st.bind(i + 1, params[i]);
        // One step is enough because a count(*) query always yields exactly one row.
        st.step();
        return st.int64(0);
    }

    // Reads display titles row by row from the session's view, so the list reflects the shown
    // group and filter rather than the whole file.
    QStringList titles() const
    {
        QStringList list;
        for (int row = 0; row < session.view().count(); ++row)
            list << session.view().displayTitle(row);
        return list;
    }

    // Looks the title up in the file, not the view, so it also finds cards that the shown group or
    // filter hides.
    QString uidOf(const QString& title) { return test::cardByTitle(session.file(), title).uid; }

    // Reads the row straight from the file; EXPECT rather than ASSERT lets the test go on, with
    // the uid printed in the failure message.
    CardRow stored(const QString& uid)
    {
        CardRow row;
        EXPECT_TRUE(session.file().readCardByUid(uid, row)) << str(uid);
        return row;
    }

    QString currentTitle() const
    {
        return session.currentCard() ? shownText(session.currentCard()->title) : QString("<none>");
    }

    // The first title becomes current; all of them are selected.
    void select(const QStringList& titles)
    {
        // Going to the first title makes it current before any row is marked; the loop marks that
        // title again, so the current card is always among the selected rows.
        ASSERT_TRUE(session.goToCardInView(uidOf(titles.first()), true)) << str(titles.first());
        for (const QString& title : titles) {
            // Rows are looked up in the view, so every title must pass the shown group and filter.
            // A failed ASSERT here returns only from this helper, not from the calling test.
            const int row = session.view().rowOfUid(uidOf(title));
            ASSERT_GE(row, 0) << str(title) << " is not in view";
            session.setRowSelected(row, true);
        }
    }

    // Adds the group through the session, then reads it back by title to return its uid; both
    // steps use EXPECT, so a refused title is reported while the test goes on with whatever uid
    // the read left.
    QString addGroup(const QString& title)
    {
        EXPECT_TRUE(session.AddNewGroup(title));
        CardFile::Group group;
        EXPECT_TRUE(session.file().readGroupByTitle(title, group)) << str(title);
        return group.uid;
    }

    // Writes each membership directly through the file object rather than through a session
    // command; the first refusal stops the helper.
    void addMembers(const QString& groupUid, const QStringList& titles)
    {
        for (const QString& title : titles)
            ASSERT_TRUE(session.file().addMembership(groupUid, uidOf(title)));
    }

    // Lists groups in the order session.groups() gives them; the Ctrl+Tab test shows that this
    // order follows the sort-by-title option.
    QStringList groupTitles()
    {
        QStringList list;
        for (const CardFile::Group& g : session.groups())
            list << shownText(g.title);
        return list;
    }

    // Finds the bookmark by its acNr rather than by list position; ADD_FAILURE records a non-fatal
    // failure and a default Bookmark is returned, so callers can still compare its fields.
    CardFile::Bookmark bookmark(int n)
    {
        for (const CardFile::Bookmark& b : session.bookmarks())
            if (b.acNr == n)
                return b;
        ADD_FAILURE() << "no bookmark row " << n;
        return {};
    }

    // Path of the file the test last wrote, set by openWith or directly by tests that patch the
    // file before opening it.
    QString file;
};

// ------------------------------------------------------------------ new card

TEST_F(CommandsTest, NewCardRefusesTitlesOfBlanksAndControlsOnly)
{
    openWith({"Apple"});
    struct Case {
        QString title;
        bool added;
    };
    // Titles made only of whitespace and control characters are refused, while a control character
    // followed by a letter counts as content.
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {"\t \r\n", false},
        {QString::fromUtf8("\x01\x02\x1f"), false},
        {QString(" ") + QChar(0x7f) + QChar(0x85) + " ", false},
        // Only the ends are trimmed, and only for the check: kept as typed.
        {QString::fromUtf8("\x01x "), true},
        {"  spaced  ", true},
    };
    for (const Case& c : cases) {
        // The trace prints the title as hex bytes, because blank and control titles are invisible
        // in test output.
        SCOPED_TRACE(str(c.title.toUtf8().toHex()));
        prompts.clear();
        const qint64 before = session.file().cardCount();
        EXPECT_EQ(session.AddNewCard(c.title), c.added);
        // The card count grows by exactly one when the title is added and stays put when it is
        // refused.
        EXPECT_EQ(session.file().cardCount(), before + (c.added ? 1 : 0));
        if (c.added) {
            EXPECT_TRUE(prompts.shown().isEmpty());
            // The stored title equals c.title untrimmed; for example, "  spaced  " keeps both
            // pairs of spaces.
            EXPECT_EQ(session.currentCard()->title, c.title);
        } else {
            EXPECT_EQ(prompts.texts(), QStringList({"Card with empty title not added."}));
            // value(0) yields a default entry when nothing was shown, so an empty prompt list
            // makes this check fail instead of crashing.
            EXPECT_EQ(prompts.shown().value(0).kind, "warning");
        }
    }
}

TEST_F(CommandsTest, NewCardJoinsTheShownGroupOnly)
{
    openWith({"Apple", "Banana"});
    const QString work = addGroup("Work");
    addGroup("Home");
    addMembers(work, {"Apple"});

    // With Work shown, the new card becomes a member of Work only; Home gets nothing.
    ASSERT_TRUE(session.selectGroup(work));
    ASSERT_TRUE(session.AddNewCard("Meeting"));
    const QString meeting = session.currentUid();
    EXPECT_EQ(session.groupUid(), work);
    // The view lists Apple and the new Meeting, so the new card is visible inside the group tab.
    EXPECT_EQ(titles(), QStringList({"Apple", "Meeting"}));
    EXPECT_EQ(session.file().groupsOfCard(meeting), QStringList({work}));

    // Under the All tab a new card joins no group, so Work keeps two members: Apple and Meeting.
    session.selectAllTab();
    ASSERT_TRUE(session.AddNewCard("Loose"));
    EXPECT_TRUE(session.file().groupsOfCard(session.currentUid()).isEmpty());
    EXPECT_EQ(session.file().memberCount(work), 2);
}

TEST_F(CommandsTest, NewCardClearsTheFilterAndBecomesCurrent)
{
    openWith({"Apple", "Banana", "Cherry"});
    // The filter "ch" leaves only Cherry, and Date would not match it, so adding Date must clear
    // the filter for the new card to show.
    session.setFilterText("ch");
    ASSERT_EQ(titles(), QStringList({"Cherry"}));

    ASSERT_TRUE(session.AddNewCard("Date", "sweet"));
    EXPECT_EQ(session.filterText(), "");
    EXPECT_EQ(titles(), QStringList({"Apple", "Banana", "Cherry", "Date"}));
    EXPECT_EQ(currentTitle(), "Date");
    // Only the new card is selected; Cherry, selected before, is dropped.
    EXPECT_EQ(session.selectedUids(), QStringList({session.currentUid()}));
    const CardRow row = stored(session.currentUid());
    // The second argument to AddNewCard becomes the body, read back here as plain text.
    EXPECT_EQ(CardDocument::plainTextOf(row.cardB), "sweet");
    EXPECT_EQ(row.locked, 0);
    EXPECT_EQ(row.icon(), -1);
    EXPECT_EQ(session.state_current(), Activity::Idle);
}

// ----------------------------------------------------------------- duplicate

TEST_F(CommandsTest, DuplicateCopiesEverythingButIdentityAndGroups)
{
    // The file is patched before opening, so Source carries non-default values in every column the
    // copy must carry.
    file = newFile().titles({"Source", "Other"}).write();
    sql("UPDATE cards SET locked = 1, iconID = 7, settings = 'color=255', phoneNr = ?, location = ?, "
        "cardT = 'plain', cardX = 'extra', created = '2001.02.03 04:05:06:007', "
        "modified = '2001.02.03 04:05:06:007' WHERE title = 'Source'",
        {QString("007") + kNumberGuard, "lat/lng: (54.687, 25.279)"});
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    const QString work = addGroup("Work");
    const QString home = addGroup("Home");
    addMembers(work, {"Source"});
    addMembers(home, {"Source"});
    const CardRow source = stored(uidOf("Source"));

    // Source belongs to both Work and Home, but the copy is made while Work is shown, so it joins
    // Work alone.
    ASSERT_TRUE(session.selectGroup(work));
    ASSERT_EQ(session.currentUid(), source.uid);
    ASSERT_TRUE(session.CloneCurrCard("Copy"));

    const CardRow copy = stored(session.currentUid());
    EXPECT_EQ(copy.title, "Copy");
    EXPECT_NE(copy.uid, source.uid);
    // Created and modified are fresh on the copy; the patch gave the source a fixed past time, so
    // equal values would mean they were copied.
    EXPECT_NE(copy.created, source.created);
    EXPECT_NE(copy.modified, source.modified);
    EXPECT_TRUE(copy.isLocked());
    // c_color is read from settings, where the patch stored "color=255".
    EXPECT_EQ(copy.c_color, 255);
    EXPECT_EQ(copy.settings, source.settings);
    EXPECT_EQ(copy.icon(), 7);
    EXPECT_EQ(copy.cardB, source.cardB);
    EXPECT_EQ(copy.cardT, "plain");
    EXPECT_EQ(copy.cardX, "extra");
    EXPECT_EQ(copy.phoneNr, source.phoneNr);
    EXPECT_EQ(copy.location, source.location);
    EXPECT_EQ(session.file().groupsOfCard(copy.uid), QStringList({work}));
    EXPECT_EQ(titles(), QStringList({"Source", "Copy"}));
    // The source is untouched.
    const CardRow after = stored(source.uid);
    EXPECT_EQ(after.title, source.title);
    // An unchanged modified time shows that the source row was not rewritten.
    EXPECT_EQ(after.modified, source.modified);
}

TEST_F(CommandsTest, DuplicateWithABlankTitleChangesNothing)
{
    openWith({"Source"});
    const qint64 before = session.file().cardCount();
    // A blank title is refused before anything is written, so the card count and the current card
    // stay as they were.
    EXPECT_FALSE(session.CloneCurrCard("  "));
    EXPECT_EQ(prompts.texts("warning"), QStringList({"Card with empty title not added."}));
    EXPECT_EQ(session.file().cardCount(), before);
    EXPECT_EQ(currentTitle(), "Source");
}

// -------------------------------------------------------------------- rename

TEST_F(CommandsTest, RenameStoresTheTextAsTyped)
{
    openWith({"Name"});
    const QString uid = session.currentUid();
    // Unlike new cards, rename accepts empty and blank titles without a warning and stores them
    // unchanged.
    for (const QString& title : QStringList{"", "   "}) {
        SCOPED_TRACE("[" + str(title) + "]");
        ASSERT_TRUE(session.renameCurrentCard(title));
        EXPECT_EQ(shownText(stored(uid).title), title);
        // Renaming keeps the card's uid and adds no card.
        EXPECT_EQ(session.currentUid(), uid);
        EXPECT_EQ(session.file().cardCount(), 1);
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
    // The number guard still applies.
    ASSERT_TRUE(session.renameCurrentCard("42"));
    // Read raw, the stored title is "42" with kNumberGuard appended.
    EXPECT_EQ(stored(uid).title, QString("42") + kNumberGuard);
}

// -------------------------------------------------------------------- delete

TEST_F(CommandsTest, DeleteSkipsLockedCardsAndMovesToTheNextCard)
{
    struct Case {
        const char* name;
        QStringList selected;
        QString locked;  // empty: none
        QStringList left;
        QString current;
    };
    // In the first case, b, c and d are selected with c locked: b and d go, leaving a, c and e,
    // and the current card moves past the deleted block to e. When the locked d is the last
    // selected row, d stays current. Deleting d and e, the last rows, leaves c current because
    // nothing follows them.
    const Case cases[] = {
        {"locked in the middle", {"b", "c", "d"}, "c", {"a", "c", "e"}, "e"},
        {"locked last", {"b", "c", "d"}, "d", {"a", "d", "e"}, "d"},
        {"the last rows", {"d", "e"}, "", {"a", "b", "c"}, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // Each case reopens a freshly written file and closes it at the end, so locks and
        // deletions do not carry over into the next case.
        openWith({"a", "b", "c", "d", "e"});
        // Every card is put in a group, so the test can check that deletion also removes
        // membership rows.
        const QString group = addGroup("Everything");
        addMembers(group, {"a", "b", "c", "d", "e"});
        if (!c.locked.isEmpty()) {
            select({c.locked});
            // Locking works on the selection, so the card to lock is selected on its own first.
            session.SetCardsLocked(true);
        }
        // The uids are taken before deletion, because uidOf can no longer find cards once they are
        // deleted.
        QStringList selectedUids;
        for (const QString& t : c.selected)
            selectedUids << uidOf(t);
        select(c.selected);
        // Cleared again, so the info check sees only the prompts of the delete.
        prompts.clear();

        session.DeleteSelectedCards();
        EXPECT_EQ(titles(), c.left);
        EXPECT_EQ(currentTitle(), c.current);
        EXPECT_EQ(prompts.texts("info"),
                  c.locked.isEmpty() ? QStringList() : QStringList({"locked cards will not be deleted"}));
        EXPECT_EQ(session.file().cardCount(), c.left.size());
        // A kept card still has its one membership row; a deleted card has none left in
        // groupscards.
        for (const QString& uid : selectedUids) {
            const bool kept = session.file().cardExists(uid);
            EXPECT_EQ(count("SELECT count(*) FROM groupscards WHERE cuid = ?", {uid}), kept ? 1 : 0);
        }
        EXPECT_EQ(session.state_current(), Activity::Idle);
        session.closeFile();
    }
}

TEST_F(CommandsTest, LockedCardStaysAlsoWhenUnlockedForTheMoment)
{
    openWith({"a", "b"});
    select({"a"});
    session.SetCardsLocked(true);
    // A temporary unlock allows editing but does not make the card deletable: both cards stay, and
    // the same info prompt is shown.
    session.unlockTemporarily();
    session.DeleteSelectedCards();
    EXPECT_EQ(session.file().cardCount(), 2);
    EXPECT_EQ(prompts.texts("info"), QStringList({"locked cards will not be deleted"}));
}

TEST_F(CommandsTest, DeleteKeyRemovesFromTheShownGroupAndDeletesOnAll)
{
    struct Case {
        const char* name;
        bool groupShown;
        qint64 cardsLeft;
    };
    // In a group tab the Delete key only removes membership, so three cards remain; under All it
    // deletes b, leaving two.
    const Case cases[] = {
        {"group shown: out of the group, still in the file", true, 3},
        {"all shown: deleted", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith({"a", "b", "c"});
        const QString group = addGroup("Work");
        addMembers(group, {"a", "b", "c"});
        if (c.groupShown) {
            ASSERT_TRUE(session.selectGroup(group));
        }
        const QString b = uidOf("b");
        select({"b"});
        prompts.clear();

        session.deleteKeyPressed();
        EXPECT_EQ(titles(), QStringList({"a", "c"}));
        EXPECT_EQ(session.file().cardCount(), c.cardsLeft);
        // b still exists exactly when the group was shown.
        EXPECT_EQ(session.file().cardExists(b), c.groupShown);
        // In both cases, b's membership in Work is gone.
        EXPECT_FALSE(session.file().membershipExists(group, b));
        // The key asks nothing.
        for (const ScriptedPrompts::Shown& shown : prompts.shown())
            EXPECT_FALSE(shown.kind.startsWith("confirm")) << str(shown.text);
        // Closed so that the next case's openWith starts on a new file.
        session.closeFile();
    }
}

TEST_F(CommandsTest, TemporaryUnlockLastsUntilAnotherCardIsShownAndWritesNoLock)
{
    openWith({"a", "b"});
    select({"a"});
    session.SetCardsLocked(true);
    // A locked card that has not been temporarily unlocked cannot be edited.
    ASSERT_FALSE(session.CanEditCard());
    // Modified is cleared here, so the next check shows that the unlock itself marks nothing as
    // changed.
    session.setModified(false);

    session.unlockTemporarily();
    EXPECT_TRUE(session.CanEditCard());
    // IscardLocked still reports the stored lock while CanEditCard is true.
    EXPECT_TRUE(session.IscardLocked());
    EXPECT_FALSE(session.isModified());
    // An edit made meanwhile is stored with the card, which stays locked.
    session.editCurrentCard()->phoneNr = "42";
    // Moving to another row ends the temporary unlock and stores the pending edit.
    ASSERT_TRUE(session.goToRow(1));
    EXPECT_FALSE(session.temporaryUnlocked());
    const CardRow a = stored(uidOf("a"));
    EXPECT_EQ(shownText(a.phoneNr), "42");
    EXPECT_EQ(a.locked, 1);
    // Back on a, the lock applies again.
    ASSERT_TRUE(session.goToRow(0));
    EXPECT_FALSE(session.CanEditCard());
}

// ----------------------------------------------------------- copy and cut

TEST_F(CommandsTest, CopyWritesWholeRowsToAFreshTransferFile)
{
    openWith({"One", "Two", "Three"});
    select({"One"});
    // Colors One, so the test can check that the copy carries the color kept in settings.
    session.setCardsColor(255);
    const QString work = addGroup("Work");
    // The cards have memberships, yet the transfer file is expected to hold no group rows.
    addMembers(work, {"One", "Three"});
    select({"One", "Three"});

    // Copy shows exactly one showOnce prompt and leaves the card count at three.
    ASSERT_TRUE(session.copySelectedCards());
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown()[0].kind, "showOnce");
    EXPECT_EQ(prompts.shown()[0].caption, "Copy Card(s)");
    EXPECT_EQ(prompts.shown()[0].text, "Copied cards can be pasted to other Brevann program instance");
    EXPECT_EQ(session.file().cardCount(), 3);

    // Opens the transfer file read-only and with create turned off, checks that it holds exactly
    // three tables with groups and groupscards empty, and returns its cards in rowid order.
    auto transferred = [&] {
        Database clip;
        Database::OpenOptions ro;
        ro.create = false;
        ro.readOnly = true;
        clip.open(session.transferFile(), ro);
        QStringList tables;
        // Sorting the table names gives a fixed order to compare against.
        Statement st = clip.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (st.step())
            tables << st.text(0);
        EXPECT_EQ(tables, QStringList({"cards", "groups", "groupscards"}));
        EXPECT_EQ(clip.scalar("SELECT count(*) FROM groups").toInt(), 0);
        EXPECT_EQ(clip.scalar("SELECT count(*) FROM groupscards").toInt(), 0);
        CardFile cards(clip);
        QList<CardRow> rows;
        // Ordering by rowid makes the expected order, One then Three, depend on the order in which
        // the rows were written.
        Statement uids = clip.prepare("SELECT uid FROM cards ORDER BY rowid");
        while (uids.step()) {
            CardRow row;
            EXPECT_TRUE(cards.readCardByUid(uids.text(0), row));
            rows << row;
        }
        return rows;
    };

    const QList<CardRow> rows = transferred();
    ASSERT_EQ(rows.size(), 2);
    const QString expected[] = {uidOf("One"), uidOf("Three")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CardRow original = stored(expected[i]);
        const CardRow& row = rows[i];
        EXPECT_EQ(row.uid, original.uid);
        EXPECT_EQ(row.title, original.title);
        EXPECT_EQ(row.cardB, original.cardB);
        // A non-empty body rules out both sides being empty and comparing equal.
        EXPECT_FALSE(row.cardB.isEmpty());
        EXPECT_EQ(row.cardT, original.cardT);
        EXPECT_EQ(row.cardX, original.cardX);
        EXPECT_EQ(row.created, original.created);
        EXPECT_EQ(row.modified, original.modified);
        EXPECT_EQ(row.phoneNr, original.phoneNr);
        EXPECT_EQ(row.iconID, original.iconID);
        EXPECT_EQ(row.locked, original.locked);
        EXPECT_EQ(row.location, original.location);
        EXPECT_EQ(row.settings, original.settings);
    }
    // Only One was colored, so its 255 must survive the copy.
    EXPECT_EQ(rows[0].c_color, 255);

    // A second copy replaces the file.
    select({"Two"});
    // The second copy holds only Two, so the earlier transfer file was replaced, not added to.
    ASSERT_TRUE(session.copySelectedCards());
    const QList<CardRow> again = transferred();
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].uid, uidOf("Two"));
}

TEST_F(CommandsTest, CutCopiesALockedCardAndKeepsIt)
{
    openWith({"Locked", "Free"});
    select({"Locked"});
    session.SetCardsLocked(true);
    // Locked is locked on its own first; then both cards are selected for the cut.
    select({"Locked", "Free"});
    const QString locked = uidOf("Locked");
    const QString free = uidOf("Free");
    // Cut copies both cards but deletes only Free; the locked card stays, and the info prompt says
    // so.
    session.cutSelectedCards();
    EXPECT_EQ(titles(), QStringList({"Locked"}));
    EXPECT_EQ(prompts.texts("info"), QStringList({"locked cards will not be deleted"}));

    Database clip;
    // The transfer file holds both cards, including the locked one that was kept.
    clip.open(session.transferFile());
    EXPECT_EQ(clip.scalar("SELECT count(*) FROM cards").toInt(), 2);
    CardFile cards(clip);
    EXPECT_TRUE(cards.cardExists(locked));
    EXPECT_TRUE(cards.cardExists(free));
}

// -------------------------------------------------------------------- groups

TEST_F(CommandsTest, NewGroupTitlesAreExactAndUnique)
{
    openWith({"Apple"});
    EXPECT_TRUE(session.AddNewGroup("Work"));
    // The same title a second time is refused, and the shown tab stays at All.
    EXPECT_FALSE(session.AddNewGroup("Work"));
    EXPECT_EQ(session.groupUid(), "");
    // Through the command: the existing group's tab is selected.
    EXPECT_TRUE(session.AddNewGroup("Work", {}, true));
    EXPECT_EQ(groupTitles(), QStringList({"Work"}));
    CardFile::Group work;
    ASSERT_TRUE(session.file().readGroupByTitle("Work", work));
    EXPECT_EQ(session.groupUid(), work.uid);

    // Blank titles are refused even through the command path, and the shown group stays Work.
    for (const QString& blank : QStringList{"", "  ", "\t"})
        EXPECT_FALSE(session.AddNewGroup(blank, {}, true));
    EXPECT_EQ(groupTitles(), QStringList({"Work"}));
    EXPECT_EQ(session.groupUid(), work.uid);

    // Case matters; "&" is kept; a number title gets the guard.
    EXPECT_TRUE(session.AddNewGroup("work"));
    EXPECT_TRUE(session.AddNewGroup("Tom & Jerry", "cartoon"));
    EXPECT_TRUE(session.AddNewGroup("2023"));
    EXPECT_EQ(groupTitles(), QStringList({"Work", "work", "Tom & Jerry", "2023"}));
    CardFile::Group found;
    ASSERT_TRUE(session.file().readGroupByTitle("Tom & Jerry", found));
    EXPECT_EQ(found.title, "Tom & Jerry");
    EXPECT_EQ(found.notes, "cartoon");
    // A lookup with a doubled ampersand finds nothing, so "&" was stored as a single character.
    EXPECT_FALSE(session.file().readGroupByTitle("Tom && Jerry", found));
    ASSERT_TRUE(session.file().readGroupByTitle("2023", found));
    EXPECT_EQ(found.title, QString("2023") + kNumberGuard);
    // The title is stored with kNumberGuard appended, yet a lookup by "2023" finds it and a second
    // "2023" is refused.
    EXPECT_FALSE(session.AddNewGroup("2023"));
    // None of these adds or refusals showed a prompt.
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(CommandsTest, AddingSelectedCardsCountsOnlyNewMembers)
{
    openWith({"a", "b", "c", "d"});
    const QString work = addGroup("Work");
    addMembers(work, {"b"});
    select({"a", "b", "c"});
    // b is already a member, so only a and c count: the return value and the message say 2, and
    // Work ends with three members.
    EXPECT_EQ(session.addSelectedCardsToGroup(work), 2);
    EXPECT_EQ(prompts.texts("info"), QStringList({"2 cards added to group Work"}));
    EXPECT_EQ(session.file().memberCount(work), 3);
    // A membership row whose card is gone is not a member the list shows.
    ASSERT_TRUE(session.file().addMembership(work, "{00000000-0000-0000-0000-000000000000}"));
    EXPECT_EQ(session.file().memberCount(work), 3);

    // A number title is told as shown.
    const QString year = addGroup("2023");
    prompts.clear();
    // a, b and c are still selected and all are new to 2023, so three are added; the message names
    // the group as shown.
    EXPECT_EQ(session.addSelectedCardsToGroup(year), 3);
    EXPECT_EQ(prompts.texts("info"), QStringList({"3 cards added to group 2023"}));

    ASSERT_TRUE(session.selectGroup(work));
    select({"a", "c"});
    // Removing a and c from Work, the shown group, leaves only b in view, and 2023's three members
    // are untouched.
    session.removeSelectedCardsFromGroup(work);
    EXPECT_EQ(titles(), QStringList({"b"}));
    EXPECT_EQ(session.file().memberCount(year), 3);
}

TEST_F(CommandsTest, DeletingTheShownGroupKeepsItsCards)
{
    openWith({"a", "b", "c"});
    const QString work = addGroup("Work");
    const QString home = addGroup("Home");
    addMembers(work, {"a", "b"});
    addMembers(home, {"b"});
    ASSERT_TRUE(session.selectGroup(work));
    ASSERT_EQ(titles(), QStringList({"a", "b"}));

    // Deleting the shown group switches the view to All and drops the group's membership rows,
    // while cards a and b and Home's membership of b remain.
    session.deleteGroup(work);
    EXPECT_EQ(session.groupUid(), "");
    EXPECT_EQ(titles(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(groupTitles(), QStringList({"Home"}));
    EXPECT_EQ(count("SELECT count(*) FROM groupscards WHERE guid = ?", {work}), 0);
    EXPECT_EQ(session.file().memberCount(home), 1);
    // The deleted group can no longer be selected.
    EXPECT_FALSE(session.selectGroup(work));
}

TEST_F(CommandsTest, GroupViewAppliesTheFilter)
{
    openWith({"Banana", "ANNA", "plan", "Apple"});
    const QString work = addGroup("Work");
    addMembers(work, {"Banana", "plan", "Apple"});
    ASSERT_TRUE(session.selectGroup(work));
    // Matching ignores case and looks for the text anywhere in the title: "an" matches Banana,
    // ANNA and plan but not Apple, and ANNA is not in Work.
    session.setFilterText("an");
    EXPECT_EQ(titles(), QStringList({"Banana", "plan"}));
    // The filter stays when the tab changes.
    session.selectAllTab();
    // ANNA appears under All, showing that the filter was kept across the tab change.
    EXPECT_EQ(titles(), QStringList({"Banana", "ANNA", "plan"}));
}

TEST_F(CommandsTest, CtrlTabCyclesThroughTheTabsAndAll)
{
    openWith({"a"});
    // The groups are added in an order that differs from their case-insensitive title order, so
    // the two settings give different tab orders.
    addGroup("Zeta");
    addGroup("alpha");
    addGroup("Mid");
    struct Case {
        bool sorted;
        QStringList order;
    };
    const Case cases[] = {
        {false, {"Zeta", "alpha", "Mid"}},
        {true, {"alpha", "Mid", "Zeta"}},
    };
    // Names the shown tab: "all" when no group uid is set, otherwise the group's raw title, or "?"
    // if that uid cannot be read.
    auto shown = [&] {
        CardFile::Group g;
        return session.groupUid().isEmpty() ? QString("all")
                                            : (session.file().readGroup(session.groupUid(), g) ? g.title : "?");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sorted ? "sorted" : "stored order");
        session.setSortGroupsByTitle(c.sorted);
        EXPECT_EQ(groupTitles(), c.order);
        session.selectAllTab();
        QStringList forward;
        // Four steps from All cover the three groups and then wrap back to all.
        for (int i = 0; i < 4; ++i) {
            session.selectNextGroup();
            forward << shown();
        }
        EXPECT_EQ(forward, c.order + QStringList{"all"});
        QStringList backward;
        for (int i = 0; i < 4; ++i) {
            session.selectPreviousGroup();
            backward << shown();
        }
        // Going backward from All visits the groups in reverse order and then wraps back to all.
        EXPECT_EQ(backward, (QStringList{c.order[2], c.order[1], c.order[0], "all"}));
    }
}

TEST_F(CommandsTest, UncheckingTheShownGroupKeepsTheCardInSightUnderAll)
{
    openWith({"a", "b", "c"});
    const QString work = addGroup("Work");
    addMembers(work, {"a", "b"});
    ASSERT_TRUE(session.selectGroup(work));
    // The filter "b" inside Work leaves only b, which becomes current.
    session.setFilterText("b");
    ASSERT_EQ(currentTitle(), "b");
    const QString b = session.currentUid();

    // Taking the current card out of the shown group switches the view to All, so b stays current
    // and visible.
    session.setCurrentCardMember(work, false);
    EXPECT_EQ(session.groupUid(), "");
    EXPECT_EQ(session.currentUid(), b);
    EXPECT_GE(session.view().rowOfUid(b), 0);
    EXPECT_FALSE(session.file().membershipExists(work, b));

    // Checking a group that is not shown changes nothing in view.
    const QString home = addGroup("Home");
    // Home is not shown, so adding b to it leaves the current card and the view alone; b's only
    // group is now Home.
    session.setCurrentCardMember(home, true);
    EXPECT_EQ(session.currentUid(), b);
    EXPECT_EQ(session.currentCardGroups(), QStringList({home}));
}

TEST_F(CommandsTest, StartupGroupOpensWhenItStillExists)
{
    // Each pass writes a new file, makes Work the startup group, optionally deletes Work, closes
    // the file and reopens it with a second session.
    for (bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "present");
        openWith({"a", "b"});
        const QString work = addGroup("Work");
        addMembers(work, {"b"});
        session.setStartupGroup(work);
        if (deleted)
            session.file().deleteGroup(work);
        session.closeFile();

        CardFileSession again(prompts, options);
        ASSERT_TRUE(again.Open_qvmdb(file, true, false));
        // When Work is present, the reopened session opens on Work, showing just b; when Work was
        // deleted, it opens on All, showing both cards. Either way a card is current.
        EXPECT_EQ(again.groupUid(), deleted ? QString() : work);
        EXPECT_EQ(again.cardCount(), deleted ? 2 : 1);
        ASSERT_NE(again.currentCard(), nullptr);
        again.closeFile();
    }
}

// ------------------------------------------------------------------- history

TEST_F(CommandsTest, HistoryBehavesLikeABrowser)
{
    openWith({"A", "B", "C", "D", "E"});
    // Only cards passed to recordVisit join the history; going to a card alone does not, as the
    // unrecorded-card test shows.
    auto visit = [&](const QString& title) {
        ASSERT_TRUE(session.goToCardByTitle(title));
        session.recordVisit();
    };
    auto trail = [&] {
        QStringList list;
        for (const QString& uid : session.history().uids())
            list << shownText(stored(uid).title);
        return list;
    };
    // Opening recorded the first card.
    EXPECT_EQ(trail(), QStringList({"A"}));
    // Opening already recorded A, so visiting A adds nothing, and B visited twice is recorded
    // once, giving the trail A, B, C.
    visit("A");
    visit("B");
    visit("B");
    visit("C");
    EXPECT_EQ(trail(), QStringList({"A", "B", "C"}));
    EXPECT_TRUE(session.history().canGoBack());
    EXPECT_FALSE(session.history().canGoForward());

    session.historyBack();
    session.historyBack();
    EXPECT_EQ(currentTitle(), "A");
    // current() counts from 1: two steps back from C at position 3 reach A at position 1.
    EXPECT_EQ(session.history().current(), 1);
    EXPECT_FALSE(session.history().canGoBack());
    EXPECT_TRUE(session.history().canGoForward());
    // Recording the card already at the current position leaves the forward entries intact.
    session.recordVisit();
    EXPECT_EQ(trail(), QStringList({"A", "B", "C"}));

    session.historyForward();
    EXPECT_EQ(currentTitle(), "B");
    session.historyBack();
    EXPECT_EQ(currentTitle(), "A");

    // Visiting D from A drops the forward entries B and C, as a browser does, leaving A and D with
    // current at 2.
    visit("D");
    EXPECT_EQ(trail(), QStringList({"A", "D"}));
    EXPECT_EQ(session.history().current(), 2);
    EXPECT_FALSE(session.history().canGoForward());
    EXPECT_TRUE(session.history().canGoBack());
}

TEST_F(CommandsTest, BackFromAnUnrecordedCardReturnsToTheLastRecorded)
{
    openWith({"A", "B", "C", "D", "E"});
    for (const QString& title : QStringList{"B", "C"}) {
        ASSERT_TRUE(session.goToCardByTitle(title));
        session.recordVisit();
    }
    ASSERT_TRUE(session.goToCardByTitle("E"));  // selected, editor not entered
    // Going back from the unrecorded E lands on C, the last recorded entry, and current stays at 3
    // instead of stepping back.
    session.historyBack();
    EXPECT_EQ(currentTitle(), "C");
    EXPECT_EQ(session.history().current(), 3);
    session.historyBack();
    EXPECT_EQ(currentTitle(), "B");
}

TEST_F(CommandsTest, GoingBackClearsTheFilterAndShowsAll)
{
    openWith({"apple", "banana", "cherry"});
    const QString fruit = addGroup("Fruit");
    addMembers(fruit, {"apple", "banana"});
    for (const QString& title : QStringList{"apple", "banana"}) {
        ASSERT_TRUE(session.goToCardByTitle(title));
        session.recordVisit();
    }
    // The target card is visible in the shown group and the filter.
    ASSERT_TRUE(session.selectGroup(fruit));
    session.setFilterText("a");
    ASSERT_TRUE(session.goToCardInView(uidOf("banana"), true));
    // Going back resets the filter and the group tab to All, so all three cards show.
    session.historyBack();
    EXPECT_EQ(currentTitle(), "apple");
    EXPECT_EQ(session.filterText(), "");
    EXPECT_EQ(session.groupUid(), "");
    EXPECT_EQ(session.cardCount(), 3);
}

TEST_F(CommandsTest, HistoryEntryOfADeletedCardGoesNowhere)
{
    openWith({"A", "B", "C"});
    for (const QString& title : QStringList{"B", "C"}) {
        ASSERT_TRUE(session.goToCardByTitle(title));
        session.recordVisit();
    }
    // B is deleted after it was recorded, which leaves a history entry pointing at a missing card.
    select({"B"});
    session.DeleteSelectedCards();
    ASSERT_TRUE(session.goToCardByTitle("C"));
    // Going back moves the position to 2, but with B gone the session stays on C and shows no
    // error.
    session.historyBack();
    EXPECT_EQ(currentTitle(), "C");
    EXPECT_EQ(session.history().current(), 2);
    EXPECT_TRUE(prompts.texts("error").isEmpty());
}

// ----------------------------------------------------------------- bookmarks

TEST_F(CommandsTest, BookmarkOnALockedCardMarksTheBodyAndKeepsTheLock)
{
    file = newFile().titles({"A", "B", "C"}).write();
    const QString old = "2001.02.03 04:05:06:007";
    // B is locked and given an old modified time, so the bookmark's write to the card can be seen.
    sql("UPDATE cards SET locked = 1, modified = ? WHERE title = 'B'", {old});
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.goToCardByTitle("B"));
    const QString b = session.currentUid();

    // Setting bookmark 3 writes a checkpoint into B's body despite the lock; modified changes,
    // while the card stays locked and not editable.
    ASSERT_TRUE(session.setBookmark(3));
    const CardFile::Bookmark mark = bookmark(3);
    EXPECT_EQ(mark.uid, b);
    // The checkpoint is a token in braces, and the stored HTML must contain it.
    EXPECT_TRUE(mark.checkpoint.startsWith('{') && mark.checkpoint.endsWith('}')) << str(mark.checkpoint);
    EXPECT_TRUE(session.bookmarkValid(3));
    const CardRow row = stored(b);
    EXPECT_TRUE(row.isLocked());
    EXPECT_NE(row.modified, old);
    const CardDocument body = CardDocument::decode(row.cardB);
    EXPECT_TRUE(body.html.contains(mark.checkpoint)) << str(body.html);
    // The marker leaves the plain text unchanged, still "text of B".
    EXPECT_EQ(body.plainText.trimmed(), "text of B");
    EXPECT_FALSE(session.CanEditCard());
    EXPECT_EQ(session.state_current(), Activity::Idle);

    // From another card, the bookmark leads back.
    ASSERT_TRUE(session.goToCardByTitle("A"));
    EXPECT_TRUE(session.goToBookmark(3));
    EXPECT_EQ(session.currentUid(), b);

    // Once the card is gone, the next check clears the bookmark.
    select({"B"});
    // B is unlocked first, because locked cards are not deleted.
    session.SetCardsLocked(false);
    select({"B"});
    session.DeleteSelectedCards();
    // bookmarkValid finds B gone and clears the row: uid and checkpoint become null, and going to
    // the bookmark fails.
    EXPECT_FALSE(session.bookmarkValid(3));
    EXPECT_TRUE(bookmark(3).uid.isNull());
    EXPECT_TRUE(bookmark(3).checkpoint.isNull());
    EXPECT_FALSE(session.goToBookmark(3));
}

TEST_F(CommandsTest, DeletingInAGroupKeepsBookmarksOfOtherCards)
{
    openWith({"In", "Out", "Also in"});
    const QString group = addGroup("G");
    addMembers(group, {"In", "Also in"});
    ASSERT_TRUE(session.goToCardByTitle("Out"));
    ASSERT_TRUE(session.setBookmark(1));
    ASSERT_TRUE(session.goToCardByTitle("In"));
    ASSERT_TRUE(session.setBookmark(2));
    ASSERT_TRUE(session.goToCardByTitle("Also in"));
    // Bookmarks 1, 2 and 0 point at Out, In and Also in; only In is deleted.
    ASSERT_TRUE(session.setBookmark(0));

    ASSERT_TRUE(session.selectGroup(group));
    select({"In"});
    session.DeleteSelectedCards();
    // Out is not in the shown group, yet its bookmark survives; only In's bookmark is cleared.
    EXPECT_TRUE(session.bookmarkValid(1));
    EXPECT_EQ(bookmark(1).uid, uidOf("Out"));
    EXPECT_TRUE(session.bookmarkValid(0));
    EXPECT_FALSE(session.bookmarkValid(2));
    EXPECT_TRUE(bookmark(2).uid.isNull());
}

TEST_F(CommandsTest, BookmarkTableIsMendedAtOpen)
{
    struct Case {
        const char* name;
        QStringList statements;  // %A and %B are the uids of cards A and B
        QStringList uids;        // expected uid per acNr 0..9 ("" free)
    };
    // In the first case the table has three rows, two of them pointing at live cards, and the open
    // is expected to rebuild it as ten free rows. In the second case the table keeps its ten rows:
    // A's entry stays, and the entry pointing at a deleted card is freed.
    const Case cases[] = {
        {"three rows",
         {"DELETE FROM bookmarks", "INSERT INTO bookmarks VALUES (0, '%A', '{x}')",
          "INSERT INTO bookmarks VALUES (1, '%B', '{y}')", "INSERT INTO bookmarks VALUES (2, NULL, NULL)"},
         {"", "", "", "", "", "", "", "", "", ""}},
        {"ten rows, one pointing at a deleted card",
         {"UPDATE bookmarks SET uid = '%A', checkpoint = '{x}' WHERE acNr = 4",
          "UPDATE bookmarks SET uid = '{00000000-0000-0000-0000-000000000000}', checkpoint = '{y}' WHERE acNr = 5"},
         {"", "", "", "", "%A", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file = newFile().titles({"A", "B"}).write();
        QString a, b;
        {
            // A throwaway session reads the uids of A and B, then closes, so that sql can patch
            // the file.
            CardFileSession probe(prompts, options);
            ASSERT_TRUE(probe.Open_qvmdb(file, true, false));
            ASSERT_TRUE(probe.goToCardByTitle("A"));
            a = probe.currentUid();
            ASSERT_TRUE(probe.goToCardByTitle("B"));
            b = probe.currentUid();
            probe.closeFile();
        }
        // The loop variable is a copy, so replace does not alter the case's statement list.
        for (QString statement : c.statements)
            sql(statement.replace("%A", a).replace("%B", b));

        ASSERT_TRUE(session.Open_qvmdb(file, true, false));
        const QList<CardFile::Bookmark> marks = session.bookmarks();
        // After the open there are ten rows, numbered 0 to 9 in order.
        ASSERT_EQ(marks.size(), 10);
        for (int n = 0; n < 10; ++n) {
            SCOPED_TRACE(n);
            const QString want = QString(c.uids[n]).replace("%A", a);
            EXPECT_EQ(marks[n].acNr, n);
            EXPECT_EQ(marks[n].uid, want.isEmpty() ? QString() : want);
            // uid and checkpoint are null together, so each row is either fully set or fully free.
            EXPECT_EQ(marks[n].uid.isNull(), marks[n].checkpoint.isNull());
            EXPECT_EQ(session.bookmarkValid(n), !want.isEmpty());
        }
        session.closeFile();
    }
}

}  // namespace
