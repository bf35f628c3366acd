// Synchronisation with the phone: cards the phone added or changed come
// into the group "from Android", text edited on the phone is never lost, and
// the freshly written phone copy no longer counts as newer.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ostream>

#include "document/CardDocument.h"
#include "session/AndroidSync.h"
#include "session/ImportRun.h"
#include "store/StoredText.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"

// GoogleTest uses a PrintTo overload to show QString values in failure messages as quoted text. It
// sits in the global namespace, where QString lives, so argument-dependent lookup finds it.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace brevann;

namespace {

// The exact once-only note a sync shows when it brings in cards. Tests check it appears only when
// something was imported.
const QString kNewCardText = "New card(s) from Android file will be added to \"from Android\" group";

class AndroidSyncTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        test::SessionFixture::SetUp();
        // Anna and Bert share one modification time, and each has its own number, so a number
        // taken from the phone shows up in phoneNr.
        path = newFile()
                   .cards({{.title = "Anna", .modified = "2020-01-01 10:00:00", .phone = "Tel 111"},
                           {.title = "Bert", .modified = "2020-01-01 10:00:00", .phone = "Tel 222"}})
                   .openIn(session);
        // The phone file's path comes from AndroidSync. Its folder is created so exports there can
        // succeed.
        android = AndroidSync(session).androidFileName();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(android).absolutePath()));
        prompts.clear();
    }

    // The phone's copy as the app would leave it: written by an export,
    // changed by edit, and later than the card file.
    void phoneChanges(const std::function<void(CardFile&)>& edit)
    {
        // A fresh export writes the copy. Then edit runs on its own connection in an inner scope,
        // so that connection is closed before the file time is changed.
        ASSERT_TRUE(AndroidSync(session).Export_qvmdbs(android));
        {
            Database db;
            db.open(android, {.create = false});
            CardFile file(db);
            edit(file);
        }
        QFile file(android);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The copy's time is set 60 seconds after the card file's. The assert confirms
        // androidFileIsNewer now holds, which is what a sync or the offer after opening checks.
        ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        ASSERT_TRUE(AndroidSync(session).androidFileIsNewer());
        prompts.clear();
    }

    // For a title already in the copy the row starts from that card, uid included, so storing
    // updates it. keepModified keeps the given time, which decides whether the desktop counts the
    // phone card as newer.
    static void storePhoneCard(CardFile& file, const QString& title, const QString& text, const QString& modified,
                               const QString& phone, const QString& location = {})
    {
        CardRow row;
        file.readCardByTitle(title, row);
        row.title = title;
        row.cardT = text;
        row.modified = modified;
        row.phoneNr = phone;
        row.location = location;
        StoreOptions keep;
        keep.keepModified = true;
        file.storeCard(row, keep);
    }

    QStringList groupsOf(const QString& title) { return groupsOfUid(test::cardByTitle(session.file(), title).uid); }

    // Group uids are mapped to titles, then the title of each membership of the card is collected,
    // in the order forEachMembership reports them.
    QStringList groupsOfUid(const QString& uid)
    {
        QHash<QString, QString> titles;
        for (const CardFile::Group& g : session.file().groups())
            titles.insert(g.uid, g.title);
        QStringList list;
        session.file().forEachMembership([&](const QString& group, const QString& card) {
            if (card == uid)
                list << titles.value(group);
        });
        return list;
    }

    QStringList showOnceTexts() const { return prompts.texts("showOnce"); }

    // A file of its own with two cards of one title, open in the session.
    void openTwoOfOneTitle()
    {
        session.closeFile();
        // Two cards share the title Dup and differ in body, number and time. Matching by title
        // could not tell them apart, so these tests show matching is by uid.
        path = newFile("dups.qvmdb")
                   .cards({{.title = "Dup", .body = "older dup", .modified = "2020-01-01 10:00:00", .phone = "1"},
                           {.title = "Dup", .body = "newer dup", .modified = "2021-01-01 10:00:00", .phone = "2"},
                           {.title = "Solo", .modified = "2020-01-01 10:00:00"}})
                   .openIn(session);
        // The phone path is asked for again, because another file is now open.
        android = AndroidSync(session).androidFileName();
        prompts.clear();
    }

    // The phone's copy made later than the card file, as the phone leaves
    // it after it has opened and written the copy without a change.
    void touchPhoneFile()
    {
        QFile file(android);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Only the modification time moves. The content stays what the last export wrote.
        ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(60), QFileDevice::FileModificationTime));
    }

    // Every card of the file in storage order: uid, title, number, text and
    // time, and the groups it is in.
    QStringList cardsOnDisk()
    {
        QStringList list;
        Database db;
        // The file is opened read-only, so taking this snapshot cannot change what it compares.
        db.open(path, {.create = false, .readOnly = true});
        CardFile file(db);
        CardRow row;
        // Rows are walked by rowid with readRowAfter up to lastRowid. The text is the rich body's
        // plain text, or cardT when there is no rich body. An ungrouped row reads like
        // "uid|Dup|1|older dup|time in ".
        for (qint64 after = 0; file.readRowAfter(after, file.lastRowid(), row); after = row.rowid) {
            const QString text = row.cardB.isNull() ? row.cardT : CardDocument::plainTextOf(row.cardB);
            list << QStringList{row.uid, row.title, shownText(row.phoneNr), text, row.modified}.join('|') + " in "
                    + groupsOfUid(row.uid).join(',');
        }
        return list;
    }

    // The open card file's path. openTwoOfOneTitle replaces it.
    QString path;
    QString android;
};

