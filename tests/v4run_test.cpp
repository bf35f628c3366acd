// Version 4 files in the import run and the export of chosen cards: a round
// trip between two card files, the empty file, and incoming uids that clash.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "export/v4/V4Export.h"
#include "formats/v4/V4CardFile.h"
#include "session/CardFileSession.h"
#include "session/ExportRun.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/CommaText.h"
#include "store/StoredText.h"
#include "support/SessionFixture.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

class V4RunTest : public test::SessionFixture {
protected:
    // Creates the file inside options.e_dbdir and then empties prompts, so later steps start with
    // nothing left in prompts from creating the file.
    void openNew(const QString& name)
    {
        ASSERT_TRUE(session.createNewFile(options.e_dbdir + name));
        prompts.clear();
    }

    // Both lookups go through test::cardByTitle with the title as the list shows it, so "Alpha >
    // beta" is passed with its plain ">".
    QString uidOf(const QString& title) { return test::cardByTitle(session.file(), title).uid; }

    CardRow rowOf(const QString& title) { return test::cardByTitle(session.file(), title); }

    // Gives an empty QString when no group has the title.
    QString groupUid(const QString& title)
    {
        CardFile::Group group;
        return session.file().readGroupByTitle(title, group) ? group.uid : QString();
    }

    // Titles of the group's members, sorted.
    QStringList memberTitles(const QString& groupTitle)
    {
        QStringList list;
        // Each row's stored title is turned into its shown form before it is collected, so the
        // expected lists use plain titles.
        session.file().forEachListRow([&list](const CardListRow& r) { list << shownText(r.title.toString()); }, false,
                                      groupUid(groupTitle));
        // Sorting makes the comparison independent of the order in which forEachListRow yields the
        // rows.
        list.sort();
        return list;
    }

