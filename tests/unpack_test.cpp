// Archives that unpack to far more than they hold, and where unpacked and
// decrypted bytes may go: into memory, or into the program's own private
// temporary folder, which a later run clears when a killed run left it.

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "import/legacy/LegacyQvmReader.h"
#include "services/PrivateTempFolder.h"
#include "services/ZipArchive.h"
#include "services/ZipEntryDevice.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "store/CardFile.h"
#include "store/StoredText.h"
#include "support/SessionFixture.h"
#include "support/ZipFiles.h"

using namespace brevann;

namespace {

using test::writeZip;
using Entry = test::ZipEntry;

// Rewrites the unpacked size every header of the archive declares, as a
// hostile writer may: the bytes themselves stay as they are.
void declareSize(const QString& path, quint32 size)
{
    QByteArray bytes = test::readAll(path);
    const char le[4] = {char(size), char(size >> 8), char(size >> 16), char(size >> 24)};
    int patched = 0;
    for (const auto& [signature, offset] : {std::pair{QByteArray("PK\x03\x04"), 22}, {QByteArray("PK\x01\x02"), 24}}) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            bytes.replace(at + offset, 4, le, 4);
            ++patched;
        }
    }
    ASSERT_GE(patched, 2);
    test::writeAll(path, bytes);
}

// Every file and folder below folder, as paths relative to it.
QStringList everythingIn(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

constexpr qint64 kMiB = 1024 * 1024;

// ------------------------------------------------------------ the archive

TEST(ZipBounds, EntryIsHeldToTheLimitWhateverItDeclares)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("a.zip");
    struct Case {
        const char* name;
        qsizetype size;    // bytes in the entry
        quint32 declared;  // 0: as written
        ZipArchive::Unpacked result;
    };
    const qint64 limit = 1000;
    const Case cases[] = {
        {"at the limit", 1000, 0, ZipArchive::Unpacked::Ok},
        {"one byte past it", 1001, 0, ZipArchive::Unpacked::TooLarge},
        {"declares less than it holds", 50000, 10, ZipArchive::Unpacked::TooLarge},
        {"declares more than the limit", 10, 0xFFFFFFF0u, ZipArchive::Unpacked::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeZip(path, {{"inner.txt", QByteArray(c.size, 'z'), {}}});
        if (c.declared)
            declareSize(path, c.declared);
        ZipArchive zip;
        ASSERT_TRUE(zip.open(path));
        zip.setSizeLimit(limit);

        QByteArray bytes;
        QString error;
        EXPECT_EQ(zip.read(0, bytes, &error), c.result);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString extractError;
        EXPECT_EQ(zip.extract(0, out, &extractError), c.result);
        EXPECT_LE(out.size(), limit) << "never more than the limit is written";

        // As a stream, the device stops short and is not at its end.
        ZipEntryDevice device(zip, 0);
        QByteArray streamed;
        if (device.open(QIODevice::ReadOnly)) {
            char buffer[300];
            for (qint64 n; (n = device.read(buffer, sizeof buffer)) > 0;)
                streamed.append(buffer, n);
        }
        EXPECT_EQ(device.state(), c.result);
        if (c.result == ZipArchive::Unpacked::Ok) {
            EXPECT_EQ(bytes, QByteArray(c.size, 'z'));
            EXPECT_EQ(streamed, bytes);
            EXPECT_TRUE(device.atEnd());
        } else {
            EXPECT_TRUE(bytes.isEmpty());
            EXPECT_FALSE(device.atEnd());
            for (const QString& text : {error, extractError, device.errorString()})
                EXPECT_EQ(text.toStdString(),
                          QString("the entry \"inner.txt\" unpacks to more than 1000 bytes, more than an archive of "
                                  "%1 bytes may hold: it is damaged or made to exhaust the machine.")
                              .arg(QFileInfo(path).size())
                              .toStdString());
        }
    }
}

TEST(ZipBounds, LimitFollowsTheArchiveSize)
{
    const QList<QPair<qint64, qint64>> cases = {
        {0, kMiB},                       // a small file of repeated text stays readable
        {50000, 5000000},                // 100 times the archive
        {20 * kMiB, 1024 * kMiB},        // never past 1 GiB
        {qint64(1) << 60, 1024 * kMiB},  // and no overflow on the way
    };
    for (const auto& [archive, limit] : cases)
        EXPECT_EQ(ZipArchive::unpackLimit(archive), limit) << archive;
}

// ------------------------------------------------------------ imports

// A session on a card file of one card, with the temporary folder moved to
// a folder of the test's own, which must be empty again after every test.
class HostileFileTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        oldTmp = qgetenv("TMPDIR");
        tmp = dir.path() + "/tmp";
        ASSERT_TRUE(QDir().mkpath(tmp));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        ASSERT_EQ(QDir::tempPath(), QDir(tmp).canonicalPath());
        src = dir.path() + "/src/";
        ASSERT_TRUE(QDir().mkpath(src));
    }

    void TearDown() override
    {
        EXPECT_EQ(everythingIn(tmp), QStringList()) << "left in the temporary folder";
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    }

    void openMine()
    {
        session.closeFile();
        QFile::remove(options.e_dbdir + "cards.qvmdb");
        newFile().titles({"Mine"}).openIn(session);
        prompts.clear();
    }

    QStringList titles() { return test::titlesInStorageOrder(session.db()); }

    QString groupUid(const QString& title)
    {
        CardFile::Group group;
        return session.file().readGroupByTitle(title, group) ? group.uid : QString();
    }

    QStringList memberTitles(const QString& group)
    {
        QStringList list;
        session.file().forEachListRow([&list](const CardListRow& r) { list << shownText(r.title.toString()); }, false,
                                      groupUid(group));
        list.sort();
        return list;
    }

    QByteArray oldTmp;
    QString tmp;
    QString src;
};

