// Single-card changes (store, add, delete) update the in-memory card list in
// place: the list ends exactly as a full read of the file would give it,
// without reading it again.

#include <QSet>
#include <gtest/gtest.h>

#include "session/CardFileSession.h"
#include "session/CardView.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "support/CardFileBuilder.h"
#include "support/SessionFixture.h"

using namespace brevann;

namespace {

// Helpers compare the session's card list, by title or by uid, with what loading the file fresh
// would give.
class CardListChangeTest : public test::SessionFixture {
protected:
    // Display titles of the session's list, in row order.
    QStringList titles() const
    {
        QStringList list;
        for (int row = 0; row < session.view().count(); ++row)
            list << session.view().displayTitle(row);
        return list;
    }

    // Static so it can read any CardView, including one loaded fresh for comparison; uids tell
    // apart cards that share a title.
    static QStringList uids(const CardView& view)
    {
        QStringList list;
        for (int row = 0; row < view.count(); ++row)
            list << view.rowUid(row);
        return list;
    }

    // The list a full read of the file gives with the session's group,
    // sort and filter.
    QStringList freshUids()
    {
        CardView fresh;
        // Sort first, then load for the session's group, then filter: the same steps the table
        // test uses for its fresh view.
        fresh.setSort(session.view().sortField(), session.view().sortDescending());
        fresh.load(session.file(), session.groupUid());
        fresh.setFilter(session.view().filterText(), session.view().filterFromStart());
        return uids(fresh);
    }

