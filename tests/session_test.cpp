// The card file session: opening, creating and leaving files, backups and
// archive copies, read-only files, and the cards in view.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "services/FileHelpers.h"
#include "session/CardFileSession.h"
#include "session/FileLifecycle.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "settings/UserSettings.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "store/Folders.h"
#include "support/CardFileBuilder.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// Fixture for the session tests. It pins the session's clock to a fixed moment, so names built
// from the time, such as archive and safety copies, can be predicted. It also adds helpers for
// paths in the data folder and for the titles in view.
class SessionTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        // The base set-up must run first, because it builds the session, options and prompts that
        // the clock is then attached to.
        SessionFixture::SetUp();
        // The lambda captures this and reads the member on every call. A test that assigns a new
        // value to clock, such as ArchiveCopyNames, therefore changes the time the session sees
        // from then on.
        session.setClock([this] { return clock; });
    }

    // Plain concatenation: the data folder in e_dbdir must end with a separator for the name to
    // land inside it.
    QString path(const QString& name) const { return options.e_dbdir + name; }

    // Reads the display titles row by row from the view, so the list follows the current filter
    // and sort order rather than the file's contents.
    QStringList titles() const
    {
        QStringList list;
        for (int row = 0; row < session.view().count(); ++row)
            list << session.view().displayTitle(row);
        return list;
    }

    // Fixed moment for the session clock. The time part 14:30:09 shows up as "143009" in the
    // safety copy name expected by the restore test.
    QDateTime clock{QDate(2023, 5, 1), QTime(14, 30, 9)};
};

// ------------------------------------------------------------------ opening

TEST_F(SessionTest, TheFirstWriteBacksTheFileUpAsOpenedButNotABackup)
{
    // Writing a file with the builder leaves no backup; the backup only appears with the session's
    // first write.
    const QString file = newFile().titles({"One", "Two"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    EXPECT_EQ(session.dbFile(), file);
    EXPECT_EQ(titles(), QStringList({"One", "Two"}));
    EXPECT_EQ(session.state_current(), Activity::Idle);
    // The backup name is the file name plus ".backup", kept in the options' backup folder.
    const QString backup = options.backupFolder() + "cards.qvmdb.backup";
    // Opening alone writes nothing, so no backup exists yet.
    EXPECT_FALSE(QFileInfo::exists(backup));
    ASSERT_TRUE(session.AddNewCard("Three"));
    // Storing the first card is the session's first write, and it creates the backup.
    ASSERT_TRUE(QFileInfo::exists(backup));
    // Two cards: the backup holds the file as it was opened, before "Three" was stored.
    EXPECT_EQ(test::StoredFile(backup).cardCount(), 2);

    // Opens the backup itself as the working file.
    ASSERT_TRUE(session.Open_qvmdb(backup, false, false));
    EXPECT_EQ(session.dbFile(), backup);
    ASSERT_TRUE(session.AddNewCard("Four"));
    // Writing to an opened backup must not make a backup of the backup.
    EXPECT_FALSE(QFileInfo::exists(backup + ".backup"));
    EXPECT_TRUE(prompts.texts("error").isEmpty());
}

TEST_F(SessionTest, MissingFileIsReportedAndTheOpenFileStays)
{
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    const QString missing = dir.path() + "/nowhere/none.qvmdb";
    // Opening with the second argument false, over an open file, fails and leaves the open file in
    // place.
    EXPECT_FALSE(session.Open_qvmdb(missing, false, false));
    // The exact error text quotes the full path of the missing file.
    EXPECT_EQ(prompts.texts("error"), QStringList({"file \"" + missing + "\" not found."}));
    EXPECT_EQ(session.dbFile(), file);
    EXPECT_EQ(titles(), QStringList({"One"}));
}

TEST_F(SessionTest, AFileThatIsNotACardFileLeavesEverythingAsItWas)
{
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // Unstored work on the open file must survive the failed switch too.
    session.editCurrentCard()->phoneNr = "12 34";

    // Plain text, not a database, under a card file's extension.
    const QByteArray junk = "this is a shopping list, not a card file\n";
    const QString bad = path("bad.qvmdb");
    // The junk goes in the data folder next to real card files.
    test::writeAll(bad, junk);
    EXPECT_FALSE(session.Open_qvmdb(bad, false, false));
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].contains(bad));
    // The failed attempt did not rewrite the file or turn it into a database.
    EXPECT_EQ(test::readAll(bad), junk);
    EXPECT_EQ(session.dbFile(), file);
    EXPECT_TRUE(session.isOpen());
    // The unstored edit on the still-open file was neither dropped nor lost by the failed switch.
    EXPECT_EQ(session.currentCard()->phoneNr, "12 34");
}