const QByteArray kV4Head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<brevann version=\"4\" subversion=\"02\">\r\n";

TEST_F(HostileFileTest, BombsAreRefusedNamingTheFileAndWriteNothing)
{
    // Each inflates far past 100 times its archive (or says it will); the
    // first card of the version 4 bomb is whole, yet is not written either.
    const QByteArray flood(8 * kMiB, 'a');
    const QByteArray v4Bomb = kV4Head + "<cards>\r\n<card UID=\"c-1\" title=\"Early\" />\r\n<card title=\"Flood\">"
        + flood + "</card>\r\n</cards>\r\n<groups />\r\n</brevann>";
    const QByteArray v2Bomb = "QX7ZP Another cardfile\r\n<TITLE>Flood\r\n" + flood + "\r\n";
    const QByteArray v3Index = "<~BREVANN QVM FILE VERSION~>3\r\n<~TITLE~>Flood\r\n<~ADR~>0\r\n<~SIZ~>5\r\n";
    struct Case {
        const char* name;
        QList<Entry> entries;
        quint32 declared;  // 0: as written
        QString answer;    // to the password prompt; null: not asked
        QString entry;     // named in the message
        bool versionCopy;  // the old-version reader leaves its copy beside the source
    };
    const Case cases[] = {
        {"version 4 inflating past the limit", {{"qvmfile4.xml", v4Bomb, {}}}, 0, {}, "qvmfile4.xml", false},
        {"version 4 declaring 1 KB, inflating 8 MB", {{"qvmfile4.xml", v4Bomb, {}}}, 1000, {}, "qvmfile4.xml", false},
        {"version 4 declaring 4 GB",
         {{"qvmfile4.xml", kV4Head + "<cards><card title=\"Small\" /></cards></brevann>", {}}},
         0xFFFFFFF0u,
         {},
         "qvmfile4.xml",
         false},
        {"version 2 text", {{"NOTES.TMP", v2Bomb, {}}}, 0, {}, "NOTES.TMP", true},
        {"version 2 protected text", {{"NOTES.~QV", v2Bomb, "pw"}}, 0, "pw", "NOTES.~QV", true},
        {"version 3 heap", {{"OLD.~i", v3Index, {}}, {"OLD.~h", flood, {}}}, 0, {}, "OLD.~h", true},
        {"version 3 protected heap",
         {{"OLD.~i", v3Index, "pw"}, {"OLD.~h", flood, "pw"}, {"OLD.~p", "x", "pw"}},
         0,
         "pw",
         "OLD.~h",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(src).removeRecursively();
        QDir().mkpath(src);
        const QString file = src + "bomb.qvm";
        writeZip(file, c.entries);
        if (c.declared)
            declareSize(file, c.declared);
        openMine();
        if (!c.answer.isNull())
            prompts.answer(c.answer);

        EXPECT_FALSE(session.importer().ImportFile(file));
        EXPECT_FALSE(prompts.answersLeft());
        const QStringList errors = prompts.texts("error");
        ASSERT_EQ(errors.size(), 1) << errors.join("\n").toStdString();
        EXPECT_TRUE(errors[0].contains(file)) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("the entry \"" + c.entry + "\" unpacks to more than"))
            << errors[0].toStdString();
        EXPECT_EQ(titles(), QStringList{"Mine"});
        QStringList beside{"bomb.qvm"};
        if (c.versionCopy)
            beside << "bomb.version" + QString(c.entries.size() == 1 ? "2" : "3") + ".qvm.bak";
        beside.sort();
        EXPECT_EQ(everythingIn(src), beside);
        EXPECT_EQ(everythingIn(tmp), QStringList());
    }
}