TEST_F(AndroidSyncTest, ANewerPhoneCardBringsItsNumberAndLocationAndANewCardComesIn)
{
    // Anna is newer on the phone, with a new number and location. Bert is older than the desktop
    // card and is skipped. Zoe exists only on the phone.
    phoneChanges([](CardFile& file) {
        storePhoneCard(file, "Anna", "text of Anna", "2030-01-01 10:00:00", "Tel 999", "Oslo");
        storePhoneCard(file, "Bert", "text of Bert", "2010-01-01 10:00:00", "Tel 000");  // older: skipped
        storePhoneCard(file, "Zoe", "met on the train", "2030-01-01 10:00:00", "Tel 777");
    });

    // One synchronize imports and then exports. Both flags are set, and synch mode is off again
    // afterwards.
    const AndroidSync::SyncResult result = AndroidSync(session).synchronize();
    EXPECT_TRUE(result.imported);
    EXPECT_TRUE(result.exported);
    EXPECT_FALSE(session.AndroidSynchMode());

    const CardRow anna = test::StoredFile(path).cardByTitle("Anna");
    EXPECT_EQ(anna.phoneNr, "Tel 999");
    EXPECT_EQ(anna.location, "Oslo");
    // Anna's text matches the desktop's, so no card is added beside her. She takes the number and
    // location and joins "from Android".
    EXPECT_EQ(CardDocument::plainTextOf(anna.cardB), "text of Anna");
    EXPECT_EQ(groupsOf("Anna"), QStringList({"from Android"}));
    EXPECT_EQ(test::StoredFile(path).cardByTitle("Bert").phoneNr, "Tel 222");
    EXPECT_EQ(groupsOf("Bert"), QStringList());
    const CardRow zoe = test::StoredFile(path).cardByTitle("Zoe");
    EXPECT_EQ(CardDocument::plainTextOf(zoe.cardB), "met on the train");
    EXPECT_EQ(groupsOf("Zoe"), QStringList({"from Android"}));

    // Two once-only messages arrive in order: the new-card note, then the file-written note that
    // names the phone path.
    ASSERT_EQ(showOnceTexts().size(), 2);
    EXPECT_EQ(showOnceTexts()[0], kNewCardText);
    EXPECT_EQ(showOnceTexts()[1],
              "Brevann Adroid data file has been created/updated:\r\n\r\n" + android
                  + "\r\n\r\nCopy this file to Android accessible location (e.g. Cloud).\r\n"
                    "Import this file in Brevann Android app.\r\n");
    for (const auto& s : prompts.shown()) {
        if (s.kind == "showOnce") {
            EXPECT_EQ(s.caption, "Synchronize with Android");
        }
    }

    // The new copy holds what the desktop has now, with the desktop's times.
    test::StoredFile phone(android);
    EXPECT_EQ(phone.cardCount(), 3);
    // The copy written after the import carries the desktop's stored time for Anna, not an export
    // stamp, because the export runs in synch mode.
    EXPECT_EQ(phone.cardByTitle("Anna").modified, test::StoredFile(path).cardByTitle("Anna").modified);
    EXPECT_TRUE(phone.cardByTitle("Zoe").cardB.isNull());
    // The fresh copy is not newer than the card file, so the next open will not offer a sync.
    EXPECT_FALSE(AndroidSync(session).androidFileIsNewer());
}

