// Synchronisation with the phone: cards the phone added or changed come
// into the group "from Android", text edited on the phone is never lost, and
// the freshly written phone copy no longer counts as newer.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/CardDocument.h"
#include "session/AndroidSync.h"
#include "session/Importer.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"

using namespace brevann;

namespace {

const QString kNewCardText = "New card(s) from Android file will be added to \"from Android\" group";

class AndroidSyncTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        test::SessionFixture::SetUp();
        path = newFile()
                   .cards({{.title = "Anna", .modified = "2020-01-01 10:00:00", .phone = "Tel 111"},
                           {.title = "Bert", .modified = "2020-01-01 10:00:00", .phone = "Tel 222"}})
                   .openIn(session);
        android = AndroidSync(session).androidFileName();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(android).absolutePath()));
        prompts.clear();
    }

    // The phone's copy as the app would leave it: written by an export,
    // changed by edit, and later than the card file.
    void phoneChanges(const std::function<void(CardFile&)>& edit)
    {
        ASSERT_TRUE(AndroidSync(session).Export_qvmdbs(android));
        {
            Database db;
            db.open(android, {.create = false});
            CardFile file(db);
            edit(file);
        }
        QFile file(android);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        ASSERT_TRUE(AndroidSync(session).androidFileIsNewer());
        prompts.clear();
    }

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

    QStringList groupsOf(const QString& title)
    {
        const QString uid = test::cardByTitle(session.file(), title).uid;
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

    QString path;
    QString android;
};

TEST_F(AndroidSyncTest, ANewerPhoneCardBringsItsNumberAndLocationAndANewCardComesIn)
{
    phoneChanges([](CardFile& file) {
        storePhoneCard(file, "Anna", "text of Anna", "2030-01-01 10:00:00", "Tel 999", "Oslo");
        storePhoneCard(file, "Bert", "text of Bert", "2010-01-01 10:00:00", "Tel 000");  // older: skipped
        storePhoneCard(file, "Zoe", "met on the train", "2030-01-01 10:00:00", "Tel 777");
    });

    const AndroidSync::SyncResult result = AndroidSync(session).synchronize();
    EXPECT_TRUE(result.imported);
    EXPECT_TRUE(result.exported);
    EXPECT_FALSE(session.AndroidSynchMode());

    const CardRow anna = test::StoredFile(path).cardByTitle("Anna");
    EXPECT_EQ(anna.phoneNr, "Tel 999");
    EXPECT_EQ(anna.location, "Oslo");
    EXPECT_EQ(CardDocument::plainTextOf(anna.cardB), "text of Anna");
    EXPECT_EQ(groupsOf("Anna"), QStringList({"from Android"}));
    EXPECT_EQ(test::StoredFile(path).cardByTitle("Bert").phoneNr, "Tel 222");
    EXPECT_EQ(groupsOf("Bert"), QStringList());
    const CardRow zoe = test::StoredFile(path).cardByTitle("Zoe");
    EXPECT_EQ(CardDocument::plainTextOf(zoe.cardB), "met on the train");
    EXPECT_EQ(groupsOf("Zoe"), QStringList({"from Android"}));

    ASSERT_EQ(showOnceTexts().size(), 2);
    EXPECT_EQ(showOnceTexts()[0], kNewCardText);
    EXPECT_EQ(showOnceTexts()[1], "Brevann Adroid data file has been created/updated:\r\n\r\n" + android +
                                      "\r\n\r\nCopy this file to Android accessible location (e.g. Cloud).\r\n"
                                      "Import this file in Brevann Android app.\r\n");
    for (const auto& s : prompts.shown()) {
        if (s.kind == "showOnce") {
            EXPECT_EQ(s.caption, "Synchronize with Android");
        }
    }

    // The new copy holds what the desktop has now, with the desktop's times.
    test::StoredFile phone(android);
    EXPECT_EQ(phone.cardCount(), 3);
    EXPECT_EQ(phone.cardByTitle("Anna").modified, test::StoredFile(path).cardByTitle("Anna").modified);
    EXPECT_TRUE(phone.cardByTitle("Zoe").cardB.isNull());
    EXPECT_FALSE(AndroidSync(session).androidFileIsNewer());
}

TEST_F(AndroidSyncTest, ASecondRunWithoutPhoneChangesImportsNothing)
{
    phoneChanges([](CardFile& file) { storePhoneCard(file, "Zoe", "new", "2030-01-01 10:00:00", "Tel 777"); });
    ASSERT_TRUE(AndroidSync(session).synchronize().imported);
    const qint64 cards = test::StoredFile(path).cardCount();
    prompts.clear();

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
    EXPECT_EQ(CardDocument::plainTextOf(anna.cardB), "text of Anna");
    EXPECT_EQ(anna.phoneNr, "Tel 111");
    EXPECT_EQ(groupsOf("Anna"), QStringList());
    const CardRow phone = test::StoredFile(path).cardByTitle("Anna*");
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
    prompts.answer(false);
    const AndroidSync::SyncResult declined = AndroidSync(session).offerAfterOpen();
    EXPECT_FALSE(declined.imported || declined.exported);
    EXPECT_EQ(prompts.messages(),
              QStringList({"confirmYesNo: Android file has been updated. Synchronize cards?"}));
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
    prompts.answerAndroidExport(false);
    const AndroidSync::SyncResult result = AndroidSync(session).synchronize();
    EXPECT_TRUE(result.imported);
    EXPECT_FALSE(result.exported);
    EXPECT_EQ(showOnceTexts(), QStringList({kNewCardText}));
    EXPECT_EQ(QFileInfo(android).lastModified(), phoneTime);
    EXPECT_FALSE(session.AndroidSynchMode());
}

}  // namespace
