// The phone's copy of a card file: every body replaced by its plain text and
// HTML, always unprotected, written beside the target and renamed into
// place, while the open card file stays open and unchanged on disk.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

#include "services/TimeStamps.h"
#include "session/AndroidSync.h"
#include "session/ExportMessages.h"
#include "session/ExportRun.h"
#include "store/FileCipher.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"

using namespace brevann;

namespace {

// The exact text the protected-file test expects from the once-only warning. Each line ends in
// CRLF and the comparison is exact, so a change to the message must be made here as well.
const QString kUnprotectWarning =
    "So far encrypted files are not recognized in Brevann Android application.\r\n"
    "The file will be decrypted and password will be removed in exported file.\r\n"
    "Delete this .qvmdbs file after importing in Android application.\r\n"
    "Imported data in Android device is secure, because this area is not accessible to other apps or the users.\r\n";

const QDateTime kExportTime(QDate(2031, 5, 6), QTime(7, 8, 9));

class AndroidExportTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        test::SessionFixture::SetUp();
        // The session's clock is replaced after the base SetUp, so every time an export stamps is
        // kExportTime and can be compared exactly.
        session.setClock([] { return kExportTime; });
    }

    // Two cards, one in a group, both last changed long ago.
    QString openSmallFile()
    {
        // Anna has a two-line body and a phone number, both checked after export. Bert has neither
        // and is the only member of Friends, which the dispatcher test expects to find again in
        // the copy.
        const QString path = newFile()
                                 .cards({{.title = "Anna",
                                          .body = "first line\nsecond line",
                                          .modified = "2001-02-03 04:05:06",
                                          .phone = "555 1234"},
                                         {.title = "Bert", .modified = "2002-03-04 05:06:07"}})
                                 .groups({"Friends"})
                                 .member("Bert", "Friends")
                                 .openIn(session);
        // Prompts raised while the file is made and opened are dropped, so each test sees only
        // what the export itself asks.
        prompts.clear();
        return path;
    }

    // The default target lies in dir/out. Each test creates that folder with mkpath first, because
    // nothing else makes it.
    QString target(const QString& name = "cards.qvmdbs") const { return dir.path() + "/out/" + name; }
};