TEST_F(AndroidSyncTest, ASecondRunWithoutPhoneChangesImportsNothing)
{
    phoneChanges([](CardFile& file) { storePhoneCard(file, "Zoe", "new", "2030-01-01 10:00:00", "Tel 777"); });
    ASSERT_TRUE(AndroidSync(session).synchronize().imported);
    const qint64 cards = test::StoredFile(path).cardCount();
    prompts.clear();

    // Without phone changes the second sync still exports, but it imports nothing, keeps the card
    // count and shows no new-card note.
    const AndroidSync::SyncResult again = AndroidSync(session).synchronize();
    EXPECT_FALSE(again.imported);
    EXPECT_TRUE(again.exported);
    EXPECT_EQ(test::StoredFile(path).cardCount(), cards);
    EXPECT_FALSE(showOnceTexts().contains(kNewCardText));
    EXPECT_EQ(prompts.texts("androidExport").size(), 1);
}

TEST_F(AndroidSyncTest, TextEditedOnThePhoneComesInBesideTheDesktopCard)
{
    phoneChanges([](CardFile& file) {
        storePhoneCard(file, "Anna", "rewritten on the phone\r\nsecond line", "2030-01-01 10:00:00", "Tel 999");
    });
    ASSERT_TRUE(AndroidSync(session).synchronize().imported);

    const CardRow anna = test::StoredFile(path).cardByTitle("Anna");
    // Text edited on the phone never overwrites the desktop card: Anna keeps her text and number
    // and gets no group.
    EXPECT_EQ(CardDocument::plainTextOf(anna.cardB), "text of Anna");
    EXPECT_EQ(anna.phoneNr, "Tel 111");
    EXPECT_EQ(groupsOf("Anna"), QStringList());
    const CardRow phone = test::StoredFile(path).cardByTitle("Anna*");
    // The phone's text goes into a new card titled "Anna*" with its own uid and the phone's
    // number. Its CRLF reads back as a plain newline.
    EXPECT_EQ(CardDocument::plainTextOf(phone.cardB), "rewritten on the phone\nsecond line");
    EXPECT_EQ(phone.phoneNr, "Tel 999");
    EXPECT_NE(phone.uid, anna.uid);
    EXPECT_EQ(groupsOf("Anna*"), QStringList({"from Android"}));
}

TEST_F(AndroidSyncTest, TheOfferAfterOpeningAsksOnlyWhenThePhoneFileIsNewer)
{
    // No phone file: nothing asked.
    EXPECT_FALSE(AndroidSync(session).offerAfterOpen().exported);
    EXPECT_EQ(prompts.messages(), QStringList());

    phoneChanges([](CardFile& file) { storePhoneCard(file, "Zoe", "new", "2030-01-01 10:00:00", "Tel 777"); });
    // Declining leaves the card file at two cards and reports neither import nor export.
    prompts.answer(false);
    const AndroidSync::SyncResult declined = AndroidSync(session).offerAfterOpen();
    EXPECT_FALSE(declined.imported || declined.exported);
    EXPECT_EQ(prompts.messages(), QStringList({"confirmYesNo: Android file has been updated. Synchronize cards?"}));
    EXPECT_EQ(test::StoredFile(path).cardCount(), 2);

    prompts.clear();
    prompts.answer(true);
    EXPECT_TRUE(AndroidSync(session).offerAfterOpen().imported);
    EXPECT_EQ(test::StoredFile(path).cardCount(), 3);
}

TEST_F(AndroidSyncTest, ACancelledExportSkipsTheTimeAdjustmentAndTheMessage)
{
    phoneChanges([](CardFile& file) { storePhoneCard(file, "Zoe", "new", "2030-01-01 10:00:00", "Tel 777"); });
    const QDateTime phoneTime = QFileInfo(android).lastModified();
    // The export dialog is refused after the import. The phone file's time stays, so it still
    // counts as newer, and only the new-card note is shown.
    prompts.answerAndroidExport(false);
    const AndroidSync::SyncResult result = AndroidSync(session).synchronize();
    EXPECT_TRUE(result.imported);
    EXPECT_FALSE(result.exported);
    EXPECT_EQ(showOnceTexts(), QStringList({kNewCardText}));
    EXPECT_EQ(QFileInfo(android).lastModified(), phoneTime);
    // Synch mode is reset on the cancelled path as well.
    EXPECT_FALSE(session.AndroidSynchMode());
}

