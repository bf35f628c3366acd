// Damaged and hostile files on the way in: control characters and empty
// titles from every reader, Cardfile indexes that promise more than the file
// holds, a contact cut short, an XML dataset that does not load and a ".qvm"
// that is no card file. Each gives the cards it can and one message, and
// changes nothing else in the open file.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <ostream>

#include "document/CardDocument.h"
#include "import/crd/CrdLayout.h"
#include "session/ImportRun.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "store/StoredText.h"
#include "support/SessionFixture.h"

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace brevann;

namespace {

// Bytes of a literal, also past the NUL bytes it holds.
template <qsizetype N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

QByteArray crdFile(const QByteArray& signature, const QList<QByteArray>& titles)
{
    QList<CrdFileCard> cards;
    for (const QByteArray& title : titles)
        cards.append({title, crdTextBlock("text of " + title)});
    return layoutCrdFile(signature, cards);
}

// The same file claiming more cards than it holds.
QByteArray withCardCount(QByteArray crd, quint16 count)
{
    crd[3] = char(count & 0xFF);
    crd[4] = char(count >> 8);
    return crd;
}

const QByteArray kTwoCrdCards = crdFile("MGC", {"One", "Two"});

QByteArray v4File(const QByteArray& cards)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<brevann version=\"4\" subversion=\"02\">\n<cards>\n" + cards
        + "\n</cards>\n<groups />\n</brevann>\n";
}

QByteArray cardTable(const QByteArray& cards)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<brevannCards version=\"1\">\n" + cards + "</brevannCards>\n";
}

// A card file to merge, written row by row: it may hold titles the window
// would never make.
void writeCardFile(const QString& path, const QStringList& titles)
{
    Database db;
    db.open(path);
    for (const char* statement : kCreateTableStatements)
        db.exec(QString::fromLatin1(statement));
    int n = 0;
    for (const QString& title : titles) {
        Statement st = db.prepare("INSERT INTO cards (uid, title, created, modified) VALUES (?,?,?,?)");
        st.bind(1, "merged-" + QString::number(++n)).bind(2, title);
        st.bind(3, QString("2020.01.01 00:00:00:000")).bind(4, QString("2020.01.01 00:00:00:000")).run();
    }
}

class DamagedImportTest : public test::SessionFixture { };

