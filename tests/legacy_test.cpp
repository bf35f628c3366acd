// Card files of the program's versions 1 to 3 (".qvm"): the plain text
// layout, the zipped text with or without a password, the index and heap
// archive, the kind detection in the import run, and what is left on disk.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/CardDocument.h"
#include "import/legacy/LegacyQvmReader.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "store/StoredText.h"
#include "support/CardFileBuilder.h"
#include "support/TestSupport.h"
#include "support/ZipFiles.h"

using namespace brevann;

namespace {

// gtest's << output takes std::string, so failure messages pass QStrings through this.
std::string str(const QString& text)
{
    return text.toStdString();
}

// The exact error shown when a version 3 archive's index cannot be read. The "\r" belongs to the
// expected text and is matched as part of it.
const QString kIndexNotFound = "Index not found.\rIf file was protected, probably, you entered wrong password";
// The time the tests expect when a time is missing or not a number. The expectations below map
// 44927 to 2023.01.01 and 1.5 to 1899.12.31 12:00, so day 0 is this moment.
const QString kZeroTime = "1899.12.30 00:00:00:000";

// ---- archives, written with libzip as the old program's zip library did

using test::writeZip;
using Entry = test::ZipEntry;

// ---- a version 3 index and heap

struct V3Card {
    // Raw bytes written into the index. An empty created, lastOpen or phone leaves that line out.
    QByteArray title;
    QByteArray body;
    QByteArray created;  // empty: no "<~CREATED~>" line
    QByteArray lastOpen;
    QByteArray phone;
    QByteArray sizOverride;  // non-empty: written instead of the real size
    QByteArray adrOverride;
};

// The index as the old writer laid it out (records ended by an empty line),
// with a few lines it never wrote, which the reader passes over.
QPair<QByteArray, QByteArray> v3Files(const QList<V3Card>& cards, const QByteArray& version = "3")
{
    // The header carries the version and card count, plus a stray line. Each record gets a title,
    // a uid numbered from 1 and a parent. ADR is the body's offset in the heap and SIZ its length.
    // For example, bodies "a1\r\na2\r\n" and "" give ADR 0, SIZ 8 and ADR 8, SIZ 0. The overrides
    // replace these numbers, for instance to point past the heap's end.
    QByteArray index = "<~BREVANN QVM FILE VERSION~>" + version + "\r\n<~CARDS COUNT~>"
        + QByteArray::number(cards.size()) + "\r\nstray line before any card\r\n";
    QByteArray heap;
    int n = 0;
    for (const V3Card& c : cards) {
        index += "<~TITLE~>" + c.title + "\r\n";
        index += "<~UID~>{UID-" + QByteArray::number(++n) + "}\r\n";
        index += "<~PUID~>{PARENT}\r\n";
        index += "<~ADR~>" + (c.adrOverride.isEmpty() ? QByteArray::number(heap.size()) : c.adrOverride) + "\r\n";
        index += "<~SIZ~>" + (c.sizOverride.isEmpty() ? QByteArray::number(c.body.size()) : c.sizOverride) + "\r\n";
        index += "<~COLOR~>255\r\n";
        if (!c.created.isEmpty())
            index += "<~CREATED~>" + c.created + "\r\n";
        if (!c.lastOpen.isEmpty())
            index += "<~LAST OPEN~>" + c.lastOpen + "\r\n";
        if (!c.phone.isEmpty())
            index += "<~PHONE~>" + c.phone + "\r\n";
        // The unknown tag and the empty line end every record, so the reader must skip tags it
        // does not know.
        index += "<~UNKNOWN~>ignored\r\n\r\n";
        heap += c.body;
    }
    return {index, heap};
}

// The values a test compares for one card. Title and phone go through shownText, as the program
// shows them.
struct CardText {
    QString title;
    QString created;
    QString modified;
    QString phone;
    QString text;  // the body's plain text
    bool empty;    // no body stored at all
};

// Whether the first occurrence of word in the card body is bold.
bool boldAt(const CardRow& row, const QString& word)
{
    QTextDocument doc;
    // The stored body is decoded into a QTextDocument so character formats can be checked. A word
    // that is not found gives a null cursor and so false.
    CardDocument::decode(row.cardB).toTextDocument(doc);
    const QTextCursor found = doc.find(word);
    return !found.isNull() && found.charFormat().fontWeight() >= QFont::Bold;
}

class LegacyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Everything the test creates lives under the temporary folder, which is removed with it.
        test::useDataFolder(options, dir.path() + "/data/");
        // Whatever the reader unpacks lands in a folder this test watches.
        oldTmp = qgetenv("TMPDIR");
        tmp = dir.path() + "/tmp";
        ASSERT_TRUE(QDir().mkpath(tmp));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        // Qt must pick up the new TMPDIR. The canonical path is compared because the temporary
        // folder may lie behind a symbolic link.
        ASSERT_EQ(QDir::tempPath(), QDir(tmp).canonicalPath());
        src = options.e_dbdir + "old/";
        ASSERT_TRUE(QDir().mkpath(src));
        // A fixed clock makes an import-time stamp predictable: "2024.02.03 04:05:06:007".
        session.setClock([] { return QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6, 7)); });
    }

    void TearDown() override
    {
        // After every test the watched temp folder must be empty, so whatever the reader unpacked
        // must have been removed.
        EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList())
            << "temporary files left behind";
        // isNull tells an unset variable from an empty one, so the environment is restored
        // exactly.
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    }

    void openWith(const QStringList& titles)
    {
        // A fresh cards.qvmdb with the given titles is opened, and the prompts are cleared so that
        // only the import's messages are checked.
        test::CardFileBuilder(options, "cards.qvmdb").titles(titles).openIn(session);
        prompts.clear();
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        test::writeAll(src + name, bytes);
        return src + name;
    }

    // The index and heap go into one archive. With a password, each entry is encrypted with it and
    // a third entry "OLD.~p" is added.
    QString writeV3(const QString& name, const QList<V3Card>& cards, const QByteArray& password = {})
    {
        const auto [index, heap] = v3Files(cards);
        QList<Entry> entries{{"OLD.~i", index, password}, {"OLD.~h", heap, password}};
        if (!password.isEmpty())
            entries.append({"OLD.~p", "x", password});
        writeZip(src + name, entries);
        return src + name;
    }

    bool import(const QString& path) { return session.importer().ImportFile(path); }

    QList<CardRow> rows()
    {
        QList<CardRow> list;
        QStringList uids;
        Statement st = session.db().prepare("SELECT uid FROM cards ORDER BY rowid");
        while (st.step())
            uids << st.text(0);
        for (const QString& uid : uids) {
            CardRow row;
            EXPECT_TRUE(session.file().readCardByUid(uid, row));
            list << row;
        }
        return list;
    }

    QList<CardText> cardTexts()
    {
        QList<CardText> list;
        for (const CardRow& r : rows())
            list << CardText{shownText(r.title),
                             r.created,
                             r.modified,
                             shownText(r.phoneNr),
                             r.cardB.isEmpty() ? QString() : CardDocument::plainTextOf(r.cardB),
                             r.cardB.isEmpty()};
        return list;
    }

    QStringList titles()
    {
        QStringList list;
        for (const CardText& c : cardTexts())
            list << c.title;
        return list;
    }

    // The files of the test's folder and of the source folder, and those
    // named like "evil" in the shared folder above, to catch files written
    // where an entry name points.
    QStringList filesAround()
    {
        QStringList names;
        // QDirIterator is given no Subdirectories flag, so only the files directly in each folder
        // are listed. The data folder's own contents are therefore not listed.
        for (const QString& folder : {dir.path(), src, QFileInfo(dir.path()).absolutePath()}) {
            // Only the parent folder is shared with other programs, so only its names containing
            // "evil" are listed.
            const bool shared = folder != dir.path() && folder != src;
            QDirIterator it(folder, shared ? QStringList{"*evil*"} : QStringList(),
                            QDir::Files | QDir::Hidden | QDir::System);
            while (it.hasNext())
                names << it.next();
        }
        names.sort();
        return names;
    }

    QTemporaryDir dir;
    QByteArray oldTmp;
    QString tmp;
    QString src;
    ScriptedPrompts prompts;
    Options options;
    CardFileSession session{prompts, options};
};

