// The backup of an open file, made just before the session's first write,
// and the compaction when a changed file is left.

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "session/CardFileSession.h"
#include "settings/Options.h"
#include "store/Database.h"
#include "support/CardFileBuilder.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"

using namespace brevann;

namespace {

// Each test runs on the fixture's session, prompts and options. backup() is the single path where
// these tests look for the copy of an opened file.
class LeaveAndBackupTest : public test::SessionFixture {
protected:
    QString backup() const { return options.backupFolder() + "cards.qvmdb.backup"; }
};

// Moving to a row, filtering and closing change no card, so no backup may appear. The LastUsedCard
// setting is still stored on close, so that kind of write does not count as the session's first
// write.
TEST_F(LeaveAndBackupTest, AFileOnlyReadIsNeverCopied)
{
    const QString file = newFile().titles({"One", "Two"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.goToRow(1));
    session.setFilterText("o");
    session.closeFile();
    EXPECT_FALSE(QFileInfo::exists(backup()));
    // The last used card is kept all the same.
    EXPECT_FALSE(test::StoredFile(file).setting("LastUsedCard").isEmpty());
}

TEST_F(LeaveAndBackupTest, TheBackupHoldsTheFileAsOpenedWhateverTheFirstWriteIs)
{
    struct Case {
        const char* name;
        std::function<void(CardFileSession&)> write;
    };
    // Single writes and runs inside one transaction alike.
    const Case cases[] = {
        {"an edit", [](CardFileSession& s) { s.renameCurrentCard("Changed"); }},
        {"a delete of every card",
         [](CardFileSession& s) {
             s.selectAllcards();
             s.DeleteSelectedCards();
         }},
        {"a new group", [](CardFileSession& s) { s.AddNewGroup("Work"); }},
    };
    // Each case gets a fresh file and session, and any backup from the case before is removed, so
    // the checks below see only this case's copy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = newFile().titles({"One", "Two", "Three"}).write();
        QFile::remove(backup());
        CardFileSession s(prompts, options);
        ASSERT_TRUE(s.Open_qvmdb(file, true, false));
        c.write(s);
        // The copy must exist right after the write and before closeFile. It must also hold all
        // three cards, so it was taken before the write changed anything: even after every card is
        // deleted, it still counts 3 and finds "One".
        ASSERT_TRUE(QFileInfo::exists(backup()));
        test::StoredFile copy(backup());
        EXPECT_EQ(copy.cardCount(), 3);
        EXPECT_EQ(copy.cardByTitle("One").title, "One");
        s.closeFile();
    }
}

TEST_F(LeaveAndBackupTest, RestoreBeforeTheFirstWriteLeavesTheFileAlone)
{
    // An earlier open left a backup with one card.
    const QString file = newFile().titles({"One"}).write();
    // The first session adds "Two" and closes, so the file holds two cards and the backup it left
    // holds one.
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.AddNewCard("Two"));
    session.closeFile();
    ASSERT_TRUE(QFileInfo::exists(backup()));

    // The backup is older than this open: copying it back would lose what
    // the earlier session wrote.
    prompts.clear();
    CardFileSession s(prompts, options);
    ASSERT_TRUE(s.Open_qvmdb(file, true, false));
    // Nothing has been written since this open, so the restore refuses with a single info message
    // and no confirmWarning, and the file keeps both cards.
    EXPECT_FALSE(s.restoreFromBackup(true, true, true));
    EXPECT_EQ(prompts.texts("info"),
              QStringList({"The file has not changed since it was opened: there is nothing to restore."}));
    EXPECT_TRUE(prompts.texts("confirmWarning").isEmpty());
    s.closeFile();
    EXPECT_EQ(test::StoredFile(file).cardCount(), 2);
}

TEST_F(LeaveAndBackupTest, LeavingCompactsOnlyWhenItPays)
{
    struct Case {
        const char* name;
        // A zeroblob of 400000 bytes frees far more pages than one of 8000. The cases differ only
        // in that amount.
        int fillerBytes;  // freed before the leave
        bool compacted;
    };
    const Case cases[] = {
        {"many free pages", 400000, true},
        {"few free pages", 8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<test::NewCard> cards;
        // 40 cards of 400 characters give the file a size of its own beside the filler.
        for (int i = 0; i < 40; ++i)
            cards.append({.title = QString("card %1").arg(i), .body = QString(400, QChar('a' + i % 26))});
        const QString file = newFile().cards(cards).write();
        prompts.clear();
        CardFileSession s(prompts, options);
        ASSERT_TRUE(s.Open_qvmdb(file, true, false));
        s.db().exec("CREATE TABLE filler (x blob)");
        s.db().prepare("INSERT INTO filler VALUES (zeroblob(?))").bind(1, c.fillerBytes).run();
        s.db().exec("DROP TABLE filler");
        ASSERT_TRUE(s.renameCurrentCard("changed"));
        // Both cases must start the leave with free pages. Otherwise the "few free pages" case
        // would pass with nothing to decide.
        ASSERT_GT(s.db().scalar("PRAGMA freelist_count").toInt(), 0);
        s.closeFile();

        // A separate connection, opened after the close, reads the free page count from the file
        // as left on disk.
        Database after;
        after.open(file);
        EXPECT_EQ(after.scalar("PRAGMA freelist_count").toInt() == 0, c.compacted);
        QStringList progress;
        for (const auto& shown : prompts.shown())
            if (shown.kind == "progress")
                progress << shown.caption;
        // A compaction shows exactly one "compacting cards" progress prompt. Leaving without
        // compacting shows none.
        EXPECT_EQ(progress, c.compacted ? QStringList({"compacting cards"}) : QStringList());
    }
}

}  // namespace