    // Goes to the first row whose display title matches; false when no row does.
    bool goToTitle(const QString& title)
    {
        for (int row = 0; row < session.view().count(); ++row)
            if (session.view().displayTitle(row) == title)
                return session.goToCardInView(session.view().rowUid(row), true);
        return false;
    }
};

TEST_F(CardListChangeTest, StoringAnEditDoesNotReadTheListAgain)
{
    options.cb_SortCards = 0;  // by title
    // Sorted by title, the list reads alpha, bravo, charlie, delta, so row 1 is bravo.
    const QString file = newFile().titles({"delta", "alpha", "charlie", "bravo"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    const CardView* list = &session.view();
    const QString bravoUid = session.view().rowUid(1);

    // Another program renames a card: a list read again would show it.
    {
        // A second connection renames bravo to "zulu" in the file; the inner block ends that
        // connection before the session stores its own edit.
        Database other;
        other.open(file);
        other.prepare("UPDATE cards SET title = ? WHERE uid = ?").bind(1, QString("zulu")).bind(2, bravoUid).run();
    }
    ASSERT_TRUE(goToTitle("charlie"));
    // The edit goes to the card the session holds as current and is stored by postPendingEdit.
    CardRow* edited = session.editCurrentCard();
    ASSERT_NE(edited, nullptr);
    edited->title = "aardvark";
    session.postPendingEdit();

    // The same view object: the list was changed in place, not replaced.
    EXPECT_EQ(&session.view(), list);
    // "bravo", not "zulu", proves the list was not read again; "aardvark" moved from row 2 to row
    // 0 by its new title.
    EXPECT_EQ(titles(), QStringList({"aardvark", "alpha", "bravo", "delta"}));
    EXPECT_EQ(session.currentCard()->title, "aardvark");
    // The current row follows the edited card to row 0, and it is the only selected card.
    EXPECT_EQ(session.currentRow(), 0);
    EXPECT_EQ(session.selectedUids(), QStringList({session.currentUid()}));
}

TEST_F(CardListChangeTest, ChangesKeepTheListSortedAndFilteredAsAFullReadWould)
{
    // Relock stores the selected card through SetCardLocked(false); the cases expect that store to
    // give it the newest modified time.
    enum class Op { Rename, Add, Delete, Relock };
    struct Case {
        const char* name;
        int sort;  // -1 none, 0 title, 1 created, 2 modified, 3 icon
        bool descending;
        QString filter;
        QString group;  // shown group, empty for "all"
        Op op;
        QString card;   // the card renamed or deleted
        QString title;  // new title, or the title of the added card
        QStringList shown;
    };
    // Unsorted, the list keeps the storage order delta, alpha, echo, charlie, bravo; created and
    // modified stamps rise in that order, so "added card by created", descending, puts the new
    // card first, then bravo, charlie, echo, alpha, delta. Under filter "e" only delta, echo and
    // charlie show; renaming echo to "beetle" keeps it shown and moves it to the top.
    const Case cases[] = {
        {"rename moves down",
         0,
         false,
         "",
         "",
         Op::Rename,
         "bravo",
         "zulu",
         {"alpha", "charlie", "delta", "echo", "zulu"}},
        {"rename moves up, descending",
         0,
         true,
         "",
         "",
         Op::Rename,
         "bravo",
         "zulu",
         {"zulu", "echo", "delta", "charlie", "alpha"}},
        {"rename keeps its place unsorted",
         -1,
         false,
         "",
         "",
         Op::Rename,
         "bravo",
         "zulu",
         {"delta", "alpha", "echo", "charlie", "zulu"}},
        {"rename leaves the filter", 0, false, "a", "", Op::Rename, "delta", "echo two", {"alpha", "bravo", "charlie"}},
        {"rename moves within the filter",
         0,
         false,
         "e",
         "",
         Op::Rename,
         "echo",
         "beetle",
         {"beetle", "charlie", "delta"}},
        {"stored card goes last by modified",
         2,
         false,
         "",
         "",
         Op::Relock,
         "alpha",
         "",
         {"delta", "echo", "charlie", "bravo", "alpha"}},
        {"stored card goes first by modified, descending",
         2,
         true,
         "",
         "",
         Op::Relock,
         "echo",
         "",
         {"echo", "bravo", "charlie", "alpha", "delta"}},
        {"added card in title order",
         0,
         false,
         "",
         "",
         Op::Add,
         "",
         "caesar",
         {"alpha", "bravo", "caesar", "charlie", "delta", "echo"}},
        {"added card last unsorted",
         -1,
         false,
         "",
         "",
         Op::Add,
         "",
         "aaa",
         {"delta", "alpha", "echo", "charlie", "bravo", "aaa"}},
        {"added card by created",
         1,
         true,
         "",
         "",
         Op::Add,
         "",
         "new",
         {"new", "bravo", "charlie", "echo", "alpha", "delta"}},
        {"added card joins the shown group", 0, false, "", "Work", Op::Add, "", "beta", {"alpha", "beta", "delta"}},
        {"renamed in a group", 0, false, "", "Work", Op::Rename, "alpha", "omega", {"delta", "omega"}},
        {"deleted", 0, false, "", "", Op::Delete, "charlie", "", {"alpha", "bravo", "delta", "echo"}},
        {"deleted under a filter", 0, false, "e", "", Op::Delete, "delta", "", {"charlie", "echo"}},
        {"deleted in a group", 0, false, "", "Work", Op::Delete, "alpha", "", {"delta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.cb_SortCards = c.sort;
        options.chb_sortDescending = c.descending;
        // Distinct stamps in the order of the cards, so the sorts by time
        // have no ties.
        QList<test::NewCard> cards;
        // Stamps run from day 1 for delta to day 5 for bravo.
        const QStringList names = {"delta", "alpha", "echo", "charlie", "bravo"};
        for (int i = 0; i < names.size(); ++i) {
            const QString stamp = QString("2020.01.0%1 00:00:00:000").arg(i + 1);
            cards.append({.title = names[i], .created = stamp, .modified = stamp});
        }
        // The case's index in the table names its file, so no case opens a file an earlier one
        // changed.
        const QString file = newFile(QString("f%1.qvmdb").arg(&c - cases))
                                 .cards(cards)
                                 .groups({"Work"})
                                 .member("delta", "Work")
                                 .member("alpha", "Work")
                                 .write();
        // A new session per case, closed at the end, so nothing carries from one case into the
        // next.
        CardFileSession s(prompts, options);
        ASSERT_TRUE(s.Open_qvmdb(file, true, false));
        if (!c.group.isEmpty()) {
            // "Work", the only group, holds delta and alpha.
            ASSERT_TRUE(s.selectGroup(s.groups().first().uid));
        }
        // Set even when empty, so an empty filter shows every card of the group.
        s.setFilterText(c.filter);
        const auto select = [&](const QString& title) {
            for (int row = 0; row < s.view().count(); ++row)
                if (s.view().displayTitle(row) == title)
                    return s.goToCardInView(s.view().rowUid(row), true);
            return false;
        };
        switch (c.op) {
        case Op::Rename:
            ASSERT_TRUE(select(c.card));
            ASSERT_TRUE(s.renameCurrentCard(c.title));
            // The renamed card is checked as current only while it is still listed; a rename out
            // of the filter or group leaves it out of the list.
            if (c.shown.contains(c.title)) {
                EXPECT_EQ(s.currentCard()->title, c.title);
            }
            break;
        case Op::Relock:
            ASSERT_TRUE(select(c.card));
            ASSERT_TRUE(s.SetCardLocked(false));
            break;
        case Op::Add:
            ASSERT_TRUE(s.AddNewCard(c.title));
            EXPECT_EQ(s.currentCard()->title, c.title);
            break;
        case Op::Delete:
            ASSERT_TRUE(select(c.card));
            // Deletes the selection that select() just made.
            s.DeleteSelectedCards();
            break;
        }
        QStringList shown;
        for (int row = 0; row < s.view().count(); ++row)
            shown << s.view().displayTitle(row);
        EXPECT_EQ(shown, c.shown);

        CardView fresh;
        fresh.setSort(s.view().sortField(), s.view().sortDescending());
        fresh.load(s.file(), s.groupUid());
        fresh.setFilter(s.view().filterText(), s.view().filterFromStart());
        // Compared by uid: the list changed in place must equal a fresh load with the same group,
        // sort and filter.
        EXPECT_EQ(uids(s.view()), uids(fresh));
        // The current card is the one selected row.
        if (s.currentCard()) {
            EXPECT_EQ(s.selectedUids(), QStringList({s.currentUid()}));
        }
        s.closeFile();
    }
}

TEST_F(CardListChangeTest, DeletingByRowIdNeverTakesAnotherCard)
{
    // "one" and "two" both belong to group G, so the deletes must also remove memberships.
    const QString file =
        newFile().titles({"one", "two", "three"}).groups({"G"}).member("one", "G").member("two", "G").write();
    Database db;
    db.open(file);
    CardFile cards(db);
    CardRow one, two;
    ASSERT_TRUE(cards.readCardByTitle("one", one));
    ASSERT_TRUE(cards.readCardByTitle("two", two));

    struct Case {
        const char* name;
        // A reference to one or two, which outlive the loop.
        const CardRow& card;
        qint64 rowid;
    };
    // A row id that now holds another card must not delete that card.
    const Case cases[] = {{"its own row id", one, one.rowid}, {"another card's row id", two, one.rowid + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cards.deleteCard(c.card.uid, c.rowid);
        EXPECT_FALSE(cards.cardExists(c.card.uid));
        // Its group memberships go with it.
        EXPECT_TRUE(cards.groupsOfCard(c.card.uid).isEmpty());
    }
    CardRow three;
    EXPECT_TRUE(cards.readCardByTitle("three", three));
    // Only "three" is left.
    EXPECT_EQ(cards.cardCount(), 1);
}

}  // namespace