TEST_F(HostileFileTest, VersionFourFaultAfterTheCardsWritesNothing)
{
    const QByteArray text = kV4Head
        + "<cards>\r\n<card title=\"First\" />\r\n<card title=\"Second\" />\r\n</cards>\r\n"
          "<groups>\r\n<group title=\"G\"><card UID=\"x\" /></grou>\r\n</groups>\r\n</brevann>";
    for (const bool zipped : {false, true}) {
        SCOPED_TRACE(zipped ? "zipped" : "plain");
        const QString file = src + (zipped ? "late.qvm" : "late.qvmx");
        if (zipped)
            writeZip(file, {{"qvmfile4.xml", text, {}}});
        else
            test::writeAll(file, text);
        openMine();

        EXPECT_FALSE(session.importer().ImportFile(file));
        const QStringList errors = prompts.texts("error");
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith("File \"" + file + "\" is not a valid card file:\r\nInvalid XML in line 8"))
            << errors[0].toStdString();
        EXPECT_EQ(titles(), QStringList{"Mine"});
    }
    EXPECT_EQ(everythingIn(src), (QStringList{"late.qvm", "late.qvmx"}));
}

TEST_F(HostileFileTest, VersionFourGroupsBeforeTheirCardsStillKeepUidsAndMembers)
{
    // Read as a stream, the groups may come first: the uids must be kept
    // all the same, so the memberships find their cards.
    openMine();
    const QString mineUid = test::cardByTitle(session.file(), "Mine").uid;
    const QByteArray text = kV4Head + "<groups>\r\n<group title=\"Team\">\r\n<card UID=\"c-a\" />\r\n<card UID=\""
        + mineUid.toUtf8()
        + "\" />\r\n</group>\r\n</groups>\r\n<cards>\r\n<card UID=\"c-a\" title=\"Anna\" />\r\n<card UID=\""
        + mineUid.toUtf8() + "\" title=\"Clash\" />\r\n</cards>\r\n</brevann>";
    writeZip(src + "first.qvm", {{"qvmfile4.xml", text, {}}});

    EXPECT_TRUE(session.importer().ImportFile(src + "first.qvm"));
    EXPECT_EQ(prompts.texts("error"), QStringList());
    EXPECT_EQ(test::cardByTitle(session.file(), "Anna").uid, "c-a");
    EXPECT_NE(test::cardByTitle(session.file(), "Clash").uid, mineUid);
    EXPECT_EQ(memberTitles("Team"), (QStringList{"Anna", "Clash"}));
    EXPECT_EQ(everythingIn(src), QStringList{"first.qvm"});
}

// ------------------------------------------------------------ old versions on disk