    QString path(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(V4RunTest, ExportedCardsAndGroupsSurviveImportIntoAnotherFile)
{
    // Source file: three cards to export, one to leave out, and three groups, one of them without
    // members.
    openNew("source.qvmdb");
    CardDocument body;
    // Bold markup and a picture make the round trip check formatting and embedded image bytes, not
    // only text.
    body.html = "<p><b>bold</b> text <img src=\"pic1.png\"></p>";
    body.plainText = "bold text \xEF\xBF\xBC";
    body.pictures = {{"pic1.png", "png", test::pngBytes(1, 1)}};
    const QStringList titles = {"Alpha > beta", "Plain", "Locked"};
    for (const QString& t : titles)
        ASSERT_TRUE(session.AddNewCard(t, "text of " + t));
    ASSERT_TRUE(session.AddNewCard("Left out", "not exported"));
    {
        CardRow row = rowOf("Alpha > beta");
        // The body, icon 7, both timestamps with milliseconds and a color in the comma text of
        // settings are changed; the color is then compared through c_color.
        row.cardB = body.encode();
        row.iconID = 7;
        row.created = "2019.02.03 04:05:06:007";
        row.modified = "2021.05.06 07:08:09:010";
        row.settings = setCommaTextValue(QString(), "color", QString::number(0x0080FF));
        ASSERT_TRUE(session.storeCard(row));
        CardRow locked = rowOf("Locked");
        locked.locked = 1;
        ASSERT_TRUE(session.storeCard(locked));
    }
    ASSERT_TRUE(session.AddNewGroup("Work"));
    ASSERT_TRUE(session.AddNewGroup("Home"));
    ASSERT_TRUE(session.AddNewGroup("Empty"));
    session.file().addMembership(groupUid("Work"), uidOf("Alpha > beta"));
    session.file().addMembership(groupUid("Work"), uidOf("Plain"));
    // "Left out" joins Work but is not in job.cards, so after import Work has two members instead
    // of three.
    session.file().addMembership(groupUid("Work"), uidOf("Left out"));
    session.file().addMembership(groupUid("Home"), uidOf("Locked"));
    // Copies are taken after every change, so the checks below compare against what was stored,
    // uids included.
    const CardRow alpha = rowOf("Alpha > beta");
    const CardRow plain = rowOf("Plain");
    const CardRow locked = rowOf("Locked");
    // The writer gets only some of the cards, as when the list shows a
    // group or a filter.
    const QString target = path("out.qvmx");
    // The third field is job.cards, filled below with only the three chosen uids.
    ExportJob job{session.file(), target, {}, {}};
    for (const QString& t : titles)
        job.cards.push_back({0, uidOf(t)});
    // The count of written cards, 3, leaves the fourth card out; the file then holds the title's
    // ">" in escaped form and the memberless group.
    EXPECT_EQ(Export_qvmx(job), 3);
    const QByteArray text = test::readAll(target);
    EXPECT_TRUE(text.contains("Alpha {[gt]} beta")) << text.constData();
    EXPECT_TRUE(text.contains("title=\"Empty\"")) << text.constData();

    openNew("target.qvmdb");
    // The target file is new and empty, so every imported card can keep its uid.
    EXPECT_TRUE(session.importer().ImportFile(target));

    EXPECT_EQ(session.file().cardCount(), 3);
    for (const CardRow* want : {&alpha, &plain, &locked}) {
        const CardRow got = rowOf(shownText(want->title));
        EXPECT_EQ(got.uid, want->uid);
        EXPECT_EQ(got.created, want->created);
        EXPECT_EQ(got.modified, want->modified);
        EXPECT_EQ(got.icon(), want->icon());
        EXPECT_EQ(got.isLocked(), want->isLocked());
        EXPECT_EQ(got.c_color, want->c_color);
        // Bodies are compared by decoded plain text.
        EXPECT_EQ(CardDocument::decode(got.cardB).plainText, CardDocument::decode(want->cardB).plainText);
    }
    const CardRow gotAlpha = rowOf("Alpha > beta");
    EXPECT_EQ(gotAlpha.icon(), 7);
    EXPECT_EQ(gotAlpha.c_color, 0x0080FF);
    EXPECT_TRUE(rowOf("Locked").isLocked());
    const CardDocument gotBody = CardDocument::decode(gotAlpha.cardB);
    // Bold may come back as a style attribute or as a b tag, so either form passes; the picture
    // must keep its exact bytes.
    EXPECT_TRUE(gotBody.html.contains("font-weight") || gotBody.html.contains("<b>")) << gotBody.html.toStdString();
    ASSERT_EQ(gotBody.pictures.size(), 1);
    EXPECT_EQ(gotBody.pictures[0].bytes, test::pngBytes(1, 1));

    QStringList groups;
    for (const CardFile::Group& g : session.file().groups())
        groups << g.title;
    // Groups come back in the order they were created, the memberless one included.
    EXPECT_EQ(groups, QStringList({"Work", "Home", "Empty"}));
    EXPECT_EQ(memberTitles("Work"), QStringList({"Alpha > beta", "Plain"}));
    EXPECT_EQ(memberTitles("Home"), QStringList({"Locked"}));
    EXPECT_TRUE(memberTitles("Empty").isEmpty());
}

TEST_F(V4RunTest, ExportingNoCardsWritesTheFiveLineEmptyFile)
{
    openNew("empty.qvmdb");
    const QString target = path("empty.qvmx");
    // The file has no cards, so exportFile writes none and returns 0.
    EXPECT_EQ(ExportRun(session).exportFile(target), 0);
    // trimmed drops the final line break before the split, so exactly five lines are counted.
    const QList<QByteArray> lines = test::readAll(target).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5) << test::readAll(target).constData();
    EXPECT_TRUE(lines[0].startsWith("<?xml"));
    EXPECT_TRUE(lines[1].trimmed().startsWith("<brevann"));
    EXPECT_TRUE(lines[1].contains("version=\"4\""));
    EXPECT_TRUE(lines[1].contains("subversion=\"02\""));
    EXPECT_EQ(lines[2].trimmed(), "<cards />");
    EXPECT_EQ(lines[3].trimmed(), "<groups />");
    EXPECT_EQ(lines[4].trimmed(), "</brevann>");

    // Such a file imports nothing.
    EXPECT_FALSE(session.importer().ImportFile(target));
    // The failed import leaves the card count at zero.
    EXPECT_EQ(session.file().cardCount(), 0);
}

TEST_F(V4RunTest, ClashingUidIsRenewedAndItsMembershipsFollow)
{
    openNew("open.qvmdb");
    ASSERT_TRUE(session.AddNewCard("Local", "mine"));
    // This uid is given to the incoming card below to force the clash.
    const QString localUid = uidOf("Local");

    // The source is built directly with the version 4 file classes so that it can carry a uid
    // already in the open file.
    tCardFile file;
    TCard* clash = file.Cards().addNew();
    clash->setUID(localUid);
    clash->setTitle("Incoming");
    TCard* other = file.Cards().addNew();
    other->setUID("c-other");
    other->setTitle("Other");
    tCardGroup* group = file.Groups().addNewGroup("Imported");
    // The group names the clashing uid, so the import must point this membership at the renewed
    // uid rather than at the local card.
    group->addMember(localUid);
    group->addMember("c-other");
    QString error;
    const QString source = path("clash.qvmx");
    ASSERT_TRUE(file.save(source, &error)) << error.toStdString();

    // Only the incoming card's uid changes; the local card and the card with the free uid
    // "c-other" keep theirs.
    EXPECT_TRUE(session.importer().ImportFile(source));
    const QString incomingUid = uidOf("Incoming");
    EXPECT_FALSE(incomingUid.isEmpty());
    EXPECT_NE(incomingUid, localUid);
    EXPECT_EQ(uidOf("Local"), localUid);
    EXPECT_EQ(uidOf("Other"), "c-other");
    EXPECT_EQ(memberTitles("Imported"), QStringList({"Incoming", "Other"}));
    // The local card gains no group, which shows that the membership moved with the renewed uid.
    EXPECT_TRUE(session.file().groupsOfCard(localUid).isEmpty());
}

}  // namespace