TEST_F(AndroidExportTest, EveryBodyBecomesTextAndHtmlAndTheModifiedRuleFollowsTheMode)
{
    const QString path = openSmallFile();
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/out"));
    // The same export runs once without and once with synchronisation mode. An empty annaModified
    // stands for the export time and is resolved in the comparison below.
    struct Case {
        const char* name;
        bool synchMode;
        QString annaModified;  // empty: the export time
    };
    const Case cases[] = {
        {"manual export stamps the export time", false, {}},
        {"inside a synchronisation the card's own time stays", true, "2001-02-03 04:05:06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // The card file's bytes are taken before each export, so the comparison afterwards proves
        // the export never wrote to it.
        const QByteArray before = test::readAll(path);
        // Synch mode is set only around the export call and reset straight after. Otherwise the
        // second case's mode would carry into the AddNewCard check at the end.
        session.setAndroidSynchMode(c.synchMode);
        EXPECT_TRUE(AndroidSync(session).Export_qvmdbs(target()));
        session.setAndroidSynchMode(false);
        EXPECT_EQ(prompts.texts("error"), QStringList());
        EXPECT_EQ(test::readAll(path), before) << "the open card file is only read";

        EXPECT_FALSE(FileCipher::isEncrypted(target()));
        test::StoredFile android(target());
        EXPECT_EQ(android.cardCount(), 2);
        const CardRow anna = android.cardByTitle("Anna");
        // A null cardB means the rich body is left out of the copy entirely, and only the rendered
        // cardT and cardX remain.
        EXPECT_TRUE(anna.cardB.isNull());
        // Splitting on an optional carriage return accepts LF or CRLF, so the test does not fix
        // which line ending the plain text uses.
        EXPECT_EQ(anna.cardT.split(QRegularExpression("\r?\n")), QStringList({"first line", "second line"}));
        EXPECT_TRUE(anna.cardX.contains("<html")) << anna.cardX.toStdString();
        EXPECT_TRUE(anna.cardX.contains("second line"));
        EXPECT_EQ(anna.phoneNr, "555 1234");
        // With synch mode off, Anna's time becomes formatTimestamp(kExportTime). With it on, her
        // stored time string must come back unchanged.
        EXPECT_EQ(anna.modified, c.annaModified.isEmpty() ? formatTimestamp(kExportTime) : c.annaModified);
        EXPECT_TRUE(android.cardByTitle("Bert").cardB.isNull());
        // Nothing but the finished file is left beside it.
        EXPECT_EQ(QDir(dir.path() + "/out").entryList(QDir::Files), QStringList({"cards.qvmdbs"}));
    }
    // The session still works on its own file.
    EXPECT_EQ(session.dbFile(), path);
    EXPECT_TRUE(session.AddNewCard("Carl"));
    EXPECT_EQ(test::StoredFile(path).cardCount(), 3);
    // Anna's rich body is still present in the source, although each copy had it nulled.
    EXPECT_FALSE(test::StoredFile(path).cardByTitle("Anna").cardB.isEmpty());
}

TEST_F(AndroidExportTest, ADamagedBodyKeepsItsStoredTextTheRestIsRenderedAndTheCardIsNamed)
{
    const QString path = openSmallFile();
    // A body cut short, as a disk error leaves it; its plain-text and HTML
    // copies are whatever an older program stored.
    CardRow anna = test::cardByTitle(session.file(), "Anna");
    // Keeping only the first 30 bytes leaves a body that cannot be decoded. cardT and cardX get
    // values no rendering would produce, so the checks can tell stored text from rendered text.
    anna.cardB = anna.cardB.left(30);
    anna.cardT = "what the file still says";
    anna.cardX = "<p>stale html</p>";
    session.file().storeCard(anna);
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/out"));
    // The snapshot is taken after the damage is stored, so only the export's own writes would show
    // as a difference.
    const QByteArray before = test::readAll(path);

    EXPECT_TRUE(AndroidSync(session).Export_qvmdbs(target()));
    EXPECT_EQ(prompts.texts("error"), QStringList());
    // The export still succeeds and raises no error. It gives one warning built by
    // damagedBodiesText from the damaged titles, here only Anna.
    EXPECT_EQ(prompts.texts("warning"), QStringList({damagedBodiesText({"Anna"})}));
    EXPECT_EQ(test::readAll(path), before) << "the open card file is only read";

    test::StoredFile android(target());
    EXPECT_EQ(android.cardCount(), 2);
    const CardRow damaged = android.cardByTitle("Anna");
    EXPECT_EQ(damaged.cardT, "what the file still says");
    // For the damaged card the stored plain text is copied, but the stale HTML is not: cardX comes
    // out empty.
    EXPECT_TRUE(damaged.cardX.isEmpty()) << damaged.cardX.toStdString();
    EXPECT_TRUE(damaged.cardB.isNull());
    EXPECT_EQ(damaged.phoneNr, "555 1234");
    const CardRow bert = android.cardByTitle("Bert");
    // Bert's body is intact, so both copies are rendered fresh from the body the fixture builder
    // gave a card without .body.
    EXPECT_EQ(bert.cardT, "text of Bert");
    EXPECT_TRUE(bert.cardX.contains("text of Bert")) << bert.cardX.toStdString();
    EXPECT_TRUE(bert.cardB.isNull());
}

TEST_F(AndroidExportTest, TheDispatcherSendsTheAndroidExtensionHereWithTheGroupsKept)
{
    openSmallFile();
    // A filter must not thin the phone's copy: it is the whole file.
    session.setFilterText("Ann");
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/out"));
    // ExportRun picks the phone export from the .qvmdbs extension. Exactly one androidExport
    // prompt shows it went through AndroidSync's dialog.
    EXPECT_EQ(ExportRun(session).exportFile(target()), 2);
    EXPECT_EQ(prompts.texts("androidExport").size(), 1);

    Database db;
    // The copy is opened read-only with create false, so a missing target fails instead of
    // becoming an empty database.
    db.open(target(), {.create = false, .readOnly = true});
    CardFile android(db);
    const QList<CardFile::Group> groups = android.groups();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].title, "Friends");
    QStringList members;
    // Memberships are filtered to the one group's uid. Its single member must be Bert's uid from
    // the source, so card uids keep their values in the copy.
    android.forEachMembership([&](const QString& group, const QString& card) {
        if (group == groups[0].uid)
            members << card;
    });
    EXPECT_EQ(members, QStringList({test::cardByTitle(session.file(), "Bert").uid}));
}