TEST_F(HostileFileTest, ProtectedOldTextNeverReachesTheDisk)
{
    // With no room in memory, only a heap without a password goes to the
    // private folder; a protected one stays in memory all the same.
    const QByteArray v3Index = "<~BREVANN QVM FILE VERSION~>3\r\n<~TITLE~>Secret\r\n<~ADR~>0\r\n<~SIZ~>11\r\n";
    struct Case {
        const char* name;
        QList<Entry> entries;
        bool onDisk;
    };
    const Case cases[] = {
        {"version 2 protected", {{"NOTES.~QV", "QX7ZP Another cardfile\r\n<TITLE>Secret\r\nhidden text", "pw"}}, false},
        {"version 3 protected",
         {{"OLD.~i", v3Index, "pw"}, {"OLD.~h", "hidden text", "pw"}, {"OLD.~p", "x", "pw"}},
         false},
        {"version 3 without a password", {{"OLD.~i", v3Index, {}}, {"OLD.~h", "hidden text", {}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = src + "old.qvm";
        writeZip(file, c.entries);
        LegacyQvmReader::Hooks hooks;
        hooks.password = [] { return std::optional<QString>("pw"); };
        {
            LegacyQvmReader reader(hooks);
            reader.setInMemoryLimit(0);
            ASSERT_TRUE(reader.load(file)) << reader.error().toStdString();
            // The reader holds the text now, as it does while an import runs.
            const QStringList held = everythingIn(tmp);
            if (c.onDisk) {
                ASSERT_EQ(held.size(), 2) << held.join(", ").toStdString();
                EXPECT_TRUE(QRegularExpression("^brevann-qvm-\\w{6}$").match(held[0]).hasMatch());
                const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
                EXPECT_EQ(QFileInfo(tmp + "/" + held[0]).permissions() & others, QFile::Permissions());
            } else {
                EXPECT_EQ(held, QStringList());
            }
            ASSERT_EQ(reader.cards().count(), 1);
            QByteArray body;
            ASSERT_TRUE(reader.readBody(reader.cards().at(0), body));
            EXPECT_TRUE(body.startsWith("hidden text"));
        }
        EXPECT_EQ(everythingIn(tmp), QStringList());
    }
}

// ------------------------------------------------------------ stale folders

TEST_F(HostileFileTest, StaleFoldersOfEarlierRunsAreRemoved)
{
    const QDateTime now = QDateTime::currentDateTime();
    auto make = [this](const QString& name, qint64 ageSeconds) {
        const QString path = tmp + "/" + name;
        EXPECT_TRUE(QDir().mkpath(path + "/inner"));
        test::writeAll(path + "/inner/heap", "left by a killed run");
        const timespec when = {::time(nullptr) - ageSeconds, 0};
        const timespec times[2] = {when, when};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        return path;
    };
    const qint64 day = 24 * 3600;
    make("brevann-qvm-Old123", 2 * day);
    make("brevann-qvm-Fresh1", 3600);       // may belong to a run going on
    make("brevann-other-Abc123", 2 * day);  // not our name
    make("brevann-qvm-toolong1", 2 * day);  // not what the pattern makes
    const QString outside = dir.path() + "/outside";
    make("../outside", 2 * day);
    ASSERT_TRUE(QFile::link(outside, tmp + "/brevann-qvm-Link12"));

    EXPECT_EQ(PrivateTempFolder::removeStale(now), 1);
    EXPECT_EQ(
        QDir(tmp).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        (QStringList{"brevann-other-Abc123", "brevann-qvm-Fresh1", "brevann-qvm-Link12", "brevann-qvm-toolong1"}));
    EXPECT_TRUE(QFileInfo::exists(outside + "/inner/heap")) << "a link is never followed";

    // A folder of another user is left alone (only root can make one here).
    if (::getuid() == 0) {
        const QString foreign = make("brevann-qvm-Other1", 2 * day);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 12345, 12345), 0);
        EXPECT_EQ(PrivateTempFolder::removeStale(now), 0);
        EXPECT_TRUE(QFileInfo::exists(foreign + "/inner/heap"));
    }
    QDir(tmp).removeRecursively();
    QDir().mkpath(tmp);
}

}  // namespace