TEST_F(SessionTest, ADatabaseOfAnotherProgramIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char* name;
        QStringList statements;
        QString reason;
    };
    // Each case holds a database that another program could have made, plus the reason the refusal
    // must give for it: a missing "cards" table, or a "cards" table with no "uid" column.
    const QList<Case> cases = {
        {"only a table foo",
         {"CREATE TABLE foo (a, b)", "INSERT INTO foo VALUES (1, 'x')"},
         "it has no table \"cards\""},
        {"cards of other columns",
         {"CREATE TABLE cards (id integer, name text)", "INSERT INTO cards VALUES (1, 'x')"},
         "its table \"cards\" has no column \"uid\""},
    };
    // With the sample fallback off, a failed open with nothing open ends with nothing open, which
    // the next checks rely on.
    session.setSampleFallback(false);
    const QString mine = newFile().titles({"One"}).write();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString other = path("other.qvmdb");
        // Runs the case's SQL statements to create the foreign database at the path.
        test::writeDatabase(other, c.statements);
        // Bytes taken before any attempt, to prove at the end that none of the three attempts
        // wrote to the file.
        const QByteArray before = test::readAll(other);
        const QString refusal = other + " is not a card file: " + c.reason + ".";

        // Opened with no file open, or over the open file, which stays.
        session.closeFile();
        prompts.clear();
        EXPECT_FALSE(session.Open_qvmdb(other, true, false));
        EXPECT_EQ(prompts.texts("error"), QStringList({refusal}));
        EXPECT_FALSE(session.isOpen());
        ASSERT_TRUE(session.Open_qvmdb(mine, true, false));
        prompts.clear();
        EXPECT_FALSE(session.Open_qvmdb(other, false, false));
        // Over an open file, the refusal is prefixed by "Can not open file", the bare file name
        // and CRLF.
        EXPECT_EQ(prompts.texts("error"), QStringList({"Can not open file other.qvmdb\r\n" + refusal}));
        EXPECT_EQ(session.dbFile(), mine);

        // Merged into the open file.
        prompts.clear();
        // Importing uses the same check and reports the refusal without the prefix. The open file
        // keeps its single card.
        EXPECT_FALSE(session.importer().ImportFile(other));
        EXPECT_EQ(prompts.texts("error"), QStringList({refusal}));
        EXPECT_EQ(session.cardCount(), 1);

        // Neither opening, nor opening over a file, nor importing changed the foreign file.
        EXPECT_EQ(test::readAll(other), before);
    }

    // An empty file becomes a new card file; as a source it holds no cards.
    const QString empty = path("empty.qvmdb");
    // A zero-byte file is handled in two ways: as an import source it is refused for lacking a
    // "cards" table, but opening it turns it into a card file in place.
    test::writeAll(empty, {});
    prompts.clear();
    EXPECT_FALSE(session.importer().ImportFile(empty));
    EXPECT_EQ(prompts.texts("error"), QStringList({empty + " is not a card file: it has no table \"cards\"."}));
    // The refused import did not create any tables in the empty file.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    ASSERT_TRUE(session.Open_qvmdb(empty, false, false));
    EXPECT_EQ(session.dbFile(), empty);
    EXPECT_TRUE(session.AddNewCard("First"));
    session.closeFile();
    // The card was stored in what had been the empty file.
    EXPECT_EQ(test::StoredFile(empty).cardCount(), 1);
}

TEST_F(SessionTest, AFileThatCannotBeOpenedAtStartUpFallsBackToTheSample)
{
    // Points the program folder at the build's folder, so sampleFilePath finds the shipped sample.
    // It is reset at the end so later tests do not see it.
    setProgramFolderForTesting(BREVANN_PROGRAM_DIR);
    const QString bad = path("bad.qvmdb");
    // A block of zero bytes followed by text: not something that can be opened as a card file.
    test::writeAll(bad, QByteArray(4096, '\0') + "junk");
    // Opening with the second argument true, as at start-up: failure here leads to the sample.
    EXPECT_FALSE(session.Open_qvmdb(bad, true, false));
    EXPECT_EQ(session.dbFile(), sampleFilePath());
    EXPECT_TRUE(session.isOpen());
    // A warning, not an error. It names only the file name and says the sample follows.
    EXPECT_TRUE(prompts.texts("warning").contains("Can not open file bad.qvmdb\r\nSample file will be opened."));
    EXPECT_GT(session.cardCount(), 0);
    setProgramFolderForTesting({});
}

