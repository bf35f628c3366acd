// Looking after a card file as a whole: Clear File, Cleanup, Compress
// pictures and Repair, on real card files, and the picture rule they share
// with pictures that enter a card.

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

#include "document/CardAttachment.h"
#include "document/CardDocument.h"
#include "document/PictureRule.h"
#include "session/ExportRun.h"
#include "session/ImportRun.h"
#include "session/Maintenance.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"

using namespace brevann;

namespace {

// A modified stamp far in the past; cards stored with it and keepModified let a test tell a card a
// run rewrote (its stamp changes) from one it left alone (the stamp still equals this).
const QString kOldStamp = QStringLiteral("2001-02-03 04:05:06");

// A photo-like picture: every pixel differs from its neighbours, so a lower
// JPEG quality really makes it smaller.
QByteArray jpegBytes(int width, int height, int quality = 95)
{
    // RGB32 holds one QRgb word per pixel, so each scan line can be filled as a plain array of
    // QRgb.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The channel formulas mix x and y so neighbours differ: at x=1, y=2 the pixel is (13, 2,
        // 3), at x=2, y=2 it is (20, 4, 0).
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y * 3) & 0xff, (x * y) & 0xff, (x ^ y) & 0xff);
    }
    // The picture is encoded into an in-memory buffer; the default quality of 95 leaves room for
    // re-encoding alone, as in the resizing-off case, to come out smaller.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

QSize sizeOf(const QByteArray& bytes)
{
    // Bytes that do not decode give a null image, whose size is 0 by 0, which is the {0, 0} the
    // damaged-picture case expects.
    return QImage::fromData(bytes).size();
}

// A body showing one picture, with an explicit display size when given.
QByteArray bodyWith(const CardPicture& picture, const QString& sizeAttributes = {})
{
    CardDocument document;
    // The img names the picture by its src, and sizeAttributes lands inside the tag, e.g. <img
    // src="photo.jpg" width="200" height="150" />; the plain text holds U+FFFC, the object
    // replacement character, where the picture stands.
    document.html = "<p>before</p><p><img src=\"" + picture.name + "\"" + sizeAttributes + " /></p>";
    document.plainText = "before\n\uFFFC";
    document.pictures = {picture};
    return document.encode();
}

// Tests queue answers with prompts.answer before calling a command, then read back what was shown
// through prompts and the stored file.
class MaintenanceTest : public test::SessionFixture {
protected:
    // Initialised from the fixture's session; the base class is built first, so the session exists
    // when this member is made.
    Maintenance maintenance{session};

    // Keeps only prompts of kind progress, in the order shown, so a test can check which progress
    // caption a command raised among other messages.
    QStringList progressCaptions() const
    {
        QStringList captions;
        for (const auto& s : prompts.shown())
            if (s.kind == "progress")
                captions.append(s.caption);
        return captions;
    }

    // Stores a card with this body directly, as another version of the
    // program might have left it.
    void storeBody(const QString& title, const QByteArray& cardB, const QString& modified = kOldStamp)
    {
        CardRow row;
        row.title = title;
        row.cardB = cardB;
        row.modified = modified;
        // With keepModified the stored card keeps row.modified, so it starts with kOldStamp and
        // any later change of stamp shows a run rewrote it.
        StoreOptions keep;
        keep.keepModified = true;
        session.file().storeCard(row, keep);
        // The card went into the file directly, so the list is refreshed before filters or
        // goToCardByTitle can see it.
        session.refreshCardList();
    }

    // Counted straight from the database, so links whose card or group no longer exists are
    // counted as well.
    qint64 membershipCount() { return session.db().scalar("SELECT COUNT(*) FROM groupscards").toLongLong(); }