TEST_F(DamagedImportTest, EachFileGivesTheCardsItCanAndOneMessage)
{
    const QString notOurs = " is not Brevann file";
    const QString restLost = " kept; the rest of the file could not be read.";
    struct Case {
        const char* name;
        QString file;              // in the data folder's "in" folder
        QByteArray content;        // written as it is ...
        QStringList mergedTitles;  // ... or a card file with these titles
        QStringList added;         // titles stored, in order, as the list shows them
        QStringList messages;      // "%1" is the file's path
    };
    const Case cases[] = {
        {"control characters in CSV titles",
         "list.csv",
         bytes("Name;Phone\r\nAn\0na;1\r\nB\x7F"
               "o\0b;2\r\n"),
         {},
         {"An na", "B o b"},
         {}},
        {"CSV rows without a title",
         "list.csv",
         bytes("Name;Phone\r\n;1\r\n\x01\x02;2\r\n \x7F;3\r\nCarl;4\r\n"),
         {},
         {"Carl"},
         {"warning: %1: 3 cards with empty title not added."}},
        {"vCard name with a NUL, and one of control characters only",
         "people.vcf",
         bytes("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Sm\0ith;John;;;\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\x01;;;;\r\nEND:VCARD\r\n"),
         {},
         {"Sm ith John"},
         {"warning: %1: 1 card with empty title not added."}},
        {"vCard cut inside its second contact",
         "cut.vcf",
         "BEGIN:VCARD\r\nN:One;;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Two;;;;\r\nTEL:12",
         {},
         {"One"},
         {"error: File \"%1\" ends inside a contact.\r\n1 card" + restLost}},
        {"Windows 3.0 Cardfile with control characters and empty titles",
         "old.crd",
         crdFile("MGC", {"Tab\there\x7F", "", "\x01\x02"}),
         {},
         {"Tab here "},
         {"warning: %1: 2 cards with empty title not added."}},
        {"Windows 3.1 Cardfile with an empty title",
         "old.crd",
         crdFile("RRG", {"Kept", " "}),
         {},
         {"Kept"},
         {"warning: %1: 1 card with empty title not added."}},
        {"Cardfile claiming 65535 cards",
         "huge.crd",
         withCardCount(kTwoCrdCards, 0xFFFF),
         {},
         {"One", "Two"},
         {"error: crd file corrupted: %1\r\n2 cards" + restLost}},
        {"Cardfile cut inside its index",
         "cut.crd",
         kTwoCrdCards.left(5 + 52 + 20),
         {},
         {"One"},
         {"error: crd file corrupted: %1\r\n1 card" + restLost}},
        {"Cardfile cut inside its last text",
         "cut.crd",
         kTwoCrdCards.left(kTwoCrdCards.size() - 3),
         {},
         {"One", "Two"},
         {"error: crd file corrupted: %1\r\n2 cards kept; the text of 1 of them could not be read."}},
        {"XML dataset with an unknown column",
         "cards.xml",
         cardTable("<card><title>A</title></card>\n<card><colour>1</colour></card>\n"),
         {},
         {},
         {"error: File \"%1\" is not a valid card table:\r\nline 4, column 14: unknown column \"colour\""}},
        {"XML dataset cut short",
         "cards.xml",
         cardTable("<card><title>A</title></card>\n").left(80),
         {},
         {},
         {"error: File \"%1\" is not a valid card table:\r\nline 3, column 14: Premature end of document."}},
        {"empty XML dataset",
         "cards.xml",
         "",
         {},
         {},
         {"error: File \"%1\" is not a valid card table:\r\nline 1, column 0: Premature end of document."}},
        {"XML dataset with control characters and an empty title",
         "cards.xml",
         cardTable("<card><title encoding=\"utf16-base64\">WAABAFkA</title></card>\n"
                   "<card><title></title></card>\n<card><title>Ok</title></card>\n"),
         {},
         {"X Y", "Ok"},
         {"warning: %1: 1 card with empty title not added."}},
        {"version 4 titles with line breaks, and an empty one",
         "v4.qvmx",
         v4File("<card UID=\"u1\" title=\"A&#9;B&#10;C\" />\n<card UID=\"u2\" title=\"\" />"),
         {},
         {"A B C"},
         {"warning: %1: 1 card with empty title not added."}},
        {"version 1 titles with control characters",
         "v1.qvm",
         bytes("QX7ZP Another cardfile\r\n<TITLE>A\x01"
               "B\r\nbody\r\n<TITLE>\x02\r\nbody\r\n"),
         {},
         {"A B"},
         {"warning: %1: 1 card with empty title not added."}},
        {"random .qvm", "random.qvm", QByteArray(2000, '\xA5'), {}, {}, {"error: file in/random.qvm" + notOurs}},
        {"empty .qvm", "empty.qvm", "", {}, {}, {"error: file in/empty.qvm" + notOurs}},
        {"truncated zipped .qvm",
         "cut.qvm",
         bytes("PK\x03\x04\x14\0\0\0"),
         {},
         {},
         {"error: file in/cut.qvm" + notOurs}},
        {"merged card file with control characters and empty titles",
         "other.qvmdb",
         {},
         {QString("Mer\x01ged"), QString(), QString("\x7F")},
         {"Mer ged"},
         {"warning: %1: 2 cards with empty title not added."}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = newFile(QString("cards%1.qvmdb").arg(++round)).titles({"Zed"}).openIn(session);
        prompts.clear();
        const QString source = options.e_dbdir + "in/" + c.file;
        QDir().mkpath(options.e_dbdir + "in");
        QFile::remove(source);
        if (c.mergedTitles.isEmpty())
            test::writeAll(source, c.content);
        else
            writeCardFile(source, c.mergedTitles);

        session.importer().ImportFile(source);

        EXPECT_EQ(test::titlesInStorageOrder(session.db()), QStringList{"Zed"} + c.added);
        QStringList expected;
        for (const QString& m : c.messages)
            expected << QString(m).replace("%1", source);
        QStringList shown;
        for (const ScriptedPrompts::Shown& m : prompts.shown())
            if (QStringList{"info", "warning", "error", "plain"}.contains(m.kind))
                shown << m.kind + ": " + m.text;
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(CardDocument::plainTextOf(test::cardByTitle(session.file(), "Zed").cardB), "text of Zed");
        EXPECT_TRUE(session.file().groups().isEmpty());
        EXPECT_FALSE(prompts.progressActive());
        EXPECT_EQ(session.cardCount(), 1 + c.added.size()) << "the list is rebuilt";
        session.closeFile();
    }
}

}  // namespace