TEST_F(SessionTest, StartUpFileFollowsTheArgumentThenTheOption)
{
    setProgramFolderForTesting(BREVANN_PROGRAM_DIR);
    const QString named = newFile("named.qvmdb").titles({"Named"}).write();
    const QString last = newFile("last.qvmdb").titles({"Last"}).write();
    const QString missing = path("gone.qvmdb");
    const QString contacts = path("contacts.vcf");
    test::writeAll(contacts, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Anna;;;\r\nEND:VCARD\r\n");
    const QString sample = sampleFilePath();
    const QString notFound = fileNotFoundText(missing);
    // One start-up case: the option chosen, the saved last-used file, the command-line argument,
    // the files expected to open, and the errors expected.
    struct Case {
        const char* name;
        Options::OpenAtStartup option;
        QString lastUsed;    // empty: none saved
        QString argument;    // empty: none
        QStringList opened;  // every file the start-up opened, in order
        QStringList errors;
    };
    // Expected order: an argument that exists wins. Blanks around it are trimmed. A missing
    // argument reports an error and falls back to the option. A last-used choice with nothing
    // saved, or with the file gone, opens the sample. A file of another format first opens the
    // usual start-up file, then a card file named after it.
    const Case cases[] = {
        {"the argument wins over the option", Options::OpenNewFile, last, named, {named}, {}},
        {"blanks around the argument", Options::OpenSampleFile, {}, "  " + named + " ", {named}, {}},
        {"a missing argument, then the option", Options::OpenLastUsedFile, last, missing, {last}, {notFound}},
        {"last used, none saved", Options::OpenLastUsedFile, {}, {}, {sample}, {}},
        {"last used, the file gone", Options::OpenLastUsedFile, missing, {}, {sample}, {notFound}},
        {"sample", Options::OpenSampleFile, last, {}, {sample}, {}},
        {"another format: the usual file, then a card file of its name",
         Options::OpenLastUsedFile,
         last,
         contacts,
         {last, path("contacts.qvmdb")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.cb_openAtStartup = c.option;
        // A fresh session for each case, so fileOpened records only this start-up.
        CardFileSession starting(prompts, options);
        QStringList opened;
        QObject::connect(&starting, &CardFileSession::fileOpened, [&](const QString& file) { opened << file; });
        QStringList asked;
        // The stub reports that no other window shows the file, and records each file it was asked
        // about. Start-up must ask with terminate set.
        starting.setFileOpenElsewhereCheck([&](const QString& file, bool terminate) {
            EXPECT_TRUE(terminate);
            asked << file;
            return false;
        });
        prompts.clear();
        starting.openStartupFile(c.argument, c.lastUsed);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(prompts.texts("error"), c.errors);
        EXPECT_TRUE(starting.isOpen());
        // Only the usual start-up file is looked for in other windows, and
        // it is known before any window exists.
        EXPECT_EQ(asked, QStringList({c.opened.first()}));
        // The static helper picks the same first file from the options and arguments alone, with
        // no session.
        EXPECT_EQ(FileLifecycle::startupCardFile(options, c.argument, c.lastUsed), c.opened.first());
        // Closing leaves the shared files free for the next case.
        starting.closeFile();
    }

    // Another window shows the file: this one opens nothing.
    CardFileSession second(prompts, options);
    // The check says another window shows the file, so this session opens nothing.
    second.setFileOpenElsewhereCheck([](const QString&, bool) { return true; });
    second.openStartupFile(named, {});
    EXPECT_FALSE(second.isOpen());

    // A new file asked for and cancelled: the sample.
    options.cb_openAtStartup = Options::OpenNewFile;
    // With the new-file option there is no name to compute: the name only comes from the dialog.
    EXPECT_EQ(FileLifecycle::startupCardFile(options, {}, last), QString());
    CardFileSession fresh(prompts, options);
    prompts.clear();
    fresh.openStartupFile({}, last);
    // The only prompt is the New file dialog. No answer is queued, so it counts as cancelled and
    // the sample opens.
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown()[0].caption, "New file");
    EXPECT_EQ(fresh.dbFile(), sample);
    fresh.closeFile();
    setProgramFolderForTesting({});
}

TEST_F(SessionTest, ActivityCodesNestAndShutdownKeepsClosing)
{
    const QString file = newFile().titles({"One", "Two"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    {
        // Guards nest: each sets its code and restores the previous one when it goes out of scope.
        ActivityGuard importing(session.activity(), Activity::Import);
        {
            ActivityGuard exporting(session.activity(), Activity::Export);
            EXPECT_EQ(session.state_current(), Activity::Export);
        }
        EXPECT_EQ(session.state_current(), Activity::Import);
        // Closing inside the import guard sets Closing. Unwinding the two guards afterwards does
        // not bring back Idle or Import.
        session.closeFile();
    }
    // Handlers that run while the window goes away keep out.
    EXPECT_EQ(session.state_current(), Activity::Closing);

    // A file opened afterwards starts idle: the filter works again.
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // The new open resets the code to Idle.
    EXPECT_EQ(session.state_current(), Activity::Idle);
    // The filter acts again, leaving only "Two".
    session.setFilterText("Tw");
    EXPECT_EQ(titles(), QStringList({"Two"}));
}

TEST_F(SessionTest, NewFileProposesTheFirstFreeNameAndCancelOpensTheSample)
{
    setProgramFolderForTesting(BREVANN_PROGRAM_DIR);
    // With Cardfile1 and Cardfile2 taken, the proposal skips to the first free number, without an
    // extension.
    newFile("Cardfile1.qvmdb").write();
    newFile("Cardfile2.qvmdb").write();
    EXPECT_EQ(session.newFileProposal(), "Cardfile3");

    const QString chosen = path("Fresh.qvmdb");
    // Queues the path the next file dialog will return.
    prompts.answer(chosen);
    ASSERT_TRUE(session.New_qvmdb());
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown()[0].caption, "New file");
    // The dialog is prefilled with the data folder followed by the proposal.
    EXPECT_EQ(prompts.shown()[0].text, options.e_dbdir + "Cardfile3");
    EXPECT_EQ(session.dbFile(), chosen);
    // The new file starts empty and unmodified.
    EXPECT_EQ(session.cardCount(), 0);
    EXPECT_FALSE(session.isModified());
    // A new file gets no backup.
    EXPECT_FALSE(QFileInfo::exists(options.backupFolder() + "Fresh.qvmdb.backup"));

    // Clearing drops both the recorded texts and any queued answers.
    prompts.clear();  // no answer: the dialog is cancelled
    EXPECT_FALSE(session.New_qvmdb());
    EXPECT_EQ(session.dbFile(), sampleFilePath());
    setProgramFolderForTesting({});
}

TEST_F(SessionTest, SaveAsMovesTheWindowToTheCopy)
{
    const QString file = newFile().titles({"One", "Two"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // Saving as the file already open leaves the window on it.
    session.SaveAs_qvmdb(file);
    EXPECT_EQ(session.dbFile(), file);

    const QString copy = path("copy.qvmdb");
    // Saving under a new name moves the window to the copy, with the same cards.
    session.SaveAs_qvmdb(copy);
    EXPECT_EQ(session.dbFile(), copy);
    EXPECT_EQ(titles(), QStringList({"One", "Two"}));
    // This card goes to the copy only.
    ASSERT_TRUE(session.AddNewCard("Three"));
    session.closeFile();

    CardFileSession other(prompts, options);
    ASSERT_TRUE(other.Open_qvmdb(file, true, false));
    // The original still has its two cards.
    EXPECT_EQ(other.cardCount(), 2);  // the first file did not change
    // The file just opened heads the new session's recent list.
    EXPECT_EQ(other.recentFiles().slot(0), file);
}

// ---------------------------------------------------------- leaving a file

TEST_F(SessionTest, FileModeLeaveAnsweredNoRestoresTheStateOfOpening)
{
    // File mode: changes are kept or dropped when the file is left.
    options.chb_fileMode = true;
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.AddNewCard("Added after opening"));
    ASSERT_TRUE(session.isModified());

    // The answer is used by the question asked on closing.
    prompts.answer(false);  // "Save your changes?" -> No
    session.closeFile();
    EXPECT_EQ(prompts.texts("confirmYesNo"), QStringList({"Save your changes?"}));

    CardFileSession check(prompts, options);
    ASSERT_TRUE(check.Open_qvmdb(file, true, false));
    // One card: answering No brought the file back to its state when it was opened.
    EXPECT_EQ(check.cardCount(), 1);
}

TEST_F(SessionTest, FileModeLeaveAnsweredYesKeepsChangesAndDatabaseModeDoesNotAsk)
{
    // Both modes run against different files, so one run's changes cannot count in the other's.
    for (bool fileMode : {true, false}) {
        SCOPED_TRACE(fileMode ? "file mode" : "database mode");
        options.chb_fileMode = fileMode;
        const QString file = newFile(fileMode ? "f.qvmdb" : "d.qvmdb").titles({"One"}).write();
        CardFileSession s(prompts, options);
        ASSERT_TRUE(s.Open_qvmdb(file, true, false));
        ASSERT_TRUE(s.AddNewCard("Kept"));
        // Only file mode asks, so the answer is queued only then.
        if (fileMode)
            prompts.answer(true);
        s.closeFile();
        EXPECT_EQ(prompts.texts("confirmYesNo").size(), fileMode ? 1 : 0);
        prompts.clear();

        CardFileSession check(prompts, options);
        ASSERT_TRUE(check.Open_qvmdb(file, true, false));
        // Two cards in both modes: Yes keeps the change in file mode, and database mode keeps it
        // without asking.
        EXPECT_EQ(check.cardCount(), 2);
        check.closeFile();
    }
}

TEST_F(SessionTest, LeavingAnUnchangedFileNeitherAsksNorCompacts)
{
    options.chb_fileMode = true;
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // Fill the free list: a VACUUM would shrink the file.
    session.db().exec("CREATE TABLE filler (x blob)");
    session.db().exec("INSERT INTO filler VALUES (zeroblob(200000))");
    // This raw SQL does not mark the session as modified, so there is still no question to ask.
    session.db().exec("DROP TABLE filler");
    const qint64 size = QFileInfo(file).size();
    session.closeFile();
    EXPECT_TRUE(prompts.texts("confirmYesNo").isEmpty());
    // The same size shows the file was not compacted.
    EXPECT_EQ(QFileInfo(file).size(), size);
}

TEST_F(SessionTest, SaveInFileModeRenewsTheBackup)
{
    options.chb_fileMode = true;
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.AddNewCard("Saved"));
    // Saving clears the modified state and makes the saved file the new point of return.
    session.Save();
    EXPECT_FALSE(session.isModified());
    ASSERT_TRUE(session.AddNewCard("Not saved"));
    // No to the question on closing.
    prompts.answer(false);
    session.closeFile();

    CardFileSession check(prompts, options);
    ASSERT_TRUE(check.Open_qvmdb(file, true, false));
    // Two cards, "One" and "Saved": No went back to the save, not to the state at opening.
    EXPECT_EQ(check.cardCount(), 2);
}

TEST_F(SessionTest, LastUsedCardIsStoredOnLeaveAndUsedOnOpen)
{
    const QString file = newFile().titles({"One", "Two", "Three"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // Row 2 is the third card.
    ASSERT_TRUE(session.goToRow(2));
    const QString uid = session.currentUid();
    // The uid of the current card is stored in the file when it is left.
    session.closeFile();

    // With this option, opening goes straight to the stored card.
    options.chb_goToLastUsedCard = true;
    CardFileSession again(prompts, options);
    ASSERT_TRUE(again.Open_qvmdb(file, true, false));
    // The uid is kept as the file setting "LastUsedCard".
    EXPECT_EQ(again.getFileSetting("LastUsedCard"), uid);
    EXPECT_EQ(again.currentUid(), uid);
}

// -------------------------------------------------------- archive copies

TEST_F(SessionTest, ArchiveCopyNames)
{
    struct Case {
        ArchivePeriod period;
        QDate date;
        QString name;
    };
    // Expected names: monthly adds year-month, weekly adds the year and a week number, daily adds
    // the full date. The first weekly case pairs the calendar year with week 53.
    const Case cases[] = {
        {ArchivePeriod::Monthly, QDate(2023, 5, 1), "cards_2023-05.backup"},
        {ArchivePeriod::Weekly, QDate(2021, 1, 1), "cards_2021-week-53.backup"},
        {ArchivePeriod::Weekly, QDate(2023, 5, 1), "cards_2023-week-18.backup"},
        {ArchivePeriod::Daily, QDate(2023, 5, 1), "cards_2023-05-01.backup"},
    };
    const QString file = newFile().titles({"One"}).write();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Moves the fixture clock; the lambda set in SetUp picks up the new value.
        clock = QDateTime(c.date, QTime(10, 0));
        ASSERT_TRUE(session.Open_qvmdb(file, true, false));
        // The period is set on the open file, and leaving the file writes the archive copy.
        session.setArchCopies(c.period);
        session.closeFile();
        EXPECT_TRUE(QFileInfo::exists(options.backupFolder() + c.name));
    }
    // Four different names: no case overwrote another's copy.
    EXPECT_EQ(QDir(options.backupFolder()).entryList({"cards_*"}, QDir::Files).size(), 4);
}

TEST_F(SessionTest, ArchiveKeepsTheFirstLeaveUnlessAtTheEndOfThePeriod)
{
    const QString file = newFile().titles({"One"}).write();
    const QString archive = options.backupFolder() + "cards_2023-05.backup";
    // Counts the cards in a file through a separate session, ending it with closeTables.
    auto cardsIn = [&](const QString& f) {
        CardFileSession s(prompts, options);
        EXPECT_TRUE(s.Open_qvmdb(f, true, false));
        const int n = s.cardCount();
        s.closeTables();
        return n;
    };

    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    session.setArchCopies(ArchivePeriod::Monthly);
    session.closeFile();
    // The first leave in a period creates this period's copy and says so once.
    EXPECT_EQ(prompts.texts("showOnce"), QStringList({"New archive file will be saved: \"" + archive + "\""}));

    // Later leaves in the same period keep the existing copy unless the end-of-period option is
    // on. In that case the copy is replaced by the file as left.
    for (bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "end of period" : "first leave");
        prompts.clear();
        ASSERT_TRUE(session.Open_qvmdb(file, true, false));
        session.setArchTimeEnd(atEnd);
        ASSERT_TRUE(session.AddNewCard(atEnd ? "Late" : "Early"));
        session.closeFile();
        // No notice: the copy already exists.
        EXPECT_TRUE(prompts.texts("showOnce").isEmpty());
        // Worked example: the first pass adds "Early", but the copy still holds 1 card. The second
        // pass adds "Late", the file holds 3, and the copy is replaced with 3.
        EXPECT_EQ(cardsIn(archive), atEnd ? 3 : 1);
    }
}

TEST_F(SessionTest, NeverMakesNoArchive)
{
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // A file with no settings stored defaults to Never, without the end-of-period option.
    EXPECT_EQ(session.archCopies(), ArchivePeriod::Never);
    EXPECT_FALSE(session.archTimeEnd());
    session.closeFile();
    // No "cards_*" file appears in the backup folder.
    EXPECT_TRUE(QDir(options.backupFolder()).entryList({"cards_*"}, QDir::Files).isEmpty());
}

TEST_F(SessionTest, ArchiveOptionsAreStoredInTheFile)
{
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    session.setArchCopies(ArchivePeriod::Weekly);
    session.setArchTimeEnd(true);
    // Stored in the file: Weekly as "2" and true as "-1".
    EXPECT_EQ(session.getFileSetting("archCopies"), "2");
    EXPECT_EQ(session.getFileSetting("archTimeEnd"), "-1");
    session.setArchCopies(ArchivePeriod::Daily);
    // Setting it again updates the same row, so each key appears exactly once.
    Statement rows = session.db().prepare("SELECT count(*) FROM fileSettings WHERE key = 'archCopies'");
    rows.step();
    EXPECT_EQ(rows.int64(0), 1);
}

// ---------------------------------------------------------------- restore

TEST_F(SessionTest, RestoreWithoutABackupChangesNothing)
{
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // Renames the card to its own title. The backup file is deleted next, so the restore has no
    // backup to use.
    ASSERT_TRUE(session.renameCurrentCard("One"));
    QFile::remove(session.getBackupFile());
    // All three flags are set; the restore fails with the exact not-found error.
    EXPECT_FALSE(session.restoreFromBackup(true, true, true));
    EXPECT_EQ(prompts.texts("error"), QStringList({"file \"" + session.getBackupFile() + "\" not found."}));
    EXPECT_EQ(session.dbFile(), file);
    EXPECT_EQ(session.cardCount(), 1);
}

TEST_F(SessionTest, RestoreKeepsASafetyCopyAndShowsTheRestoredFile)
{
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.AddNewCard("Two"));
    // Safety copy name: the file name, an underscore, then the fixture clock as
    // year-month-day-hhmmss.
    const QString safety = options.backupFolder() + "cards.qvmdb_2023-05-01-143009.backup";

    prompts.answer(true);  // OK to the warning
    // Restoring brings back the one card the file had when opened, after the warning is answered
    // OK.
    ASSERT_TRUE(session.restoreFromBackup(true, true, true));
    EXPECT_EQ(prompts.texts("confirmWarning"),
              QStringList({"Data will be restored as it was before last file opening."}));
    EXPECT_TRUE(prompts.texts("info").contains("A copy of current file is saved as \"" + safety + "\""));
    EXPECT_EQ(session.dbFile(), file);
    EXPECT_EQ(session.cardCount(), 1);

    // The same second again: the same name, the copy replaced.
    ASSERT_TRUE(session.AddNewCard("Three"));
    // A second restore in the same fixed second reuses the same name. Making the old copy
    // read-only shows that it is still replaced.
    setReadOnly(safety);
    prompts.answer(true);
    ASSERT_TRUE(session.restoreFromBackup(true, true, true));
    EXPECT_EQ(session.cardCount(), 1);
    CardFileSession check(prompts, options);
    ASSERT_TRUE(check.Open_qvmdb(safety, true, false));
    // Two cards, "One" and "Three": the copy now holds the file as it was before the second
    // restore.
    EXPECT_EQ(check.cardCount(), 2);
}

TEST_F(SessionTest, RestoreCancelledChangesNothing)
{
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.AddNewCard("Two"));
    // Cancel to the warning.
    prompts.answer(false);
    EXPECT_FALSE(session.restoreFromBackup(true, true, true));
    EXPECT_EQ(session.cardCount(), 2);
    // A cancelled restore leaves no safety copy behind.
    EXPECT_TRUE(QDir(options.backupFolder()).entryList({"cards.qvmdb_*"}, QDir::Files).isEmpty());
}

TEST_F(SessionTest, CopiesReplaceReadOnlyTargetsAndReportFailures)
{
    const QString file = newFile().titles({"One"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    const QString target = path("target.qvmdb");
    // A read-only target with junk content is still replaced; afterwards its size matches the
    // source.
    test::writeAll(target, "old");
    setReadOnly(target);
    ASSERT_TRUE(session.Copy_qvmdb(target, true));
    EXPECT_EQ(QFileInfo(target).size(), QFileInfo(file).size());

    const QString nowhere = dir.path() + "/missing-folder/x.qvmdb";
    // A folder that does not exist: the copy fails with one error that names the path.
    EXPECT_FALSE(session.Copy_qvmdb(nowhere, true));
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].contains(nowhere));

    const QString online = path("online.qvmdb");
    // The copy written this way opens as a card file with the one card.
    ASSERT_TRUE(session.Copy_qvmdb_backup(online));
    CardFileSession check(prompts, options);
    ASSERT_TRUE(check.Open_qvmdb(online, true, false));
    EXPECT_EQ(check.cardCount(), 1);
}

// -------------------------------------------------------- read-only files

TEST_F(SessionTest, ReadOnlyFileRefusesWritesButOpens)
{
    const QString file = newFile().titles({"One"}).write();
    // Read-only on disk before opening.
    setReadOnly(file);
    const QByteArray before = test::readAll(file);

    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    EXPECT_TRUE(session.isReadOnly());
    // The notice joins the path and "is read only." with CRLF.
    EXPECT_EQ(prompts.texts("showOnce"), QStringList({file + "\r\n is read only."}));
    EXPECT_EQ(session.cardCount(), 1);
    // The file still reports ten bookmark slots.
    EXPECT_EQ(session.file().bookmarks().size(), 10);

    // Adding a card is refused with one error.
    EXPECT_FALSE(session.AddNewCard("Refused"));
    EXPECT_EQ(prompts.texts("error").size(), 1);
    // Setting changes and the leave steps on close must not reach the disk either, as the byte
    // check shows.
    session.setArchCopies(ArchivePeriod::Daily);
    session.setFileSetting("LastUsedCard", "x");
    session.closeFile();
    EXPECT_EQ(test::readAll(file), before);
    // Writable again so the temporary folder can be removed.
    clearReadOnly(file);
}

// ------------------------------------------------------ the cards in view

TEST_F(SessionTest, FilterCases)
{
    struct Case {
        QString filter;
        bool fromStart;
        QStringList shown;
    };
    // Matching ignores case: "an" finds Banana, ANNA and plan, and only ANNA when matching from
    // the start. A quote does not break the query. "_" stands for one character, so "1_3" finds
    // 123, and "%" shows every card.
    const Case cases[] = {
        {"an", false, {"Banana", "ANNA", "plan"}},
        {"an", true, {"ANNA"}},
        {"O'Brien", false, {"O'Brien"}},
        {"1_3", false, {"123"}},
        {"42", false, {"42"}},
        {"%", false, {"Banana", "ANNA", "plan", "Apple", "O'Brien", "123", "42"}},
        {"zz", false, {}},
    };
    const QString file = newFile().titles({"Banana", "ANNA", "plan", "Apple", "O'Brien", "123", "42"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        options.chb_filterFromStart = c.fromStart;
        session.setFilterText(c.filter);
        EXPECT_EQ(titles(), c.shown);
        // A card is current exactly when at least one card is shown.
        EXPECT_EQ(session.currentCard() != nullptr, !c.shown.isEmpty());
    }
}

TEST_F(SessionTest, ClearingTheFilterMakesTheFirstCardCurrent)
{
    const QString file = newFile().titles({"a1", "a2", "b3", "a4", "a5"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // Row 4 is "a5", which also matches the filter below.
    ASSERT_TRUE(session.goToRow(4));
    session.setFilterText("a");
    EXPECT_EQ(session.currentCard()->title, "a5");  // still in view: stays current
    session.clearFilter();
    // With the filter cleared, the first row becomes current and is the only one selected.
    EXPECT_EQ(session.currentRow(), 0);
    EXPECT_EQ(session.currentCard()->title, "a1");
    EXPECT_EQ(session.GetSelectedCardsCount(), 1);
}

TEST_F(SessionTest, AFilterThatHidesEveryCardLeavesNothingSelected)
{
    const QString file = newFile().titles({"a1", "a2"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    // Every card is selected before the filter hides them all.
    session.selectAllcards();
    session.setFilterText("zzz");
    EXPECT_EQ(session.currentCard(), nullptr);
    // Hidden cards do not stay selected.
    EXPECT_EQ(session.GetSelectedCardsCount(), 0);
    EXPECT_TRUE(session.selectedUids().isEmpty());
}

TEST_F(SessionTest, SortOrders)
{
    const QString file = newFile().titles({"beta", "Alpha", "alpha", "42", "gamma"}).write();
    {
        // Fixed stamps: cards made in one millisecond would tie.
        Database db;
        db.open(file);
        // The title "42" is found in the file with a trailing no-break space, so the UPDATE
        // matches on that text. The view shows it as "42".
        const char* const stamps[][3] = {{"beta", "2020.01.01 00:00:00:001", "2020.01.05 00:00:00:000"},
                                         {"Alpha", "2020.01.02 00:00:00:000", "2020.01.04 00:00:00:000"},
                                         {"alpha", "2020.01.03 00:00:00:000", "2020.01.03 00:00:00:000"},
                                         {"42\u00a0", "2020.01.04 00:00:00:000", "2020.01.06 00:00:00:000"},
                                         {"gamma", "2020.01.05 00:00:00:000", "2020.01.07 00:00:00:000"}};
        // Bound in order: created, modified, title.
        for (const auto& row : stamps)
            db.prepare("UPDATE cards SET created = ?, modified = ? WHERE title = ?")
                .bind(1, QString(row[1]))
                .bind(2, QString(row[2]))
                .bind(3, QString::fromUtf8(row[0]))
                .run();
    }
    // Unsorted: the engine's order.
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    EXPECT_EQ(titles(), QStringList({"beta", "Alpha", "alpha", "42", "gamma"}));
    session.closeFile();

    struct Case {
        int sort;
        bool descending;
        QStringList expected;
    };
    // Sort 0 is by title: "alpha" comes before "Alpha". Sort 1 is by created time, sort 2 by
    // modified time. Descending modified times give gamma, 42, beta, Alpha, alpha.
    const Case cases[] = {
        {0, false, {"42", "alpha", "Alpha", "beta", "gamma"}},
        {0, true, {"gamma", "beta", "Alpha", "alpha", "42"}},
        {1, false, {"beta", "Alpha", "alpha", "42", "gamma"}},
        {2, true, {"gamma", "42", "beta", "Alpha", "alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        options.cb_SortCards = c.sort;
        options.chb_sortDescending = c.descending;
        // A new session for each case, so the sort options apply when it opens the file.
        CardFileSession s(prompts, options);
        ASSERT_TRUE(s.Open_qvmdb(file, true, false));
        QStringList shown;
        for (int row = 0; row < s.view().count(); ++row)
            shown << s.view().displayTitle(row);
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(s.currentRow(), 0);
        // The current card is the first row. For "42", the stored title includes the trailing
        // no-break space.
        EXPECT_EQ(s.currentCard()->title, c.expected.first() == "42" ? "42\u00a0" : c.expected.first());
        s.closeTables();
    }
}

TEST_F(SessionTest, SelectionSurvivesABulkOperation)
{
    const QString file = newFile().titles({"a", "b", "c", "d", "e"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    session.goToRow(3);
    session.selectCurrentRow(true);
    session.setRowSelected(1, true);
    // Keeps the selected rows 1 and 3 and the current card, which is "d".
    session.storeSelectedCards();
    EXPECT_EQ(session.stored_selCards().size(), 2);

    // Changes the current card and the selection, then adds a card, before restoring.
    session.goToRow(0);
    session.selectCurrentRow(true);
    ASSERT_TRUE(session.AddNewCard("f"));
    // Restores by uid: "d" is current again, rows 1 and 3 are selected, the stored uid is cleared,
    // and the session is idle.
    session.restoreSelectedCards();
    EXPECT_EQ(session.currentCard()->title, "d");
    EXPECT_TRUE(session.isRowSelected(1));
    EXPECT_TRUE(session.isRowSelected(3));
    EXPECT_EQ(session.GetSelectedCardsCount(), 2);
    EXPECT_TRUE(session.stored_UID().isEmpty());
    EXPECT_EQ(session.state_current(), Activity::Idle);
}

TEST_F(SessionTest, GoingToAHiddenCardClearsTheFilter)
{
    const QString file = newFile().titles({"apple", "banana", "cherry"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    session.goToRow(2);
    const QString cherry = session.currentUid();
    session.setFilterText("apple");
    // The filter leaves only "apple" in view.
    ASSERT_EQ(session.cardCount(), 1);
    // A uid that belongs to no card fails and keeps the filter.
    EXPECT_FALSE(session.goToCardByUid("{00000000-0000-0000-0000-000000000000}"));
    EXPECT_EQ(session.filterText(), "apple");
    // Going to a card the filter hides clears the filter, so all three cards show.
    ASSERT_TRUE(session.goToCardByUid(cherry));
    EXPECT_EQ(session.filterText(), "");
    EXPECT_EQ(session.cardCount(), 3);
    EXPECT_EQ(session.currentUid(), cherry);
    ASSERT_TRUE(session.goToCardByTitle("banana"));
    EXPECT_EQ(session.currentCard()->title, "banana");
}

TEST_F(SessionTest, PendingEditIsStoredWhenMovingOn)
{
    const QString file = newFile().titles({"one", "two"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    session.goToRow(0);
    session.editCurrentCard()->phoneNr = "007";
    // Moving away stores the pending edit.
    session.goToRow(1);
    session.goToRow(0);
    // The stored value comes back with a trailing no-break space, and the file is modified.
    EXPECT_EQ(session.currentCard()->phoneNr, "007\u00a0");
    EXPECT_TRUE(session.isModified());
}

TEST_F(SessionTest, ImportKeepsTheIncomingModifiedTime)
{
    const QString file = newFile().write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    CardRow row;
    row.title = "Imported";
    row.modified = "2001.02.03 04:05:06:007";
    {
        // While importing, the incoming modified time is kept as given.
        ActivityGuard importing(session.activity(), Activity::Import);
        ASSERT_TRUE(session.storeCard(row));
    }
    EXPECT_EQ(row.modified, "2001.02.03 04:05:06:007");
    EXPECT_TRUE(session.isModified());
    row.title = "Edited";
    // Outside an import, storing sets a new modified time.
    ASSERT_TRUE(session.storeCard(row));
    EXPECT_NE(row.modified, "2001.02.03 04:05:06:007");
}

TEST_F(SessionTest, BulkChangesReachEverySelectedCardAndKeepTheSelection)
{
    const QString file = newFile().titles({"a", "b", "c", "d"}).write();
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    session.goToRow(2);
    session.selectCurrentRow(true);
    // Rows 0, 2 and 3 are selected; "c" is current.
    session.setRowSelected(0, true);
    session.setRowSelected(3, true);
    // Returns a column's values as text, writing NULL as "NULL".
    auto column = [&](const char* sql) {
        QStringList values;
        Statement st = session.db().prepare(sql);
        while (st.step())
            values << (st.isNull(0) ? QString("NULL") : st.text(0));
        return values;
    };

    // The colour goes into the settings text of "a", "c" and "d"; "b" keeps NULL. The current
    // card's in-memory copy follows.
    session.setCardsColor(255);
    EXPECT_EQ(column("SELECT settings FROM cards ORDER BY title"),
              QStringList({"color=255", "NULL", "color=255", "color=255"}));
    EXPECT_EQ(session.currentCard()->title, "c");
    EXPECT_EQ(session.currentCard()->c_color, 255);
    EXPECT_EQ(session.GetSelectedCardsCount(), 3);

    // Removing the colour sets settings back to NULL and the card's colour to -1.
    session.removeCardsColor();
    EXPECT_EQ(column("SELECT settings FROM cards ORDER BY title"), QStringList({"NULL", "NULL", "NULL", "NULL"}));
    EXPECT_EQ(session.currentCard()->c_color, -1);

    session.setCardsIcon(7);
    EXPECT_EQ(column("SELECT iconID FROM cards ORDER BY title"), QStringList({"7", "-1", "7", "7"}));
    // The view row for "c" sees the new icon without a reload.
    EXPECT_EQ(session.view().at(2).iconID, 7);
    session.setCardsIcon(-1);
    EXPECT_EQ(column("SELECT iconID FROM cards ORDER BY title"), QStringList({"-1", "-1", "-1", "-1"}));

    // Locking stores 1 for the selected cards and makes the current card not editable.
    session.SetCardsLocked(true);
    EXPECT_EQ(column("SELECT locked FROM cards ORDER BY title"), QStringList({"1", "0", "1", "1"}));
    EXPECT_FALSE(session.CanEditCard());
    // A temporary unlock allows editing until the current card changes.
    session.unlockTemporarily();
    EXPECT_TRUE(session.CanEditCard());
    // Moving to "a", which is locked too, ends the temporary unlock.
    session.goToRow(0);
    EXPECT_FALSE(session.temporaryUnlocked());
    EXPECT_FALSE(session.CanEditCard());
    EXPECT_EQ(session.state_current(), Activity::Idle);
}

TEST_F(SessionTest, OpeningAFileOfAnotherFormatMakesACardFileOfTheSameName)
{
    const QString notes = path("notes.vcf");
    test::writeAll(notes, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\nTEL:555\r\nEND:VCARD\r\n");
    const QString target = path("notes.qvmdb");
    // (A vCard import reports false by design; what counts is the new file.)
    session.Open_file(notes);
    ASSERT_EQ(session.dbFile(), target);
    EXPECT_EQ(prompts.texts("showOnce"),
              QStringList({"New file will be created: " + target + "\r\nUpdate links to this new file."}));
    // One card from the one vCard.
    EXPECT_EQ(session.cardCount(), 1);
    session.closeFile();

    // The target exists now: the merge question comes first; Cancel leaves both files alone.
    const QByteArray before = test::readAll(target);
    prompts.clear();
    prompts.answer(false);
    CardFileSession again(prompts, options);
    // The second time, the target exists: the merge question comes first, and Cancel returns false
    // and opens nothing.
    EXPECT_FALSE(again.Open_file(notes));
    EXPECT_EQ(prompts.texts("confirmOkCancel"), QStringList({"file " + target + " exists. Merge files?"}));
    EXPECT_EQ(test::readAll(target), before);
    EXPECT_FALSE(again.isOpen());
}

TEST_F(SessionTest, ShowOnceNoticeTickedIsNotShownAgain)
{
    // true ticks "Don't show this again" on the first notice.
    prompts.answer(true);  // tick "Don't show this again"
    prompts.showOnce("test_notice", "Caption", "Text");
    prompts.showOnce("test_notice", "Caption", "Text");
    prompts.showOnce("other_notice", "Caption", "Other");
    // The ticked notice is not shown again, while a notice with a different key still shows.
    EXPECT_EQ(prompts.texts("showOnce"), QStringList({"Text", "Other"}));
    // The tick is stored in the user settings under the notice key plus ".CheckBoxes".
    EXPECT_EQ(userIni().readString("test_notice.CheckBoxes", "chb_show_once.checked"), "1");
}

// The shipped sample shows a new user what the program does, in cards made
// by the program's own writers: formatting, a table, a picture, links to
// cards and to the web, groups, a locked card, bookmarks, icons, a colour.
TEST(SampleFile, ShowsTheProgramAtItsBest)
{
    Database db;
    // Opened read-only and without create, so the shipped file is neither changed nor made.
    db.open(BREVANN_PROGRAM_DIR "/sample.qvmdb", {.create = false, .readOnly = true});
    CardFile file(db);
    int locked = 0, icons = 0, coloured = 0, pictures = 0, tables = 0, bold = 0, cardLinks = 0, webLinks = 0;
    QStringList titles;
    QSet<QString> linked;
    // Counts, for each card, its lock, icon, colour, pictures, tables, bold text and links.
    file.forEachRow([&](CardRow& row) {
        titles << row.title;
        locked += row.isLocked() ? 1 : 0;
        icons += row.icon() >= 0 ? 1 : 0;
        coloured += row.c_color >= 0 ? 1 : 0;
        const CardDocument body = CardDocument::decode(row.cardB);
        pictures += int(body.pictures.size());
        tables += body.html.contains("<table") ? 1 : 0;
        bold += body.html.contains("font-weight:700") ? 1 : 0;
        // Captures each href that is either a card link or an https link. It is static, so it is
        // compiled only once.
        static const QRegularExpression link(R"re(href="(card:[^"]+|https://[^"]+)")re");
        for (auto it = link.globalMatch(body.html); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (target.startsWith("card:")) {
                ++cardLinks;
                // mid(5) drops "card:" and leaves the linked title, which is checked against the
                // titles below.
                linked << target.mid(5);
            } else {
                ++webLinks;
            }
        }
    });
    EXPECT_GE(titles.size(), 10);
    EXPECT_EQ(locked, 1);
    // Every card has an icon.
    EXPECT_EQ(icons, titles.size());
    EXPECT_GE(coloured, 1);
    EXPECT_GE(pictures, 1);
    EXPECT_GE(tables, 2);
    EXPECT_GE(bold, 5);
    EXPECT_GE(cardLinks, 5);
    EXPECT_GE(webLinks, 1);
    for (const QString& title : linked)
        EXPECT_TRUE(titles.contains(title)) << "a link to a card that is not there: " << title.toStdString();
    EXPECT_GE(file.groups().size(), 3);
    // At least as many group memberships as cards minus three.
    EXPECT_GE(file.memberships().size(), titles.size() - 3);
    int bookmarks = 0;
    for (const CardFile::Bookmark& b : file.bookmarks())
        if (!b.uid.isEmpty()) {
            ++bookmarks;
            CardRow row;
            ASSERT_TRUE(file.readCardByUid(b.uid, row));
            EXPECT_TRUE(CardDocument::decode(row.cardB).html.contains(b.checkpoint))
                << "the marker of bookmark " << b.acNr;
        }
    EXPECT_GE(bookmarks, 2);
}

}  // namespace