// ------------------------------------------------------------ version 1

TEST_F(LegacyTest, Version1TextBecomesCards)
{
    openWith({"First"});
    const CardRow existing = rows().first();
    // The first line is the version 1 signature, then a card count. Each card starts at <TITLE>,
    // tag lines follow, and any other line is body text, including a lower-case <title>. "First"
    // appears twice, and the last line has no line break.
    const QByteArray text = "QX7ZP Another cardfile version 1\r\n"
                            "<CARDS>5\r\n"
                            "<TITLE>First\r\n"
                            "<COLOR>255\r\n"
                            "<CREATED>44927.5\r\n"
                            "<LAST OPEN>44928.25\r\n"
                            "<PHONE>+370 600\r\n"
                            "line one\r\n"
                            "caf\xE9 \x80 <title>lower-case tags are text\r\n"
                            "<TITLE>Empty\r\n"
                            "<CREATED>44927\r\n"
                            "<TITLE>Rich\r\n"
                            "<LAST OPEN>44930.75\r\n"
                            "{\\rtf1\\ansi {\\b bold} plain}\r\n"
                            "<TITLE>First\r\n"
                            "<CREATED>not a time\r\n"
                            "<LAST OPEN>44927.999999999\r\n"
                            "second of the name\r\n"
                            "<TITLE>Last\r\n"
                            "the file's last line";  // no line break after it
    const QString file = write("notes.qvm", text);

    EXPECT_TRUE(import(file));
    // Old files are imported without the duplicate dialog, even though "First" already exists.
    EXPECT_TRUE(prompts.duplicateDialogs().isEmpty()) << "no duplicate rule for old files";
    EXPECT_EQ(prompts.texts("error"), QStringList());

    const QList<CardText> cards = cardTexts();
    // The card from openWith plus the five imported.
    ASSERT_EQ(cards.size(), 6) << str(titles().join('|'));
    // The card that was there stays as it was.
    EXPECT_EQ(rows().first().uid, existing.uid);
    EXPECT_EQ(rows().first().cardB, existing.cardB);
    EXPECT_EQ(rows().first().modified, existing.modified);

    // 44927.5 becomes 12:00 and 44928.25 becomes 06:00 the next day. Body lines are joined with
    // "\n", and the last line end is dropped.
    const CardText& first = cards[1];
    EXPECT_EQ(first.title, "First");
    EXPECT_EQ(first.created, "2023.01.01 12:00:00:000");
    EXPECT_EQ(first.modified, "2023.01.02 06:00:00:000");
    EXPECT_EQ(first.phone, "+370 600");
    // The two high bytes must come out as the accented letter and the euro sign shown here, so the
    // text is not read as UTF-8.
    EXPECT_EQ(first.text, QString::fromUtf8("line one\ncafé € <title>lower-case tags are text"));

    EXPECT_EQ(cards[2].title, "Empty");
    // A card with tags but no text may be stored without a body or with an empty one; both pass.
    EXPECT_TRUE(cards[2].empty || cards[2].text.isEmpty()) << str(cards[2].text);
    EXPECT_EQ(cards[2].created, "2023.01.01 00:00:00:000");
    EXPECT_EQ(cards[2].modified, kZeroTime) << "no <LAST OPEN>";

    EXPECT_EQ(cards[3].title, "Rich");
    // A body starting with "{\rtf1" is read as RTF: only its text remains, and the bold group
    // stays bold.
    EXPECT_EQ(cards[3].text, "bold plain");
    EXPECT_TRUE(boldAt(rows()[3], "bold"));
    EXPECT_FALSE(boldAt(rows()[3], "plain"));

    EXPECT_EQ(cards[4].title, "First");
    EXPECT_EQ(cards[4].created, kZeroTime) << "a time that is no number";
    // 44927.999999999 lies about 86 microseconds before midnight, so rounding to milliseconds
    // carries it into the next day.
    EXPECT_EQ(cards[4].modified, "2023.01.02 00:00:00:000") << "rounded up over midnight";
    EXPECT_EQ(cards[4].text, "second of the name");

    EXPECT_EQ(cards[5].title, "Last");
    EXPECT_EQ(cards[5].text, "the file's last line");

    // The version copy, beside the source.
    EXPECT_EQ(test::readAll(src + "notes.version1.qvm.bak"), text);
}

