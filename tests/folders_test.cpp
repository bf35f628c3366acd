/*
 * Checks the helpers that deal with card file paths. They cover how a path is shown relative to
 * the data folder or Documents, which names count as card files, and how card files are listed
 * under the data folder. They also cover the recent-files slots and their save and load through
 * the settings file, and how a missing file is copied from the program folder. Most tests make
 * their files in a QTemporaryDir, and the recent-files fixture makes each path it hands out exist.
 * ProgramFolderTest points the program folder at a temporary one for each test and clears that
 * afterwards. The sample-file test works in the real default data folder.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "services/FileHelpers.h"
#include "settings/AppFolders.h"
#include "settings/IniFile.h"
#include "store/Folders.h"
#include "store/RecentFiles.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// Converting to std::string makes gtest print the texts readably when a check fails.
std::string str(const QString& text)
{
    return text.toStdString();
}

}  // namespace

// ---- display names and the card file test ----------------------------------

TEST(DisplayName, ShowsPathsRelativeToDataFolderAndDocuments)
{
    // The cases rely on these prefixes: the data folder lies under Documents, which lies under
    // home. Both values end in a separator, since file names are appended to them directly.
    const QString documents = getDocumentsFolder();
    const QString data = getDefaultDataFolder();
    ASSERT_TRUE(documents.startsWith(test::homeDir())) << str(documents);
    ASSERT_TRUE(data.startsWith(documents)) << str(data);

    struct Case {
        QString path;
        QString dataFolder;
        QString expected;
    };
    // Traced for the first case: the data folder prefix and the exact ".qvmdb" are dropped, giving
    // "notes". The data folder is matched without regard to case, but Documents only as spelled.
    // In the last case, chopped(1) drops the trailing "/", so the path reads "Brevann Files 2/..."
    // and lies beside the data folder, not in it.
    const Case cases[] = {
        {data + "notes.qvmdb", data, "notes"},
        {data + "Old/notes.qvmdb", data, "Old/notes"},
        // The data folder is found without regard to case.
        {data.toUpper() + "notes.qvmdb", data, "notes"},
        {data.toLower() + "Old/notes.qvmdb", data, "Old/notes"},
        // Elsewhere under Documents: shown from "Documents/".
        {documents + "Work/Cards/notes.qvmdb", data, "Documents/Work/Cards/notes"},
        // The Documents folder is replaced only when spelled exactly.
        {documents.toUpper() + "Work/notes.qvmdb", data, documents.toUpper() + "Work/notes"},
        // Only the exact extension is dropped.
        {data + "notes.QVMDB", data, "notes.QVMDB"},
        {data + "notes.qvmdb.backup", data, "notes.qvmdb.backup"},
        {data + "notes.txt", data, "notes.txt"},
        // Outside both folders only the extension goes.
        {"/srv/cards/notes.qvmdb", data, "/srv/cards/notes"},
        // A data folder outside Documents.
        {"/srv/Cards/Old/notes.qvmdb", "/srv/cards/", "Old/notes"},
        {data + "notes.qvmdb", "/srv/cards/", "Documents/Brevann Files/notes"},
        // A name that merely begins like the data folder is not inside it.
        {data.chopped(1) + " 2/notes.qvmdb", data, "Documents/Brevann Files 2/notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.path) + " in " + str(c.dataFolder));
        EXPECT_EQ(str(getDisplayName(c.path, c.dataFolder)), str(c.expected));
    }
}

// Only a last path part ending in lower-case ".qvmdb" counts, and a dot-named file still counts.
// ".qvmdb" in a folder name earlier in the path does not, and neither does an empty path.
TEST(DisplayName, CardFileNameNeedsTheExactExtension)
{
    struct Case {
        QString path;
        bool card;
    };
    const Case cases[] = {
        {"/a/notes.qvmdb", true},    {"notes.qvmdb", true},
        {"/a/.hidden.qvmdb", true},  {"/a/notes.QVMDB", false},
        {"/a/notes.Qvmdb", false},   {"/a/notes.qvmdb.backup", false},
        {"/a/notes.qvmdbx", false},  {"/a/notes", false},
        {"/a/b.qvmdb/notes", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isCardFileName(c.path), c.card) << str(c.path);
}

// ---- available files -------------------------------------------------------

TEST(AvailableFiles, ListsCardFilesOfDataFolderAndSubFolders)
{
    // The decoys are upper-case and ".backup" extensions, a .txt file, and files under ".git" and
    // "Brevann Backups/.hidden", none of which are listed. The dot-named ".x.qvmdb" is listed.
    // Names come back relative to the data folder, with "/" between folders and no extension.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.path() + "/Brevann Files/";
    for (const QString& name :
         QStringList{"notes.qvmdb", "Old/archive.qvmdb", "Old/Older/ancient.qvmdb", ".x.qvmdb", "notes.QVMDB",
                     "notes.qvmdb.backup", "readme.txt", ".git/stray.qvmdb", "Brevann Backups/.hidden/y.qvmdb"})
        test::writeAll(data + name, "x");
    // A folder named like a card file is searched, not listed.
    test::writeAll(data + "Folder.qvmdb/inner.qvmdb", "x");

    QStringList names = availableCardFiles(data);
    // Both lists are sorted because the order of the listing is not part of what is checked.
    names.sort();
    QStringList expected{".x", "Folder.qvmdb/inner", "Old/Older/ancient", "Old/archive", "notes"};
    expected.sort();
    EXPECT_EQ(names, expected);

    // Without the trailing separator the names are the same.
    QStringList again = availableCardFiles(dir.path() + "/Brevann Files");
    again.sort();
    EXPECT_EQ(again, expected);
}

// A folder that does not exist and an empty path both give an empty list, not a failure.
TEST(AvailableFiles, MissingDataFolderGivesNothing)
{
    QTemporaryDir dir;
    EXPECT_TRUE(availableCardFiles(dir.path() + "/none/").isEmpty());
    EXPECT_TRUE(availableCardFiles(QString()).isEmpty());
}

// ---- recent files ----------------------------------------------------------

class RecentFilesTest : public ::testing::Test {
protected:
    // The file is written only when absent, so asking twice returns the same path without
    // rewriting it. The file's existence is what makes a slot live.
    QString file(const QString& name)
    {
        const QString path = dir.path() + "/" + name;
        if (!QFileInfo::exists(path))
            test::writeAll(path, "x");
        return path;
    }
    // Zero-padded to two digits, so 3 gives "f03.qvmdb".
    QString numbered(int n) { return file(QString("f%1.qvmdb").arg(n, 2, 10, QLatin1Char('0'))); }
    // Every slot live: slot n holds fNN.qvmdb.
    void fillAll()
    {
        for (int n = 0; n < RecentFiles::kSlots; ++n)
            recent.setSlot(n, numbered(n));
    }
    // All kSlots slots are read, empty ones included, so gaps and their places are compared too.
    QStringList slotList() const
    {
        QStringList list;
        for (int n = 0; n < RecentFiles::kSlots; ++n)
            list << recent.slot(n);
        return list;
    }

    QTemporaryDir dir;
    RecentFiles recent;
};

// The slot-3 file moves to slot 0, and slots 0 to 2 move down one; slots from 4 on keep their
// files. updateRecentFiles returns false for a file already listed, while the new-file tests below
// get true.
TEST_F(RecentFilesTest, ReopeningMovesToFrontAndShiftsOnlyTheSlotsAbove)
{
    fillAll();
    EXPECT_FALSE(recent.updateRecentFiles(numbered(3)));
    QStringList expected;
    expected << numbered(3) << numbered(0) << numbered(1) << numbered(2);
    for (int n = 4; n < RecentFiles::kSlots; ++n)
        expected << numbered(n);
    EXPECT_EQ(slotList(), expected);

    // The file already in slot 0 changes nothing.
    EXPECT_FALSE(recent.updateRecentFiles(numbered(3)));
    EXPECT_EQ(slotList(), expected);
}

// With every slot live, the new file goes to slot 0, every other file moves down one, and the file
// in the last slot is dropped.
TEST_F(RecentFilesTest, NewFileWithAllSlotsLiveDropsTheLast)
{
    fillAll();
    const QString fresh = file("fresh.qvmdb");
    EXPECT_TRUE(recent.updateRecentFiles(fresh));
    QStringList expected{fresh};
    for (int n = 0; n < RecentFiles::kSlots - 1; ++n)
        expected << numbered(n);
    EXPECT_EQ(slotList(), expected);
}

// Slots 1 and 9 name files that were never made, so they are not live, and livePaths gives only a
// and b, in slot order. Opening c also packs the list: c, a, b, then empty slots, with the missing
// paths gone.
TEST_F(RecentFilesTest, MissingFilesDropOutAtTheNextOpen)
{
    const QString a = file("a.qvmdb");
    const QString b = file("b.qvmdb");
    recent.setSlot(0, a);
    recent.setSlot(1, dir.path() + "/gone.qvmdb");
    recent.setSlot(4, b);
    recent.setSlot(9, dir.path() + "/gone2.qvmdb");
    EXPECT_FALSE(recent.isLive(1));
    EXPECT_EQ(recent.livePaths(), (QStringList{a, b}));

    const QString c = file("c.qvmdb");
    EXPECT_TRUE(recent.updateRecentFiles(c));
    QStringList expected{c, a, b};
    while (expected.size() < RecentFiles::kSlots)
        expected << QString();
    EXPECT_EQ(slotList(), expected);
}

// Paths are compared as strings, so "/./a.qvmdb" is a new entry: it takes slot 0 and pushes a to
// slot 1.
TEST_F(RecentFilesTest, ComparesPathsExactly)
{
    // The same file under another spelling of its path is a new entry.
    const QString a = file("a.qvmdb");
    recent.setSlot(0, a);
    const QString other = dir.path() + "/./a.qvmdb";
    EXPECT_TRUE(recent.updateRecentFiles(other));
    EXPECT_EQ(recent.slot(0), other);
    EXPECT_EQ(recent.slot(1), a);
}

// Each name lacks the exact ".qvmdb" ending, so the call returns false and changes no slot. Even
// the missing gone.qvmdb, which an open would drop, stays in its slot.
TEST_F(RecentFilesTest, NonCardFilesLeaveTheSlotsAlone)
{
    const QString a = file("a.qvmdb");
    const QString gone = dir.path() + "/gone.qvmdb";
    recent.setSlot(0, a);
    recent.setSlot(1, gone);
    const QStringList before = slotList();
    for (const QString& name : QStringList{"notes.txt", "notes.QVMDB", "notes.qvmdb.backup"}) {
        EXPECT_FALSE(recent.updateRecentFiles(file(name))) << str(name);
        // Not even the missing file drops out: nothing happened.
        EXPECT_EQ(slotList(), before) << str(name);
    }
}

// clearSlot empties one slot. After clearAll, opening a file leaves that file as the only live
// one.
TEST_F(RecentFilesTest, ClearingSlots)
{
    fillAll();
    recent.clearSlot(2);
    EXPECT_TRUE(recent.slot(2).isEmpty());
    EXPECT_EQ(recent.livePaths().size(), RecentFiles::kSlots - 1);
    recent.clearAll();
    EXPECT_TRUE(recent.livePaths().isEmpty());
    // Opening a file after "delete all" leaves just that file.
    EXPECT_TRUE(recent.updateRecentFiles(numbered(5)));
    EXPECT_EQ(recent.livePaths(), QStringList{numbered(5)});
}

// Slot NN is saved as key "ac_FMRU_NN.caption", with NN two digits, in section "f_Main.Actions",
// next to a "checked" value of "0". A path holding spaces and "=" comes back intact. Empty slot 07
// is written as an empty value, since it exists and reads "" rather than the default "none".
// Nothing is written past slot 15.
TEST_F(RecentFilesTest, SaveAndLoadThroughTheSettingsFile)
{
    const QString withSpace = file("my cards = old.qvmdb");
    recent.setSlot(0, numbered(0));
    recent.setSlot(1, withSpace);
    recent.setSlot(15, dir.path() + "/gone.qvmdb");  // saved as it is, live or not
    IniFile ini(dir.path() + "/settings.ini");
    recent.save(ini);

    EXPECT_EQ(ini.readString("f_Main.Actions", "ac_FMRU_00.caption"), numbered(0));
    EXPECT_EQ(ini.readString("f_Main.Actions", "ac_FMRU_01.caption"), withSpace);
    EXPECT_EQ(ini.readString("f_Main.Actions", "ac_FMRU_15.caption"), dir.path() + "/gone.qvmdb");
    EXPECT_EQ(ini.readString("f_Main.Actions", "ac_FMRU_01.checked"), "0");
    EXPECT_TRUE(ini.valueExists("f_Main.Actions", "ac_FMRU_07.caption"));
    EXPECT_EQ(ini.readString("f_Main.Actions", "ac_FMRU_07.caption", "none"), "");
    EXPECT_FALSE(ini.valueExists("f_Main.Actions", "ac_FMRU_16.caption"));

    RecentFiles loaded;
    loaded.load(ini);
    for (int n = 0; n < RecentFiles::kSlots; ++n)
        EXPECT_EQ(loaded.slot(n), recent.slot(n)) << n;
}

// A hand-written file with only slots 00 and 02: the missing slot 01 loads empty and the extra
// "checked" line is ignored.
TEST_F(RecentFilesTest, LoadReadsTheStoredSlots)
{
    const QString path = dir.path() + "/hand.ini";
    test::writeAll(path,
                   ("[f_Main.Actions]\nac_FMRU_00.caption=" + numbered(4)
                    + "\nac_FMRU_00.checked=0\nac_FMRU_02.caption=" + numbered(6) + "\n")
                       .toUtf8());
    RecentFiles loaded;
    loaded.load(IniFile(path));
    EXPECT_EQ(loaded.slot(0), numbered(4));
    EXPECT_TRUE(loaded.slot(1).isEmpty());
    EXPECT_EQ(loaded.slot(2), numbered(6));
    EXPECT_EQ(loaded.livePaths(), (QStringList{numbered(4), numbered(6)}));
}

// ---- files restored from the program folder --------------------------------

class ProgramFolderTest : public ::testing::Test {
protected:
    // The program folder is reset after each test so the temporary one does not carry over into
    // later tests.
    void SetUp() override { setProgramFolderForTesting(programDir.path()); }
    void TearDown() override { setProgramFolderForTesting({}); }

    QTemporaryDir programDir;
    QTemporaryDir userDir;
};

// The copy lands in folders that do not exist yet, keeps the "\r\n" bytes and is not read-only,
// and the shipped file stays as it was. The read-only flag is cleared at the end so the temporary
// folder can be removed.
TEST_F(ProgramFolderTest, MissingFileIsCopiedFromTheProgramFolder)
{
    const QString shipped = programDir.path() + "/brevann.header.styles";
    test::writeAll(shipped, "shipped\r\ncontents");
    // The installed copy is often read-only; the user's copy must not be.
    setReadOnly(shipped);
    const QString wanted = userDir.path() + "/new/folder/brevann.header.styles";

    QString error = "untouched";
    EXPECT_TRUE(ensureFileFromProgramFolder(wanted, &error));
    EXPECT_EQ(test::readAll(wanted), "shipped\r\ncontents");
    EXPECT_FALSE(isReadOnlyFile(wanted));
    EXPECT_EQ(test::readAll(shipped), "shipped\r\ncontents");
    clearReadOnly(shipped);
}

// The error names the path in the program folder, not the one asked for. A null error pointer is
// accepted and still gives false.
TEST_F(ProgramFolderTest, MissingInBothPlacesReportsTheProgramFolderPath)
{
    const QString wanted = userDir.path() + "/sample.qvmdb";
    QString error;
    EXPECT_FALSE(ensureFileFromProgramFolder(wanted, &error));
    EXPECT_EQ(str(error), str("file \"" + programDir.path() + "/sample.qvmdb\" not found."));
    EXPECT_FALSE(QFileInfo::exists(wanted));
    // Callers that do not want the text may pass none.
    EXPECT_FALSE(ensureFileFromProgramFolder(wanted, nullptr));
}

// An existing file counts as success without touching its contents or setting an error.
TEST_F(ProgramFolderTest, ExistingFileIsLeftAlone)
{
    test::writeAll(programDir.path() + "/sample.qvmdb", "shipped");
    const QString wanted = userDir.path() + "/sample.qvmdb";
    test::writeAll(wanted, "the user's own");
    QString error;
    EXPECT_TRUE(ensureFileFromProgramFolder(wanted, &error));
    EXPECT_EQ(test::readAll(wanted), "the user's own");
    EXPECT_TRUE(error.isEmpty());
}

// The sample file's place is the default data folder plus "sample.qvmdb", and getSampleFile copies
// the file there and returns that path. The remove at the start makes sure the copy really
// happens. With the file in neither place, getSampleFile returns an empty path and the same error
// text as ensureFileFromProgramFolder.
TEST_F(ProgramFolderTest, SampleFileIsRestoredIntoTheDefaultDataFolder)
{
    test::writeAll(programDir.path() + "/sample.qvmdb", "sample bytes");
    const QString sample = getDefaultDataFolder() + "sample.qvmdb";
    QFile::remove(sample);
    EXPECT_EQ(sampleFilePath(), sample);
    EXPECT_EQ(getSampleFile(), sample);
    EXPECT_EQ(test::readAll(sample), "sample bytes");

    QFile::remove(sample);
    QFile::remove(programDir.path() + "/sample.qvmdb");
    QString error;
    EXPECT_TRUE(getSampleFile(&error).isEmpty());
    EXPECT_EQ(str(error), str("file \"" + programDir.path() + "/sample.qvmdb\" not found."));
}