TEST_F(AndroidSyncTest, SyncsWithNothingEditedOnThePhoneChangeNothing)
{
    openTwoOfOneTitle();
    // The first copy of a plain export stamps every card with the time of
    // the export; the later ones keep the desktop's times.
    phoneChanges([](CardFile&) {});
    const QStringList before = cardsOnDisk();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(AndroidSync(session).synchronize().exported);
        EXPECT_EQ(cardsOnDisk(), before);
        // The phone copy keeps three cards, so the two cards titled Dup are not merged on export.
        EXPECT_EQ(test::StoredFile(android).cardCount(), 3);
        // Touching the copy makes the next round see a newer phone file and sync again.
        touchPhoneFile();
    }
}

TEST_F(AndroidSyncTest, APhoneEditReachesTheCardOfItsUidWhateverItsTitle)
{
    struct Case {
        const char* name;
        QString title;  // the phone's title, text and number of the newer "Dup"
        QString text;
        QString phone;
        QStringList newerDupIs;  // title|number|text of the desktop's newer "Dup" after the run
        QStringList besideIt;    // title|number|text of a card added beside it; empty: none
    };
    // A changed number reaches the newer Dup in place. Changed text adds Dup* beside it. A changed
    // title adds Twin beside it, and the desktop card keeps its title.
    const Case cases[] = {
        {"number changed", "Dup", "newer dup", "2 new", {"Dup", "2 new", "newer dup"}, {}},
        {"text changed",
         "Dup",
         "newer dup, edited",
         "2",
         {"Dup", "2", "newer dup"},
         {"Dup*", "2", "newer dup, edited"}},
        {"title changed", "Twin", "newer dup", "2", {"Dup", "2", "newer dup"}, {"Twin", "2", "newer dup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTwoOfOneTitle();
        const CardRow older = test::StoredFile(path).cardByTitle("Dup");
        ASSERT_EQ(CardDocument::plainTextOf(older.cardB), "older dup");
        QString newerUid;
        phoneChanges([&](CardFile& file) {
            // Both Dups share a title, so the newer one is found in the copy by its plain text in
            // cardT.
            Statement st = file.db().prepare("SELECT uid FROM cards WHERE cardT = 'newer dup'");
            ASSERT_TRUE(st.step());
            newerUid = st.text(0);
            CardRow row;
            ASSERT_TRUE(file.readCardByUid(newerUid, row));
            row.title = c.title;
            row.cardT = c.text;
            row.phoneNr = c.phone;
            row.modified = "2030-01-01 10:00:00";
            StoreOptions keep;
            keep.keepModified = true;
            file.storeCard(row, keep);
        });
        ASSERT_TRUE(AndroidSync(session).synchronize().imported);

        // Looking up by uid shows what happened to the matching card, whatever title the phone
        // gave it.
        const CardRow newer = test::StoredFile(path).cardByUid(newerUid);
        EXPECT_EQ(QStringList({newer.title, shownText(newer.phoneNr), CardDocument::plainTextOf(newer.cardB)}),
                  c.newerDupIs);
        // The older Dup is never touched in any case.
        const CardRow stillOlder = test::StoredFile(path).cardByUid(older.uid);
        EXPECT_EQ(
            QStringList({stillOlder.title, shownText(stillOlder.phoneNr), CardDocument::plainTextOf(stillOlder.cardB)}),
            QStringList({"Dup", "1", "older dup"}));
        // Three cards remain unless a card was added beside the newer Dup.
        const qint64 expected = c.besideIt.isEmpty() ? 3 : 4;
        EXPECT_EQ(test::StoredFile(path).cardCount(), expected);
        if (!c.besideIt.isEmpty()) {
            const CardRow beside = test::StoredFile(path).cardByTitle(c.besideIt[0]);
            EXPECT_EQ(QStringList({beside.title, shownText(beside.phoneNr), CardDocument::plainTextOf(beside.cardB)}),
                      c.besideIt);
            EXPECT_EQ(groupsOf(c.besideIt[0]), QStringList({"from Android"}));
        }
        // Both files are closed and removed, so the next case can make dups.qvmdb afresh under the
        // same name.
        session.closeFile();
        QFile::remove(path);
        QFile::remove(android);
    }
}

}  // namespace