// ------------------------------------------------------------ version 2

TEST_F(LegacyTest, Version2ZippedText)
{
    // A version 2 text starts with the signature without "version 1".
    const QByteArray text = "QX7ZP Another cardfile\r\n<TITLE>Zipped\r\n<PHONE>555\r\nbody\r\n";
    const QString wrongPassword = "Invalid password for " + src + "v2.qvm.";
    const QString noPassword = src + "v2.qvm is protected by a password, and none was given.";
    struct Case {
        const char* name;
        QString entry;
        QByteArray password;  // of the archive entry
        // An invalid QVariant makes the scripted dialog report a cancel.
        QVariant answer;      // to the password dialog; invalid: cancelled
        bool asked;
        QString error;  // empty: the card is imported
        bool copied;    // the version copy is made
    };
    const Case cases[] = {
        {"plain .TMP", "NOTES.tmp", {}, {}, false, {}, true},
        {"protected, right password", "NOTES.~QV", "s\xE9same", QString::fromUtf8("sésame"), true, {}, true},
        {"protected, wrong password", "NOTES.~QV", "s\xE9same", QString("sesame"), true, wrongPassword, true},
        {"protected, cancelled", "NOTES.~QV", "s\xE9same", QVariant(), true, noPassword, true},
        {"name climbing out", "../../evil.TMP", {}, {}, false, {}, true},
        // Any single entry but the exact version 4 name is a version 2 text,
        // whatever its extension.
        {"upper-case version 4 name", "QVMFILE4.XML", {}, {}, false, {}, true},
        {"entry without an extension", "NOTES", {}, {}, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith({});
        writeZip(src + "v2.qvm", {{c.entry, text, c.password}});
        // The list is taken after the archive is written, so the comparison below sees only what
        // the import adds.
        const QStringList before = filesAround();
        if (c.asked)
            prompts.answer(c.answer);

        EXPECT_EQ(import(src + "v2.qvm"), c.error.isEmpty());
        // The scripted answer must have been used by the password dialog and nothing may be left
        // queued.
        EXPECT_FALSE(prompts.answersLeft());
        QStringList asked;
        for (const auto& s : prompts.shown())
            if (s.kind == "password")
                asked << s.caption + "|" + s.text;
        EXPECT_EQ(asked, c.asked ? QStringList{"Password Dialog|Enter password:"} : QStringList());
        if (c.error.isEmpty()) {
            ASSERT_EQ(cardTexts().size(), 1);
            EXPECT_EQ(cardTexts()[0].title, "Zipped");
            EXPECT_EQ(cardTexts()[0].phone, "555");
            EXPECT_EQ(cardTexts()[0].text, "body");
            EXPECT_EQ(prompts.texts("error"), QStringList());
        } else {
            EXPECT_EQ(cardTexts().size(), 0);
            EXPECT_EQ(prompts.texts("error"), QStringList{c.error});
        }
        QStringList after = before;
        // The version copy appears in every case, including those whose import fails.
        if (c.copied)
            after << src + "v2.version2.qvm.bak";
        after.sort();
        EXPECT_EQ(filesAround(), after);
        // The card file and copy are removed so the next case starts from nothing.
        session.closeFile();
        QFile::remove(options.e_dbdir + "cards.qvmdb");
        QFile::remove(src + "v2.version2.qvm.bak");
    }
}

// ------------------------------------------------------------ version 3

TEST_F(LegacyTest, Version3IndexAndHeap)
{
    openWith({"Alpha"});
    const CardRow existing = rows().first();
    // The cards imported below must join this group, because it is shown when the import starts.
    ASSERT_TRUE(session.AddNewGroup("Shown"));
    CardFile::Group shown;
    ASSERT_TRUE(session.file().readGroupByTitle("Shown", shown));
    ASSERT_TRUE(session.selectGroup(shown.uid));
    prompts.clear();
    // An older copy is replaced by this import's.
    write("index.version3.qvm.bak", "stale copy");
    const QString file =
        writeV3("index.qvm",
                {
                    {"Alpha", "a1\r\na2\r\n", "44927.5", "44928.0005", "+1 (555) 0100", {}, {}},
                    {"No body", "", "44927", "44927", {}, {}, {}},
                    {"No created", "kept\r\n", {}, "44930", {}, {}, {}},
                    {"Rich", "{\\rtf1\\ansi\\ansicpg1252 {\\b bold} and plain \\'e9}\r\n", "44000", {}, {}, {}, {}},
                    {"Alpha", "second\r\n", "1.5", {}, {}, {}, {}},
                });

    // The run shows one progress caption and no plain message, since the header says version 3.
    EXPECT_TRUE(import(file));
    EXPECT_TRUE(prompts.duplicateDialogs().isEmpty());
    EXPECT_EQ(prompts.texts("plain"), QStringList()) << "the version is right";
    QStringList progress;
    for (const auto& s : prompts.shown())
        if (s.kind == "progress")
            progress << s.caption;
    EXPECT_EQ(progress, QStringList{"Open version 3 file"});

    const QList<CardText> cards = cardTexts();
    // "No body" has SIZ 0 and is not in the list, so a record with an empty body is not imported.
    ASSERT_EQ(titles(), (QStringList{"Alpha", "Alpha", "No created", "Rich", "Alpha"}));
    EXPECT_EQ(rows()[0].uid, existing.uid);
    EXPECT_EQ(rows()[0].cardB, existing.cardB);
    EXPECT_EQ(cards[1].created, "2023.01.01 12:00:00:000");
    // 0.0005 of a day is 43.2 seconds, hence 00:00:43:200.
    EXPECT_EQ(cards[1].modified, "2023.01.02 00:00:43:200");
    EXPECT_EQ(cards[1].phone, "+1 (555) 0100");
    EXPECT_EQ(cards[1].text, "a1\na2");
    // There is no CREATED line, so the creation time is the import time from the fixed clock.
    EXPECT_EQ(cards[2].created, "2024.02.03 04:05:06:007") << "the import time";
    EXPECT_EQ(cards[2].modified, "2023.01.04 00:00:00:000");
    EXPECT_EQ(cards[3].created, "2020.06.18 00:00:00:000");
    EXPECT_EQ(cards[3].modified, kZeroTime);
    // The \'e9 escape under ansicpg1252 becomes é.
    EXPECT_EQ(cards[3].text, QString::fromUtf8("bold and plain é"));
    EXPECT_TRUE(boldAt(rows()[3], "bold"));
    EXPECT_FALSE(boldAt(rows()[3], "plain"));
    EXPECT_EQ(cards[4].created, "1899.12.31 12:00:00:000");
    EXPECT_EQ(cards[4].text, "second");

    // The imported cards joined the group shown when the import began; the
    // old uids were not taken over.
    for (int i = 1; i < 5; ++i) {
        // Imported cards get new uids instead of the "{UID-n}" ones from the index.
        EXPECT_FALSE(rows()[i].uid.contains("UID-")) << i;
        Statement st = session.db().prepare("SELECT COUNT(*) FROM groupscards WHERE guid = ? AND cuid = ?");
        st.bind(1, shown.uid).bind(2, rows()[i].uid);
        ASSERT_TRUE(st.step());
        // Each imported card is linked exactly once to the group shown.
        EXPECT_EQ(st.int64(0), 1) << i;
    }
    EXPECT_EQ(test::readAll(src + "index.version3.qvm.bak"), test::readAll(file));
}

TEST_F(LegacyTest, Version3OtherVersionNumberIsToldAndRead)
{
    openWith({});
    // The header says version 2 where 3 is expected. The reader says so as a plain message and
    // still imports the card.
    const auto [index, heap] = v3Files({{"Card", "text\r\n", "44927", {}, {}, {}, {}}}, "2");
    writeZip(src + "v.qvm", {{"A.~i", index, {}}, {"A.~h", heap, {}}});
    EXPECT_TRUE(import(src + "v.qvm"));
    EXPECT_EQ(prompts.texts("plain"), QStringList{"incorrect file version"});
    EXPECT_EQ(titles(), QStringList{"Card"});
}

TEST_F(LegacyTest, Version3Protected)
{
    struct Case {
        const char* name;
        QVariant answer;
        bool imported;
    };
    const Case cases[] = {
        {"right password", QString("pa55"), true},
        {"wrong password", QString("pass"), false},
        {"cancelled", QVariant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith({});
        const QString file =
            writeV3("locked.qvm", {{"Secret", "hidden text\r\n", "44927", "44927", {}, {}, {}}}, "pa55");
        prompts.answer(c.answer);
        EXPECT_EQ(import(file), c.imported);
        EXPECT_FALSE(prompts.answersLeft());
        // The password is asked exactly once, whether the answer is right, wrong or a cancel.
        EXPECT_EQ(prompts.texts("password"), QStringList{"Enter password:"});
        if (c.imported) {
            EXPECT_EQ(titles(), QStringList{"Secret"});
            EXPECT_EQ(cardTexts()[0].text, "hidden text");
            EXPECT_EQ(prompts.texts("error"), QStringList());
        } else {
            EXPECT_EQ(titles(), QStringList());
            // A wrong password and a cancel end the same way: the index is unreadable, and no card
            // is added.
            EXPECT_EQ(prompts.texts("error"), QStringList{kIndexNotFound});
        }
        session.closeFile();
        QFile::remove(options.e_dbdir + "cards.qvmdb");
    }
}

TEST_F(LegacyTest, EntryNamesNeverChooseWhereFilesGo)
{
    openWith({});
    const auto [index, heap] = v3Files({{"Inside", "safe\r\n", "44927", {}, {}, {}, {}}});
    const QStringList before = filesAround();
    // The index and heap are found by their endings even under climbing or absolute names. The
    // fourth entry is neither and is not written out.
    writeZip(src + "evil.qvm",
             {{"../evil.~i", index, {}},
              {"../../evil.~h", heap, {}},
              {"/tmp/evil.~p", "x", {}},
              {"../evil", "outside", {}}});
    EXPECT_TRUE(import(src + "evil.qvm"));
    EXPECT_EQ(titles(), QStringList{"Inside"});
    EXPECT_EQ(cardTexts()[0].text, "safe");
    QStringList after = before;
    // The only new files are the archive and its version copy. TearDown checks that nothing was
    // left in temp.
    after << src + "evil.qvm" << src + "evil.version3.qvm.bak";
    after.sort();
    EXPECT_EQ(filesAround(), after);
    EXPECT_FALSE(QFileInfo::exists("/tmp/evil.~p"));
}

TEST_F(LegacyTest, ShortHeapEndsTheRunAndKeepsEarlierCards)
{
    openWith({});
    // Broken's SIZ of 4000 reaches past the heap's end.
    const QString file = writeV3("short.qvm",
                                 {
                                     {"Before", "fine\r\n", "44927", {}, {}, {}, {}},
                                     {"Broken", "tail\r\n", "44927", {}, {}, "4000", {}},
                                     {"After", "never\r\n", "44927", {}, {}, {}, {}},
                                 });
    // The import fails but keeps Before. It never reaches After, reports one error naming Broken
    // and leaves no progress open.
    EXPECT_FALSE(import(file));
    EXPECT_EQ(titles(), QStringList{"Before"});
    const QStringList errors = prompts.texts("error");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Broken")) << str(errors[0]);
    EXPECT_FALSE(prompts.progressActive());
}

// ------------------------------------------------------------ memory

// The text of /proc/self/status for one field, in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const char* field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// The most memory work() took beyond what the process held when it began,
// and what it returned (-1: it failed). Measured in a child process, so
// that nothing the test program holds or has freed takes part.
QPair<qint64, qint64> peakOf(const std::function<qint64()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {-1, -1};
    // The pipe carries two qint64 values, the peak and work()'s result, from the child to the
    // parent.
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The child starts with the parent's high-water mark: start it again.
        QFile clear("/proc/self/clear_refs");
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const qint64 before = statusBytes("VmRSS");
        qint64 result[2] = {-1, -1};
        result[1] = work();
        result[0] = statusBytes("VmHWM") - before;
        const bool sent = write(channel[1], result, sizeof result) == ssize_t(sizeof result);
        // _exit skips the exit handlers and buffered output the child shares with the test
        // program.
        _exit(sent ? 0 : 1);
    }
    // The parent closes its write end, so a child that ends without writing makes read return
    // short. This gives {-1, -1}, as does a failed fork.
    close(channel[1]);
    qint64 result[2] = {-1, -1};
    const bool received = child > 0 && read(channel[0], result, sizeof result) == ssize_t(sizeof result);
    close(channel[0]);
    int status = 0;
    // The child is reaped before the result is returned.
    if (child > 0)
        waitpid(child, &status, 0);
    return received ? QPair<qint64, qint64>(result[0], result[1]) : QPair<qint64, qint64>(-1, -1);
}

// Loading the file and reading every card's body: the bodies' total size.
qint64 readEveryBody(const QString& path)
{
    // The reader is built with an empty argument. A body that fails to read adds nothing, and -1
    // means the file did not load.
    LegacyQvmReader reader({});
    if (!reader.load(path))
        return -1;
    qint64 total = 0;
    QByteArray body;
    for (const TCrd& card : reader.cards())
        if (reader.readBody(card, body))
            total += body.size();
    return total;
}

TEST_F(LegacyTest, AFileOfEmptyLinesIsReadAndImportedInMemoryAFewTimesItsSize)
{
    // Every empty line once cost a string of its own, a few dozen bytes
    // for the two of the file, and then a paragraph of HTML of a hundred
    // characters in the stored card: millions of them took gigabytes.
    const qsizetype lines = 2'000'000;
    // Two million "\n" become "\r\n", which gives 4,000,000 bytes.
    QByteArray emptyLines;
    emptyLines.fill('\n', lines);
    emptyLines.replace("\n", "\r\n");
    // The lines before the first <TITLE> belong to no card. Blank gets emptyLines and Last gets
    // "end\r\n", so the bodies total 4,000,005.
    const QByteArray text =
        "QX7ZP Another cardfile\r\n" + emptyLines + "<TITLE>Blank\r\n" + emptyLines + "<TITLE>Last\r\nend\r\n";
    // In the version 3 case the extra empty lines go after the index's records, and the single
    // body is the 4,000,000-byte heap.
    const auto [index, heap] = v3Files({{"Blank", emptyLines, "44927", {}, {}, {}, {}}});
    struct Case {
        const char* name;
        QList<Entry> entries;
        qint64 bodies;
    };
    const Case cases[] = {
        {"version 2 text", {{"NOTES.tmp", text, {}, true}}, emptyLines.size() + 5},
        {"version 3 index", {{"OLD.~i", index + emptyLines, {}, true}, {"OLD.~h", heap, {}, true}}, emptyLines.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeZip(src + "empty.qvm", c.entries);
        qint64 unpacked = 0;
        for (const Entry& e : c.entries)
            unpacked += e.bytes.size();

        const auto [readPeak, bodies] = peakOf([&] { return readEveryBody(src + "empty.qvm"); });
        ASSERT_GE(bodies, 0) << "the file did not load";
        EXPECT_EQ(bodies, c.bodies);
        // The version 2 entry unpacks to about 8 MB, so reading it may peak at about 32 MB above
        // the child's starting size.
        EXPECT_LE(readPeak, 4 * unpacked) << readPeak / 1024 / 1024 << " MB for " << unpacked / 1024 / 1024 << " MB";

        // The import keeps the bodies at the size of their text, on disk and on the way there.
        const QString cards = options.e_dbdir + "empty.qvmdb";
        const auto [importPeak, stored] = peakOf([&] {
            CardFileSession child(prompts, options);
            if (!child.createNewFile(cards) || !child.importer().ImportFile(src + "empty.qvm"))
                return qint64(-1);
            Statement st = child.db().prepare("SELECT sum(length(cardB)) FROM cards");
            return st.step() ? st.int64(0) : qint64(-1);
        });
        ASSERT_GE(stored, 0) << "the import failed";
        // The summed cardB lengths may exceed the text by at most 1000 bytes, so empty lines
        // cannot be stored as one markup paragraph each.
        EXPECT_LE(stored, c.bodies + 1000);
        // Beside what the file takes, the engine's page cache and the program itself.
        EXPECT_LE(importPeak, 4 * unpacked + 16 * 1024 * 1024)
            << importPeak / 1024 / 1024 << " MB for " << unpacked / 1024 / 1024 << " MB";
        ASSERT_TRUE(session.Open_qvmdb(cards, false, false));
        const QList<CardText> imported = cardTexts();
        const auto blank =
            std::find_if(imported.begin(), imported.end(), [](const CardText& t) { return t.title == "Blank"; });
        ASSERT_NE(blank, imported.end());
        // The 2,000,000 line ends become 1,999,999 "\n", since the last one ends the card.
        EXPECT_EQ(blank->text, QString(lines - 1, u'\n'));  // the last line end goes with the card's end
    }
}

// ------------------------------------------------------------ kind detection

TEST_F(LegacyTest, KindDetectionMessages)
{
    struct Case {
        const char* name;
        QString file;
        // A null content with no entries writes nothing, which gives the missing file.
        QByteArray content;    // written as it is
        QList<Entry> entries;  // or as an archive
        QString error;
    };
    // Errors for files that do not load name the file relative to the data folder. The
    // single-entry case names the full path and ends with a period.
    const QString notOurs = " is not Brevann file";
    const Case cases[] = {
        {"missing", "gone.qvm", {}, {}, "file old/gone.qvm not found"},
        {"text without the signature",
         "plain.qvm",
         "just some text\r\nQX7ZP Another cardfile\r\n",
         {},
         "file old/plain.qvm" + notOurs},
        {"archive of two entries without an index",
         "two.qvm",
         {},
         {{"a.txt", "a", {}}, {"b.~h", "b", {}}},
         "file old/two.qvm" + notOurs},
        {"archive whose index comes third",
         "third.qvm",
         {},
         {{"a.txt", "a", {}}, {"b.~h", "b", {}}, {"c.~i", "c", {}}},
         "file old/third.qvm" + notOurs},
        {"single entry without the signature",
         "single.qvm",
         {},
         {{"x.TMP", "no signature here\r\n", {}}},
         src + "single.qvm is not Brevann file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith({});
        if (!c.entries.isEmpty())
            writeZip(src + c.file, c.entries);
        else if (!c.content.isNull())
            write(c.file, c.content);
        EXPECT_FALSE(import(src + c.file));
        // A file that does not load is an error, whoever finds out.
        EXPECT_EQ(prompts.messages(), QStringList{"error: " + c.error});
        EXPECT_EQ(titles(), QStringList());
        session.closeFile();
        QFile::remove(options.e_dbdir + "cards.qvmdb");
    }
}

// ------------------------------------------------------------ brevann-cli

TEST_F(LegacyTest, CliPasswordOption)
{
    const QString cli = QStringLiteral(BREVANN_PROGRAM_DIR "/brevann-cli");
    ASSERT_TRUE(QFileInfo(cli).isExecutable());
    const QString target = src + "target.qvmdb";
    const QString file = writeV3("cli.qvm", {{"From cli", "body\r\n", "44927", {}, {}, {}, {}}}, "pw");
    auto run = [&](const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders point into the test folder, so the CLI reads no real user
        // settings. TMPDIR points at the watched temp folder, which TearDown checks.
        env.insert("HOME", dir.path() + "/home");
        env.insert("XDG_CONFIG_HOME", dir.path() + "/home/.config");
        env.insert("XDG_DATA_HOME", dir.path() + "/home/.local/share");
        env.insert("TMPDIR", tmp);
        process.setProcessEnvironment(env);
        process.start(cli, args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return QPair<int, QString>(process.exitCode(), QString::fromUtf8(process.readAllStandardError()));
    };
    ASSERT_EQ(run({"new", target}).first, 0);

    // Without --password the import exits with a non-zero code and an index error on stderr. With
    // it, the exit code is 0 and the target holds exactly the one card.
    auto result = run({"import", target, file});
    EXPECT_NE(result.first, 0);
    EXPECT_TRUE(result.second.contains("Index not found.")) << str(result.second);

    result = run({"import", target, file, "--password", "pw"});
    EXPECT_EQ(result.first, 0) << str(result.second);
    Database db;
    db.open(target);
    Statement st = db.prepare("SELECT title FROM cards");
    QStringList found;
    while (st.step())
        found << shownText(st.text(0));
    EXPECT_EQ(found, QStringList{"From cli"});
}

}  // namespace