    static void makeReadOnly(const QString& path)
    {
        // Only read bits for owner, group and others remain, so the file cannot be written through
        // its permissions.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
};

// ---------------------------------------------------------------- Cleanup

TEST_F(MaintenanceTest, CleanupRemovesDanglingMembershipsAndTellsBothSizes)
{
    // removed is the number of links cleanup must report; it also names the file, so each case
    // writes its own.
    struct Case {
        const char* name;
        QStringList extraRows;  // written behind the session's back
        int removed;
    };
    const Case cases[] = {
        {"every row points at a card and a group", {}, 0},
        {"a card and a group deleted by another program",
         {"INSERT INTO groupscards (cuid, guid) VALUES ('{gone-card}', (SELECT uid FROM groups))",
          "INSERT INTO groupscards (cuid, guid) VALUES ((SELECT uid FROM cards LIMIT 1), '{gone-group}')",
          // The uid of a card, but in other letters: no card of its own.
          "INSERT INTO groupscards (cuid, guid) VALUES (lower((SELECT uid FROM cards LIMIT 1)), "
          "(SELECT uid FROM groups))"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<test::NewCard> cards;
        for (int i = 0; i < 30; ++i)
            cards.append({.title = QString("card %1").arg(i), .body = QString(2000, QChar('a' + i % 26))});
        // Only card 1 and card 2 join Work, so exactly two memberships must remain once the
        // dangling rows are gone, in either case.
        const QString file = newFile(QString("cleanup-%1.qvmdb").arg(c.removed))
                                 .cards(cards)
                                 .groups({"Work"})
                                 .member("card 1", "Work")
                                 .member("card 2", "Work")
                                 .openIn(session);
        // In the second case three rows: one names a missing card, one a missing group, one a card
        // uid in lower case; all three count as dangling, so removed is 3.
        for (const QString& sql : c.extraRows)
            session.db().exec(sql);
        // Free pages, so the compaction has something to give back.
        session.db().exec("CREATE TABLE filler (x blob)");
        // A 300000-byte zero blob fills pages, and dropping its table leaves them free in the
        // file, so after < before holds even when no link is removed.
        session.db().prepare("INSERT INTO filler VALUES (zeroblob(300000))").run();
        session.db().exec("DROP TABLE filler");
        // Set so the test can check that cleanup clears the filter and shows all 30 cards.
        session.setFilterText("card 1");
        // Messages from opening are dropped so the list holds only what cleanup shows.
        prompts.clear();

        // Sizes read from disk around the call must equal the sizes the result reports.
        const qint64 before = QFileInfo(file).size();
        const auto result = maintenance.cleanup();
        ASSERT_TRUE(result.has_value());
        const qint64 after = QFileInfo(file).size();

        EXPECT_EQ(result->linksRemoved, c.removed);
        EXPECT_EQ(membershipCount(), 2);
        EXPECT_EQ(result->sizeBefore, before);
        EXPECT_EQ(result->sizeAfter, after);
        EXPECT_LT(after, before);
        // The sizes are written with thousands separators, no decimals.
        const QRegularExpression shape("^File (.*) cleanedup\\. Was (\\d{1,3}(,\\d{3})+), now (\\d{1,3}(,\\d{3})+)$");
        const auto match = shape.match(result->message);
        ASSERT_TRUE(match.hasMatch()) << result->message.toStdString();
        EXPECT_EQ(match.captured(1), file);
        EXPECT_EQ(match.captured(2).remove(','), QString::number(before));
        EXPECT_EQ(match.captured(4).remove(','), QString::number(after));
        // Exactly one message: the result's text, shown as info.
        EXPECT_EQ(prompts.messages(), QStringList("info: " + result->message));
        // The list holds every card while the links go.
        EXPECT_EQ(session.filterText(), QString());
        EXPECT_EQ(session.cardCount(), 30);
        EXPECT_EQ(progressCaptions().first(), "cleanup");
        // Closing lets the next case open its own file in the same session.
        session.closeFile();
    }
}

TEST_F(MaintenanceTest, CleanupOfAFileAnotherProgramReadsEndsWithoutTheSizeMessage)
{
    const QString file = newFile().titles({"One", "Two"}).groups({"Work"}).member("One", "Work").openIn(session);
    // A 20 ms busy timeout makes the session give up quickly on the other connection's lock
    // instead of waiting.
    session.db().setBusyTimeout(20);
    Database reader;
    reader.open(file);
    // BEGIN and then a read leave the second connection holding a read transaction while cleanup
    // runs.
    reader.exec("BEGIN");
    reader.scalar("SELECT COUNT(*) FROM cards");
    prompts.clear();

    // The test expects no result when compacting cannot finish, and a single message saying it was
    // skipped, with no sizes.
    EXPECT_FALSE(maintenance.cleanup().has_value());
    const QStringList messages = prompts.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains("compacting it is skipped")) << messages.first().toStdString();
    EXPECT_FALSE(messages.first().contains("cleanedup"));
    reader.exec("COMMIT");
    // Once the reader commits, the one link of One to Work is still there.
    EXPECT_EQ(membershipCount(), 1);
}

// -------------------------------------------------------------- refusals

TEST_F(MaintenanceTest, AReadOnlyFileIsRefusedBeforeAnyQuestion)
{
    struct Case {
        const char* name;
        std::function<bool(Maintenance&)> run;
    };
    // Each command is wrapped to return bool; cleanup counts as run when its optional holds a
    // value.
    const Case cases[] = {
        {"clear file", [](Maintenance& m) { return m.clearFile(); }},
        {"cleanup", [](Maintenance& m) { return m.cleanup().has_value(); }},
        {"compress pictures", [](Maintenance& m) { return m.compressAllPictures(); }},
        {"repair", [](Maintenance& m) { return m.repairAllCards(); }},
    };
    // Written but not opened yet, so it can be made read only before the session opens it.
    const QString file = newFile().titles({"One", "Two"}).write();
    makeReadOnly(file);
    // Kept to prove at the end that no command changed a byte of the file.
    const QByteArray bytes = test::readAll(file);
    ASSERT_TRUE(session.Open_qvmdb(file, true, false));
    ASSERT_TRUE(session.isReadOnly());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // A yes is queued for any question; answersLeft staying true shows it was never asked, so
        // the refusal comes first.
        prompts.answer(true);
        EXPECT_FALSE(c.run(maintenance));
        EXPECT_EQ(prompts.messages(), QStringList("error: " + file + " is read only."));
        EXPECT_TRUE(prompts.answersLeft());
    }
    session.closeFile();
    EXPECT_EQ(test::readAll(file), bytes);
}

// ------------------------------------------------------------- Clear File

TEST_F(MaintenanceTest, ClearFileDeletesTheCardsOfTheShownViewButLockedOnes)
{
    const QString file =
        newFile()
            .cards(
                {{.title = "Outside"}, {.title = "Inside"}, {.title = "Kept", .locked = true}, {.title = "Inside too"}})
            .groups({"Work"})
            .member("Inside", "Work")
            .member("Kept", "Work")
            .member("Inside too", "Work")
            .openIn(session);
    CardFile::Group work;
    ASSERT_TRUE(session.file().readGroupByTitle("Work", work));
    // Selecting Work narrows the view, leaving Outside out of the list.
    ASSERT_TRUE(session.selectGroup(work.uid));
    // Only one card is selected: the command takes the whole list anyway.
    session.selectRow(0);
    ASSERT_EQ(session.GetSelectedCardsCount(), 1);

    // A no to the confirmation deletes nothing, and all four cards stay.
    prompts.answer(false);
    EXPECT_FALSE(maintenance.clearFile());
    EXPECT_EQ(test::StoredFile(file).cardCount(), 4);

    prompts.clear();
    prompts.answer(true);
    EXPECT_TRUE(maintenance.clearFile());
    EXPECT_EQ(prompts.messages(),
              QStringList({"confirmWarning: Clear all cards?", "info: locked cards will not be deleted"}));
    test::StoredFile stored(file);
    // Of the three Work cards, Inside and Inside too go; Kept stays for its lock and Outside
    // because it was not in the view, leaving 2.
    EXPECT_EQ(stored.cardCount(), 2);
    EXPECT_EQ(stored.cardByTitle("Outside").title, "Outside");
    EXPECT_EQ(stored.cardByTitle("Kept").title, "Kept");
}

// ----------------------------------------------------------------- Repair

TEST_F(MaintenanceTest, RepairRewritesTheCardsOfTheListAndStampsThem)
{
    // Apple empty has an empty body; the test expects it still to be checked and rewritten.
    const QString file = newFile()
                             .cards({{.title = "Apple pie", .modified = kOldStamp},
                                     {.title = "Apple juice", .modified = kOldStamp},
                                     {.title = "Bread", .modified = kOldStamp},
                                     {.title = "Apple empty", .body = "", .modified = kOldStamp}})
                             .openIn(session);
    // The first 30 bytes of an encoded body make a body repair cannot read.
    const QByteArray damaged = CardDocument::fromPlainText("lost").encode().left(30);
    storeBody("Apple broken", damaged);
    // The filter shows four cards: the three good Apple cards and Apple broken; Bread stays
    // outside the list.
    session.setFilterText("Apple");
    ASSERT_EQ(session.cardCount(), 4);
    // Plain text read before the run, to show repair keeps the readable text as it was.
    const QString pieBody = CardDocument::decode(test::StoredFile(file).cardByTitle("Apple pie").cardB).plainText;
    prompts.clear();

    prompts.answer(true);
    EXPECT_TRUE(maintenance.repairAllCards());
    EXPECT_EQ(prompts.texts("confirmWarning"),
              QStringList("Apply this operation to reduce file size. It can take several minutes time."));
    EXPECT_EQ(progressCaptions(), QStringList("repairing"));
    EXPECT_EQ(prompts.texts("warning"),
              QStringList("1 cards hold a body that cannot be read and were left as they were:\r\nApple broken"));
    // 4 checked counts every listed card, the damaged one included; Bread was never looked at.
    EXPECT_EQ(prompts.statuses(), QStringList("Repair: 4 cards checked, 1 damaged"));

    test::StoredFile stored(file);
    // Rewritten cards get a new stamp, while Bread and the damaged card keep kOldStamp and the
    // damaged body stays byte for byte.
    for (const char* title : {"Apple pie", "Apple juice", "Apple empty"})
        EXPECT_NE(stored.cardByTitle(title).modified, kOldStamp) << title;
    EXPECT_EQ(stored.cardByTitle("Bread").modified, kOldStamp);
    EXPECT_EQ(stored.cardByTitle("Apple broken").modified, kOldStamp);
    EXPECT_EQ(stored.cardByTitle("Apple broken").cardB, damaged);
    EXPECT_EQ(CardDocument::decode(stored.cardByTitle("Apple pie").cardB).plainText, pieBody);
}

TEST_F(MaintenanceTest, RepairCancelledChangesNothing)
{
    const QString file = newFile().cards({{.title = "One", .modified = kOldStamp}}).openIn(session);
    // Answering no leaves even the stamp untouched.
    prompts.answer(false);
    EXPECT_FALSE(maintenance.repairAllCards());
    EXPECT_EQ(test::StoredFile(file).cardByTitle("One").modified, kOldStamp);
}

// ------------------------------------------------------- the picture rule

TEST(PictureRuleTest, PicturesInABodyShrinkByTheOptions)
{
    const QByteArray bigJpeg = jpegBytes(1600, 1200);
    const QByteArray smallPng = test::pngBytes(640, 480);
    // The cases expect an 800-pixel width limit by default: 1000 by 10 becomes 800 by 8, keeping
    // the ratio, as 10 × 800 / 1000 = 8.
    const QByteArray bigPng = test::pngBytes(1000, 10);
    // defaults keeps resizing and compression on; noResize turns resizing off, and nothing turns
    // both off.
    PictureOptions defaults;
    PictureOptions noResize;
    noResize.resize = false;
    PictureOptions nothing;
    nothing.resize = false;
    nothing.compress = false;

    struct Case {
        const char* name;
        CardPicture picture;
        PictureOptions options;
        bool changed;
        QSize size;  // after the rule
        QString format;
    };
    // A picture with format CardAttachment::kFormat is an embedded file and stays as it is, though
    // its bytes are a JPEG; a cut-off PNG does not decode and stays too.
    const Case cases[] = {
        {"a 1600 x 1200 JPEG", {"photo.jpg", "jpeg", bigJpeg}, defaults, true, {800, 600}, "jpeg"},
        {"a JPEG, resizing off", {"photo.jpg", "jpeg", bigJpeg}, noResize, true, {1600, 1200}, "jpeg"},
        {"a JPEG, both off", {"photo.jpg", "jpeg", bigJpeg}, nothing, false, {1600, 1200}, "jpeg"},
        {"a 640-pixel PNG", {"shot.png", "png", smallPng}, defaults, false, {640, 480}, "png"},
        {"a 1000-pixel PNG", {"wide.png", "png", bigPng}, defaults, true, {800, 8}, "png"},
        {"a JPEG embedded as a file",
         {"att-1-photo.jpg", CardAttachment::kFormat, bigJpeg},
         defaults,
         false,
         {1600, 1200},
         CardAttachment::kFormat},
        {"a damaged picture", {"bad.png", "png", smallPng.left(40)}, defaults, false, {0, 0}, "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardPicture picture = c.picture;
        // compressPicture changes the picture in place and returns whether it did; the name is
        // never changed.
        EXPECT_EQ(compressPicture(picture, c.options), c.changed);
        EXPECT_EQ(picture.name, c.picture.name);
        EXPECT_EQ(picture.format, c.format);
        EXPECT_EQ(sizeOf(picture.bytes), c.size);
        // Unchanged pictures keep their exact bytes; changed ones must come out smaller, not
        // merely different.
        if (!c.changed)
            EXPECT_EQ(picture.bytes, c.picture.bytes);
        else
            EXPECT_LT(picture.bytes.size(), c.picture.bytes.size());
    }
}

TEST_F(MaintenanceTest, CompressPicturesShrinksEveryCardOfTheFileAndKeepsDisplaySizes)
{
    // The one card of plain text has no pictures to shrink.
    const QString file = newFile().titles({"Text only"}).openIn(session);
    const CardPicture photo{"photo.jpg", "jpeg", jpegBytes(1600, 1200)};
    const CardPicture shot{"shot.png", "png", test::pngBytes(640, 480)};
    const QString displaySize = " width=\"200\" height=\"150\"";
    // The photo's img carries a display size of 200 by 150, which must survive the picture
    // shrinking to 800 by 600.
    storeBody("Photo", bodyWith(photo, displaySize));
    // The 640-pixel screenshot is under the limit, so its card must keep its bytes and its old
    // stamp.
    storeBody("Screenshot", bodyWith(shot));
    // The run covers the whole file, not only the view.
    session.setFilterText("Text");
    ASSERT_EQ(session.cardCount(), 1);
    const CardRow shotBefore = test::StoredFile(file).cardByTitle("Screenshot");

    // A no first: the Photo card keeps its old stamp.
    prompts.answer(false);
    EXPECT_FALSE(maintenance.compressAllPictures());
    EXPECT_EQ(test::StoredFile(file).cardByTitle("Photo").modified, kOldStamp);

    prompts.clear();
    prompts.answer(true);
    EXPECT_TRUE(maintenance.compressAllPictures());
    EXPECT_EQ(prompts.messages(),
              QStringList("confirmWarning: Pictures in this file will be compressed by settings "
                          "in \"Options | Pictures\""));
    EXPECT_EQ(progressCaptions(), QStringList("compressing pictures"));
    // Exactly one status line; the count of cards checked is left open, but exactly one card had a
    // picture made smaller.
    ASSERT_EQ(prompts.statuses().size(), 1);
    EXPECT_TRUE(prompts.statuses()[0].startsWith("Compress pictures: ")) << prompts.statuses()[0].toStdString();
    EXPECT_TRUE(prompts.statuses()[0].endsWith(" cards checked, pictures made smaller in 1"))
        << prompts.statuses()[0].toStdString();

    test::StoredFile stored(file);
    const CardRow photoRow = stored.cardByTitle("Photo");
    const CardDocument body = CardDocument::decode(photoRow.cardB);
    ASSERT_EQ(body.pictures.size(), 1);
    EXPECT_EQ(body.pictures[0].name, "photo.jpg");
    EXPECT_EQ(sizeOf(body.pictures[0].bytes), QSize(800, 600));
    EXPECT_TRUE(body.html.contains(displaySize)) << body.html.toStdString();
    EXPECT_NE(photoRow.modified, kOldStamp);
    const CardRow shotAfter = stored.cardByTitle("Screenshot");
    EXPECT_EQ(shotAfter.cardB, shotBefore.cardB);
    EXPECT_EQ(shotAfter.modified, kOldStamp);
}

TEST_F(MaintenanceTest, CompressPicturesFollowsTheOptionsOfTheMoment)
{
    const QString file = newFile().openIn(session);
    storeBody("Photo", bodyWith({"photo.jpg", "jpeg", jpegBytes(1600, 1200)}));
    // Options are read when the command runs: with a 400 limit the 1600 by 1200 photo comes out
    // 400 by 300.
    options.se_maxPicWidth = 400;
    prompts.answer(true);
    ASSERT_TRUE(maintenance.compressAllPictures());
    const CardDocument body = CardDocument::decode(test::StoredFile(file).cardByTitle("Photo").cardB);
    EXPECT_EQ(sizeOf(body.pictures[0].bytes), QSize(400, 300));
}

TEST_F(MaintenanceTest, CompressingTheCurrentCardLeavesALockedOneAlone)
{
    const QString file = newFile().openIn(session);
    const QByteArray body = bodyWith({"photo.jpg", "jpeg", jpegBytes(1600, 1200)});
    storeBody("Photo", body);
    ASSERT_TRUE(session.goToCardByTitle("Photo"));
    // While the current card is locked the command returns false and the stored body stays byte
    // for byte.
    ASSERT_TRUE(session.SetCardLocked(true));
    EXPECT_FALSE(maintenance.compressCurrentCardPictures());
    EXPECT_EQ(test::StoredFile(file).cardByTitle("Photo").cardB, body);

    ASSERT_TRUE(session.SetCardLocked(false));
    // Once unlocked, the photo shrinks from 1600 by 1200 to 800 by 600.
    EXPECT_TRUE(maintenance.compressCurrentCardPictures());
    const CardDocument stored = CardDocument::decode(test::StoredFile(file).cardByTitle("Photo").cardB);
    EXPECT_EQ(sizeOf(stored.pictures[0].bytes), QSize(800, 600));
    // The card shown is the stored one, not the one held before.
    EXPECT_EQ(session.currentCard()->cardB, test::StoredFile(file).cardByTitle("Photo").cardB);
}

TEST_F(MaintenanceTest, ImportedPicturesFollowThePictureOptionsButMergedCardFilesKeepTheirs)
{
    struct Case {
        const char* name;
        const char* source;  // what the cards come in
        bool resize;
        int width;
    };
    const Case cases[] = {
        {"a version 4 file", "cards.qvmx", true, 800},
        {"a version 4 file, resizing off", "cards.qvmx", false, 1600},
        {"another card file", "source.qvmdb", true, 1600},
    };
    // The source card file gets a photo card and is exported to a qvmx file; the export must
    // report one card.
    const QString source = newFile("source.qvmdb").openIn(session);
    storeBody("Photo", bodyWith({"photo.jpg", "jpeg", jpegBytes(1600, 1200)}));
    const QString qvmx = dir.path() + "/cards.qvmx";
    ASSERT_EQ(ExportRun(session).exportFile(qvmx), 1);
    session.closeFile();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Off keeps the width at 1600 for a qvmx import; a card file merged in keeps 1600 even
        // with it on.
        options.chb_maxPicWidth = c.resize;
        // Each case imports into a fresh target, so Photo is found there only once.
        const QString target = newFile(QString("target%1.qvmdb").arg(++n)).openIn(session);
        // source picks the file to import: the exported qvmx or the card file itself.
        const QString from = QString(c.source) == "cards.qvmx" ? qvmx : source;
        ASSERT_TRUE(session.importer().ImportFiles({from}));
        const CardDocument body = CardDocument::decode(test::StoredFile(target).cardByTitle("Photo").cardB);
        ASSERT_EQ(body.pictures.size(), 1);
        // Width alone tells the cases apart: 800 when the picture rule resized, 1600 otherwise.
        EXPECT_EQ(QImage::fromData(body.pictures[0].bytes).width(), c.width);
        session.closeFile();
    }
}

}  // namespace
