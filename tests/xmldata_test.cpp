// The card table as XML: the format on its own (every column, NULL against
// empty, texts XML cannot carry, damaged and hostile files), the export of
// the cards in view and the import that applies the rows to a card file.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "export/xmldata/CardsXmlWriter.h"
#include "import/xmldata/CardsXmlReader.h"
#include "session/CardFileSession.h"
#include "session/ExportRun.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/CommaText.h"
#include "store/DbError.h"
#include "store/StoredText.h"
#include "support/SessionFixture.h"
#include "support/TestSupport.h"

// Readable failure messages for texts and lists of texts.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join("; ").toStdString() << ']';
}

using namespace brevann;

namespace {

std::string show(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x20 || c.unicode() > 0x7E ? QString("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                                        : QString(c);
    return (text.isNull() ? "NULL " : "") + out.toStdString();
}

// Every stored column, NULL told apart from empty.
void expectSameRow(const CardRow& got, const CardRow& want)
{
    // Each failure below is labelled with the expected card's title, escaped by show.
    SCOPED_TRACE("card " + show(want.title));
    // Pointers to members let the same two checks run over all nine text columns.
    for (auto member : {&CardRow::uid, &CardRow::title, &CardRow::cardT, &CardRow::cardX, &CardRow::created,
                        &CardRow::modified, &CardRow::phoneNr, &CardRow::location, &CardRow::settings}) {
        // QString equality counts a null string and an empty one as equal, so this check alone
        // cannot see NULL against empty.
        EXPECT_EQ(got.*member, want.*member) << show(got.*member) << " / " << show(want.*member);
        // This second check tells NULL apart from empty, which the format has to keep.
        EXPECT_EQ((got.*member).isNull(), (want.*member).isNull()) << show(want.*member);
    }
    EXPECT_EQ(got.cardB, want.cardB);
    // QByteArray equality also counts null and empty as equal, hence the separate null check.
    EXPECT_EQ(got.cardB.isNull(), want.cardB.isNull());
    // iconID is an optional, so this comparison also catches a missing value against a present
    // one.
    EXPECT_EQ(got.iconID, want.iconID);
    EXPECT_EQ(got.locked, want.locked);
}

// The fixture works through the session, options, prompts and dir it inherits from SessionFixture.
class XmlDataTest : public test::SessionFixture {
protected:
    // Prompts are cleared after creating the file, so later checks on messages see only what the
    // test itself caused. The ASSERT returns from this helper only, not from the calling test.
    void openNew(const QString& name)
    {
        ASSERT_TRUE(session.createNewFile(options.e_dbdir + name));
        prompts.clear();
    }

    CardRow rowOf(const QString& title) { return test::cardByTitle(session.file(), title); }

    // Every card of the open file, by uid.
    std::map<QString, CardRow> allRows()
    {
        // Keyed by uid, so comparisons do not depend on list order; a uid seen twice would keep
        // only the last card read.
        std::map<QString, CardRow> rows;
        session.file().forEachListRow(
            [&](const CardListRow& r) {
                CardRow row;
                // Every list row is read again as a full card, because the list row carries only
                // rowid and uid.
                EXPECT_TRUE(session.file().readCard(r.rowid, r.uid.toString(), row));
                rows[row.uid] = row;
            },
            false);
        return rows;
    }

    // Gives a null QString when no group has that title; the tests pass a null uid to selectGroup
    // to show all cards.
    QString groupUid(const QString& title)
    {
        CardFile::Group group;
        return session.file().readGroupByTitle(title, group) ? group.uid : QString();
    }

    QString path(const QString& name) const { return dir.path() + "/" + name; }
};

// ------------------------------------------------------------------ format

TEST(CardsXmlFormat, EveryValueComesBackExactly)
{
    // Four rows cover the edges: all NULL, all empty, text that needs escaping, and characters XML
    // 1.0 cannot hold.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + "/rows.xml";

    std::vector<CardRow> rows;
    {
        // Nothing but NULLs.
        rows.emplace_back();
    }
    {
        // QString(QLatin1String("")) is empty but not null, unlike a default QString.
        CardRow row;  // empty values, none NULL
        row.uid = row.title = row.cardT = row.cardX = row.created = row.modified = row.phoneNr = row.location =
            row.settings = QString(QLatin1String(""));
        row.cardB = QByteArray("");
        row.iconID = 0;
        row.locked = 0;
        rows.push_back(row);
    }
    {
        CardRow row;  // what XML must escape, blanks at both ends, big numbers
        row.uid = "{0B7C1E2A-0000-4000-8000-000000000001}";
        // A title made of digits ends with kNumberGuard, as stored titles do (see the source file
        // in the export test).
        row.title = QString("2023") + kNumberGuard;
        // The explicit length of 6 keeps the leading NUL byte; without it the bytes would stop at
        // the first NUL.
        row.cardB = QByteArray("\x00\x01\xFF<&>", 6);
        row.cardT = "  a < b && c > \"d\" 'e'  \n\tindented\n";
        row.cardX = "<p style=\"x\">&amp;</p>";
        row.created = "2019.02.03 04:05:06:007";
        // Text that holds the CDATA end marker, so the writer cannot simply wrap values in CDATA.
        row.modified = "]]> <![CDATA[ not cdata";
        row.phoneNr = "+370 600 00000";
        row.location = "lat/lng: (54.687, 25.279)";
        row.settings = "color=16744448";
        row.iconID = -1;
        // The largest 64-bit value, to show locked is not narrowed on the way through.
        row.locked = 9223372036854775807LL;
        rows.push_back(row);
    }
    {
        CardRow row;  // characters XML 1.0 cannot carry, or would change
        // NUL and BEL are not allowed in XML 1.0 at all, even as character references.
        row.title = QString("bell\x07") + QChar(0x0000) + "nul";
        // A bare CR would be turned into LF by an XML parser's line-end handling unless it is
        // escaped.
        row.cardT = "CR LF\r\nlone CR\rend\r";
        row.cardX = QString("form feed\x0C vertical tab\x0B esc\x1B");
        // Lone surrogates are not valid UTF-16, and U+FFFE and U+FFFF are not XML characters; the
        // next line mixes a valid surrogate pair with characters that are allowed.
        row.phoneNr = QString(QChar(0xD800)) + "lone high, lone low" + QChar(0xDC00);
        row.location = QString("non-characters ") + QChar(0xFFFE) + QChar(0xFFFF);
        row.settings = QString("pair ") + QChar(0xD83D) + QChar(0xDE00) + " and " + QChar(0x0085) + QChar(0x007F);
        row.created = QString("\r");
        row.cardB = test::pngBytes(1, 1);
        row.iconID = 42;
        rows.push_back(row);
    }

    QString error;
    // On success the error text stays empty.
    ASSERT_TRUE(writeCardsXml(file, rows, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    std::vector<CardRow> back;
    ASSERT_TRUE(readCardsXml(file, back));
    ASSERT_EQ(back.size(), rows.size());
    // The rows come back in the order they were written.
    for (size_t i = 0; i < rows.size(); ++i)
        expectSameRow(back[i], rows[i]);

    // Texts XML can carry stay readable (the point of the format: looking
    // at cards and repairing them by hand).
    const QString text = QString::fromUtf8(test::readAll(file));
    // Plain text is written as is, not encoded.
    EXPECT_TRUE(text.contains(QString("<title>2023") + kNumberGuard + "</title>")) << show(text);
    // Each CR is written as &#13; while LF stays a raw line break, so both come back exactly.
    EXPECT_TRUE(text.contains("<cardT>CR LF&#13;\nlone CR&#13;end&#13;</cardT>")) << show(text);
    // A NULL column is an empty element marked null="true"; here it is the settings of the
    // all-NULL first row.
    EXPECT_TRUE(text.contains("<settings null=\"true\"/>")) << show(text);
}

TEST(CardsXmlFormat, HandWrittenFileReadsWithDefaults)
{
    // A repaired file may lose columns, wrap Base64 and carry comments.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + "/hand.xml";
    // The Base64 is split after 20 characters and wrapped in blanks and line breaks, which the
    // reader must ignore.
    const QByteArray png64 = test::pngBytes(1, 1).toBase64();
    test::writeAll(file,
                   "<?xml version=\"1.0\"?>\n<!-- repaired -->\n<brevannCards version=\"1\">\n"
                   "<card><title>Only a title</title></card>\n"
                   "<card><cardB>\n  "
                       + png64.left(20) + "\n  " + png64.mid(20)
                       + "\n</cardB>"
                         "<iconID> 3 </iconID></card>\n</brevannCards>\n");
    std::vector<CardRow> rows;
    ASSERT_TRUE(readCardsXml(file, rows));
    // The comment and the XML declaration give no rows; only the two card elements do.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Only a title");
    // Columns missing from a card read as NULL, or as no value for numbers.
    EXPECT_TRUE(rows[0].uid.isNull());
    EXPECT_TRUE(rows[0].cardB.isNull());
    EXPECT_FALSE(rows[0].iconID.has_value());
    EXPECT_EQ(rows[1].cardB, test::pngBytes(1, 1));
    // Blanks around a number are allowed: " 3 " reads as 3.
    EXPECT_EQ(rows[1].iconID, 3);
}

TEST(CardsXmlFormat, FilesThatDoNotLoadLeaveTheRowsAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray good = head + "<brevannCards version=\"1\"><card><title>a</title></card></brevannCards>";
    struct Case {
        const char* name;
        QByteArray content;
    };
    // Each case must be refused: damaged input, structure the format does not allow, and DTD
    // entities, including a nested expansion and a SYSTEM entity.
    const Case cases[] = {
        {"empty file", ""},
        {"not XML", "title;body\nAnna;hello\n"},
        {"truncated", good.left(good.size() - 20)},
        {"garbage after the root", good + "<more/>"},
        {"binary", QByteArray("\x00\x01\x02\xFF\xFE", 5)},
        {"other root", head + "<brevann version=\"4\"><cards/></brevann>"},
        {"newer version", head + "<brevannCards version=\"2\"/>"},
        {"no version", head + "<brevannCards/>"},
        {"unknown column", head + "<brevannCards version=\"1\"><card><colour>1</colour></card></brevannCards>"},
        {"column twice",
         head + "<brevannCards version=\"1\"><card><title>a</title><title>b</title></card></brevannCards>"},
        {"other element among cards", head + "<brevannCards version=\"1\"><row/></brevannCards>"},
        {"text among cards", head + "<brevannCards version=\"1\">stray<card/></brevannCards>"},
        {"element inside a column",
         head + "<brevannCards version=\"1\"><card><title><b>a</b></title></card></brevannCards>"},
        {"NULL with a value",
         head + "<brevannCards version=\"1\"><card><title null=\"true\">a</title></card></brevannCards>"},
        {"unknown attribute",
         head + "<brevannCards version=\"1\"><card><title lang=\"en\">a</title></card></brevannCards>"},
        {"bad number", head + "<brevannCards version=\"1\"><card><iconID>seven</iconID></card></brevannCards>"},
        {"empty number", head + "<brevannCards version=\"1\"><card><locked></locked></card></brevannCards>"},
        {"bad Base64", head + "<brevannCards version=\"1\"><card><cardB>@@@@</cardB></card></brevannCards>"},
        {"odd UTF-16",
         head
             + "<brevannCards version=\"1\"><card><title encoding=\"utf16-base64\">QQ==</title></card></brevannCards>"},
        {"undeclared entity", head + "<brevannCards version=\"1\"><card><title>&nbsp;</title></card></brevannCards>"},
        {"entity bomb",
         head
             + "<!DOCTYPE brevannCards [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
               "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
               "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
               "<brevannCards version=\"1\"><card><title>&e;&e;&e;&e;&e;&e;</title></card></brevannCards>"},
        {"external entity",
         head
             + "<!DOCTYPE brevannCards [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
               "<brevannCards version=\"1\"><card><title>&x;</title></card></brevannCards>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.path() + "/bad.xml";
        test::writeAll(file, c.content);
        // The vector holds one row beforehand, to prove a failed read neither clears it nor
        // appends to it.
        std::vector<CardRow> rows(1);
        rows[0].title = "kept";
        // Each refusal must come within five seconds, so nested entities must not be expanded in
        // full.
        QElapsedTimer timer;
        timer.start();
        QString error;
        EXPECT_FALSE(readCardsXml(file, rows, kCardsXmlMaxBytes, &error));
        EXPECT_LT(timer.elapsed(), 5000);
        // The file and a reason, whatever went wrong.
        const QString named = "File \"" + file + "\" is not a valid card table:\r\n";
        EXPECT_TRUE(error.startsWith(named) && error.size() > named.size()) << error.toStdString();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].title, "kept");
    }

    // The good file reads; over the size limit, or not a file, it does not.
    const QString file = dir.path() + "/good.xml";
    test::writeAll(file, good);
    std::vector<CardRow> rows;
    EXPECT_TRUE(readCardsXml(file, rows));
    // A limit one byte below the file's size already refuses it.
    EXPECT_FALSE(readCardsXml(file, rows, good.size() - 1));
    // A folder, a missing path and an endless device are all refused.
    EXPECT_FALSE(readCardsXml(dir.path(), rows));
    EXPECT_FALSE(readCardsXml(dir.path() + "/missing.xml", rows));
    EXPECT_FALSE(readCardsXml("/dev/zero", rows));
}

TEST(CardsXmlFormat, FailedWriteLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + "/rows.xml";
    // The target holds old content, so any partial write would show.
    test::writeAll(file, "old content");
    std::vector<CardRow> rows(3);
    int calls = 0;
    // This overload asks the callback for one row at a time; the third call throws, and the
    // DbError must pass out of writeCardsXml without the target having been replaced.
    EXPECT_THROW(writeCardsXml(file,
                               [&](CardRow& row) {
                                   if (++calls == 3)
                                       throw DbError("disk on fire");
                                   row.title = "row";
                                   return true;
                               }),
                 DbError);
    EXPECT_EQ(test::readAll(file), "old content");

    QString error;
    // A folder that does not exist gives false, with the full path in the error.
    EXPECT_FALSE(writeCardsXml(dir.path() + "/no/such/folder/rows.xml", rows, &error));
    EXPECT_TRUE(error.contains(dir.path() + "/no/such/folder/rows.xml")) << error.toStdString();
}

// ---------------------------------------------------------- with card files

TEST_F(XmlDataTest, ExportAndImportCarryEveryColumnIntoAnotherFile)
{
    openNew("source.qvmdb");
    // A body with one picture; its plain text ends with U+FFFC, the object replacement character,
    // where the picture sits.
    CardDocument body;
    body.html = "<p><b>bold</b> text <img src=\"pic1.png\"></p>";
    body.plainText = QString("bold text ") + QChar(0xFFFC);
    body.pictures = {{"pic1.png", "png", test::pngBytes(1, 1)}};
    ASSERT_TRUE(session.AddNewCard("Picture", "x"));
    ASSERT_TRUE(session.AddNewCard("2023"));
    ASSERT_TRUE(session.AddNewCard("Controls"));
    ASSERT_TRUE(session.AddNewCard("Bare"));
    QString controlsUid;
    {
        CardRow row = rowOf("Picture");
        row.cardB = body.encode();
        row.iconID = 7;
        row.locked = 1;
        row.created = "2019.02.03 04:05:06:007";
        row.modified = "2021.05.06 07:08:09:010";
        // Sets the key color in an empty comma text to 0x0080FF, written as the decimal 33023.
        row.settings = setCommaTextValue(QString(), "color", QString::number(0x0080FF));
        row.location = "Main street 5";
        ASSERT_TRUE(session.storeCard(row));
        CardRow controls = rowOf("Controls");
        // \x01, \x1F and the tab are each turned into a blank on import: "Controls" + three blanks
        // + " end " gives "Controls    end ".
        controls.title = QString("Controls\x01\x1F\t end ");
        controls.cardT = "line 1\r\nline 2\rbell\x07";
        controls.cardX = "<p>a &amp; b</p>\r\n";
        // Empty but not NULL, to check that the difference survives both files.
        controls.phoneNr = QString(QLatin1String(""));
        ASSERT_TRUE(session.storeCard(controls));
        controlsUid = controls.uid;
    }
    // A title of digits is stored with kNumberGuard appended, and the export must carry it as it
    // is.
    ASSERT_TRUE(rowOf("2023").title.endsWith(kNumberGuard));
    const std::map<QString, CardRow> before = allRows();
    ASSERT_EQ(before.size(), 4u);

    const QString target = path("cards.xml");
    // exportFile returns how many cards it wrote, and the progress display must be closed
    // afterwards.
    EXPECT_EQ(ExportRun(session).exportFile(target), 4);
    EXPECT_FALSE(prompts.progressActive());

    openNew("target.qvmdb");
    // The import goes into a new empty file; no prompts, and the file is marked modified.
    EXPECT_TRUE(session.importer().ImportFiles({target}));
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_TRUE(session.isModified());
    const std::map<QString, CardRow> after = allRows();
    ASSERT_EQ(after.size(), before.size());
    // The title is the one column an import cleans: a title taken from a
    // file has its control characters made blanks.
    std::map<QString, CardRow> expected = before;
    expected[controlsUid].title = "Controls    end ";
    for (const auto& [uid, want] : expected) {
        ASSERT_TRUE(after.count(uid)) << show(uid);
        expectSameRow(after.at(uid), want);
    }
    // The picture's bytes survive export, import and decoding of the body.
    EXPECT_EQ(CardDocument::decode(after.at(rowOf("Picture").uid).cardB).pictures.value(0).bytes, test::pngBytes(1, 1));

    // Loading the same file again changes nothing: every uid is known.
    EXPECT_TRUE(session.importer().ImportFile(target));
    EXPECT_EQ(session.file().cardCount(), 4);
    for (const auto& [uid, want] : expected)
        expectSameRow(allRows().at(uid), want);
}

TEST_F(XmlDataTest, ImportUpdatesKnownUidsAndAddsTheOthers)
{
    openNew("cards.qvmdb");
    ASSERT_TRUE(session.AddNewCard("Anna", "old text"));
    ASSERT_TRUE(session.AddNewCard("Bert", "stays"));
    ASSERT_TRUE(session.AddNewGroup("Work"));
    ASSERT_TRUE(session.AddNewGroup("Home"));
    const CardRow anna = rowOf("Anna");
    const CardRow bert = rowOf("Bert");
    // Anna belongs to Home before the import; the import must not change that.
    session.file().addMembership(groupUid("Home"), anna.uid);

    // Export, repair one card, add two: one with a uid, one without.
    const QString file = path("repair.xml");
    ASSERT_TRUE(ExportRun(session).exportFile(file));
    std::vector<CardRow> rows;
    ASSERT_TRUE(readCardsXml(file, rows));
    ASSERT_EQ(rows.size(), 2u);
    // Bert is dropped from the file, so his card must stay exactly as it was.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const CardRow& r) { return r.uid == bert.uid; }),
               rows.end());
    // With Bert removed, the only exported row left is Anna's.
    rows[0].title = "Anna repaired";
    rows[0].cardB = CardDocument::fromPlainText("new text").encode();
    rows[0].modified = "2001.01.01 00:00:00:000";
    CardRow added;
    added.uid = "{11111111-2222-3333-4444-555555555555}";
    added.title = "Bert";  // a title that exists: no duplicate question
    added.modified = "2002.02.02 02:02:02:002";
    rows.push_back(added);
    // No uid, so the import must make one.
    CardRow fresh;
    fresh.title = "Fresh";
    rows.push_back(fresh);
    ASSERT_TRUE(writeCardsXml(file, rows));

    // Imported while the tab of Work is shown.
    ASSERT_TRUE(session.selectGroup(groupUid("Work")));
    EXPECT_TRUE(session.importer().ImportFile(file));
    EXPECT_TRUE(prompts.duplicateDialogs().isEmpty());
    EXPECT_EQ(prompts.messages(), QStringList());

    EXPECT_EQ(session.file().cardCount(), 4);
    CardRow updated;
    ASSERT_TRUE(session.file().readCardByUid(anna.uid, updated));
    // The update keeps the card's rowid and its created time, and takes modified from the file.
    EXPECT_EQ(updated.rowid, anna.rowid);
    EXPECT_EQ(updated.title, "Anna repaired");
    EXPECT_EQ(CardDocument::plainTextOf(updated.cardB), "new text");
    EXPECT_EQ(updated.modified, "2001.01.01 00:00:00:000");
    EXPECT_EQ(updated.created, anna.created);
    CardRow kept;
    ASSERT_TRUE(session.file().readCardByUid(bert.uid, kept));
    expectSameRow(kept, bert);
    CardRow inserted;
    ASSERT_TRUE(session.file().readCardByUid(added.uid, inserted));
    EXPECT_EQ(inserted.title, "Bert");
    EXPECT_EQ(inserted.modified, added.modified);
    // An inserted row without iconID or locked gets -1 and 0.
    EXPECT_EQ(inserted.iconID, -1);  // the store rule still holds
    EXPECT_EQ(inserted.locked, 0);
    EXPECT_FALSE(inserted.created.isEmpty());
    CardRow freshRow = rowOf("Fresh");
    // 38 characters: 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(freshRow.uid.size(), 38);

    // New cards join the shown group as every import's cards do; the
    // repaired card keeps the memberships it had.
    EXPECT_EQ(session.file().groupsOfCard(anna.uid), QStringList{groupUid("Home")});
    EXPECT_EQ(session.file().groupsOfCard(added.uid), QStringList{groupUid("Work")});
    EXPECT_EQ(session.file().groupsOfCard(freshRow.uid), QStringList{groupUid("Work")});
}

TEST_F(XmlDataTest, AFileThatDoesNotLoadWritesNothingAndSaysWhy)
{
    openNew("cards.qvmdb");
    ASSERT_TRUE(session.AddNewCard("Anna", "text"));
    const CardRow anna = rowOf("Anna");
    const QString good = path("good.xml");
    std::vector<CardRow> rows(2);
    rows[0] = anna;
    rows[0].title = "changed";
    rows[1].title = "new";
    ASSERT_TRUE(writeCardsXml(good, rows));
    QByteArray text = test::readAll(good);
    const QString file = path("broken.xml");
    // Damaged after the first card: nothing of it may be written.
    test::writeAll(file, text.left(text.indexOf("</card>") + 7) + "<card><iconID>x</iconID></card></brevannCards>");
    // Clearing the flag shows whether the failed import wrote anything.
    session.setModified(false);

    EXPECT_FALSE(session.importer().ImportFiles({file}));
    const QStringList messages = prompts.messages();
    ASSERT_EQ(messages.size(), 1);
    // The message has the prefix "error: ", names the file and the line, and ends with the reason.
    EXPECT_TRUE(messages[0].startsWith("error: File \"" + file + "\" is not a valid card table:\r\nline "))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(": not a whole number")) << messages[0].toStdString();
    // Nothing was written: the flag stays clear, there is still one card, and Anna is unchanged.
    EXPECT_FALSE(session.isModified());
    EXPECT_EQ(session.file().cardCount(), 1);
    expectSameRow(rowOf("Anna"), anna);
}

TEST_F(XmlDataTest, DamagedBodiesComeInAsTheyAreWithAWarningNamingTheirCards)
{
    openNew("cards.qvmdb");
    const QByteArray good = CardDocument::fromPlainText("fine").encode();
    QByteArray flipped = good;
    // One bit of a byte six from the end is flipped, so the body keeps its size but no longer
    // decodes.
    flipped[flipped.size() - 6] = char(flipped[flipped.size() - 6] ^ 0x40);  // inside the HTML
    const QList<QPair<QString, QByteArray>> cards = {
        {"Anna", good.left(30)}, {"Bert", good}, {"Cleo", flipped}, {"Dora", QByteArray()}};
    std::vector<CardRow> rows;
    for (const auto& [title, body] : cards) {
        CardRow row;
        row.title = title;
        row.cardB = body;
        rows.push_back(row);
    }
    const QString file = path("damaged.xml");
    ASSERT_TRUE(writeCardsXml(file, rows));

    EXPECT_TRUE(session.importer().ImportFile(file));
    EXPECT_EQ(prompts.messages(),
              QStringList({"warning: The body of these cards could not be read; they were imported as they are:\r\n"
                           "Anna\r\nCleo"}));
    // The bytes stay for a repair by hand.
    for (const auto& [title, body] : cards)
        EXPECT_EQ(rowOf(title).cardB, body) << title.toStdString();
}

TEST_F(XmlDataTest, ExportWritesTheCardsInViewWithThePendingEdit)
{
    openNew("cards.qvmdb");
    // Cards are added in this order, and the export keeps it rather than sorting by title.
    for (const char* title : {"Banana", "Apple", "plan", "Kiwi", "anchor"})
        ASSERT_TRUE(session.AddNewCard(title));
    ASSERT_TRUE(session.AddNewGroup("Fruit"));
    for (const char* title : {"Banana", "Apple", "Kiwi", "anchor"})
        session.file().addMembership(groupUid("Fruit"), rowOf(title).uid);

    struct Case {
        QString group;
        QString filter;
        QStringList titles;
    };
    // The filter "an" keeps titles that contain it (Banana, plan, anchor). Fruit holds every card
    // except plan. With "zzz" no card matches, yet the file is still written and reads back with
    // no rows.
    const Case cases[] = {
        {"", "", {"Banana", "Apple", "plan", "Kiwi", "anchor"}},
        {"", "an", {"Banana", "plan", "anchor"}},
        {"Fruit", "", {"Banana", "Apple", "Kiwi", "anchor"}},
        {"Fruit", "an", {"Banana", "anchor"}},
        {"Fruit", "zzz", {}},
    };
    const QString file = path("view.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE((c.group + " / " + c.filter).toStdString());
        // An empty group name selects the view of all cards.
        ASSERT_TRUE(session.selectGroup(c.group.isEmpty() ? QString() : groupUid(c.group)));
        session.setFilterText(c.filter);
        EXPECT_EQ(ExportRun(session).exportFile(file), c.titles.size());
        std::vector<CardRow> rows;
        ASSERT_TRUE(readCardsXml(file, rows));
        QStringList titles;
        for (const CardRow& r : rows)
            titles << r.title;
        EXPECT_EQ(titles, c.titles);
    }

    // A change in the editor not stored yet goes out, and is stored.
    session.setFilterText(QString());
    ASSERT_TRUE(session.selectGroup(QString()));
    ASSERT_TRUE(session.goToCardByTitle("Kiwi"));
    // The edit is made in the editor only and is not stored yet.
    session.editCurrentCard()->phoneNr = "555 123";
    ASSERT_TRUE(ExportRun(session).exportFile(file));
    std::vector<CardRow> rows;
    ASSERT_TRUE(readCardsXml(file, rows));
    const auto kiwi = std::find_if(rows.begin(), rows.end(), [](const CardRow& r) { return r.title == "Kiwi"; });
    ASSERT_NE(kiwi, rows.end());
    EXPECT_EQ(kiwi->phoneNr, "555 123");
    // The export both writes the pending edit and stores it in the card file.
    EXPECT_EQ(rowOf("Kiwi").phoneNr, "555 123");

    // A target that cannot be written is an error with its name, shown
    // once.
    prompts.clear();
    // A target that cannot be written gives no count, shows exactly one error naming it, and
    // leaves no progress display open.
    EXPECT_EQ(ExportRun(session).exportFile(path("missing/view.xml")), std::nullopt);
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].contains(path("missing/view.xml"))) << show(prompts.texts("error")[0]);
    EXPECT_FALSE(prompts.progressActive());
}

}  // namespace