TEST_F(AndroidExportTest, AProtectedFileWarnsOnceAndGivesAPlainCopy)
{
    const QString path = newFile().titles({"Secret"}).write();
    FileCipher::encryptFile(path, "pw");
    prompts.answer("pw");
    ASSERT_TRUE(session.Open_qvmdb(path, true, false));
    ASSERT_TRUE(session.isEncrypted());
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/out"));
    // The password prompt from opening is cleared, so only the export's prompts are counted.
    prompts.clear();
    const QByteArray before = test::readAll(path);

    // The scripted true answers the warning's checkbox, which is what suppresses the warning on
    // the next export.
    prompts.answer(true);  // "Don't show this again"
    EXPECT_TRUE(AndroidSync(session).Export_qvmdbs(target()));
    // Order matters: the once-only warning comes first, then the export dialog, whose text is
    // empty.
    EXPECT_EQ(prompts.messages(), QStringList({"showOnce: " + kUnprotectWarning, "androidExport: "}));
    ASSERT_FALSE(prompts.shown().isEmpty());
    EXPECT_EQ(prompts.shown()[0].caption, "Warning");

    EXPECT_FALSE(FileCipher::isEncrypted(target()));
    EXPECT_EQ(test::StoredFile(target()).cardByTitle("Secret").cardT, "text of Secret");
    // The source stays encrypted and byte-identical. Only the copy is decrypted.
    EXPECT_TRUE(FileCipher::isEncrypted(path));
    EXPECT_EQ(test::readAll(path), before);
    // The password string must appear nowhere in the copy's bytes.
    EXPECT_FALSE(test::readAll(target()).contains("pw"));

    // Chosen not to be seen again: the next export goes straight to the dialog.
    prompts.clear();
    EXPECT_TRUE(AndroidSync(session).Export_qvmdbs(target()));
    EXPECT_EQ(prompts.messages(), QStringList({"androidExport: "}));
}

TEST_F(AndroidExportTest, CancelWritesNothingAndLeavesAnEarlierFileAsItWas)
{
    openSmallFile();
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/out"));
    // The first answer false cancels the export dialog, so no file appears and no folder is
    // offered.
    prompts.answerAndroidExport(false, true);
    EXPECT_FALSE(AndroidSync(session).Export_qvmdbs(target()));
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_EQ(prompts.texts("openFolder"), QStringList()) << "nothing was exported";

    // An earlier file at the target must survive a cancelled export byte for byte.
    test::writeAll(target(), "earlier copy");
    EXPECT_FALSE(AndroidSync(session).Export_qvmdbs(target()));
    EXPECT_EQ(test::readAll(target()), "earlier copy");
}

TEST_F(AndroidExportTest, OpenFolderAfterExportShowsTheTargetsFolder)
{
    openSmallFile();
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/out"));
    // With both answers true the export goes ahead, and the target's folder is then offered
    // through openFolder.
    prompts.answerAndroidExport(true, true);
    EXPECT_TRUE(AndroidSync(session).Export_qvmdbs(target()));
    EXPECT_EQ(prompts.texts("openFolder"), QStringList({dir.path() + "/out"}));
}

TEST_F(AndroidExportTest, ATargetThatCannotBeWrittenIsNamedAndNothingChanges)
{
    const QString path = openSmallFile();
    // A plain file named plainfile makes any path through it impossible. locked is a real folder,
    // used as a target itself and later made read-only.
    test::writeAll(dir.path() + "/plainfile", "not a folder");
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/locked"));
    struct Case {
        const char* name;
        QString target;
    };
    std::vector<Case> cases = {
        {"missing folder", dir.path() + "/missing/cards.qvmdbs"},
        {"folder is a file", dir.path() + "/plainfile/cards.qvmdbs"},
        {"target is a folder", dir.path() + "/locked"},
    };
    // The superuser writes into read-only folders all the same.
    if (geteuid() != 0) {
        // Owner read and execute only, so no file can be created inside. The superuser bypasses
        // this, hence the geteuid guard.
        QFile::setPermissions(dir.path() + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        cases.push_back({"read-only folder", dir.path() + "/locked/cards.qvmdbs"});
    }
    const QByteArray before = test::readAll(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        EXPECT_FALSE(AndroidSync(session).Export_qvmdbs(c.target));
        const QStringList errors = prompts.texts("error");
        ASSERT_EQ(errors.size(), 1);
        // Each failure gives exactly one error, "Could not write <target>: " followed by a reason,
        // and leaves no progress display running.
        EXPECT_TRUE(errors[0].startsWith("Could not write " + c.target + ": ")) << errors[0].toStdString();
        EXPECT_FALSE(prompts.progressActive());
    }
    // Write permission is restored before the folder is listed, and so the temporary folder can be
    // removed afterwards.
    QFile::setPermissions(dir.path() + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Not even a temporary file may be left in locked after the failed write.
    EXPECT_EQ(QDir(dir.path() + "/locked").entryList(QDir::Files), QStringList());
    EXPECT_EQ(test::readAll(path), before);
    EXPECT_EQ(session.dbFile(), path);
    // The failed exports leave the session on its own file with both cards.
    EXPECT_EQ(session.cardCount(), 2);
}

}  // namespace
