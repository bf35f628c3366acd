/*
 * Checks the settings layer against real files in temporary folders: the INI reader and writer,
 * the per-user settings file with its copy of the defaults, the show-once choices, and the options
 * dialog's stored values. IniFileTest gives each test a fresh folder and a file path inside it.
 * UserSettingsTest points the program folder at its own empty folder and removes the settings
 * folder before and after each test, so no test sees another test's user file. Many checks read
 * the bytes on disk after a write, so they fix exact formatting, line order and line endings as
 * well as the values that read back.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <iterator>

#include "services/FileHelpers.h"
#include "settings/AppFolders.h"
#include "settings/DefaultStyle.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/ShowOnceChoice.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// The defaults file shipped with the program, found relative to the test data folder given at
// build time. cleanPath folds the two ".." steps, so the path prints and compares in plain form.
const QString shippedDefaults =
    QDir::cleanPath(QStringLiteral(BREVANN_TESTDATA_DIR "/../../resources/brevann.default.ini"));

// Each test gets a new QTemporaryDir, which is removed with the fixture, so files written by one
// test never reach the next.
class IniFileTest : public ::testing::Test {
protected:
    // Resolves a name inside this test's temporary folder; with no argument it names "test.ini".
    QString path(const QString& name = "test.ini") const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
};

// Every test of the user settings file starts without one, with the program
// folder pointed at an empty temporary folder (no defaults file).
class UserSettingsTest : public ::testing::Test {
protected:
    // The program folder must be redirected before anything looks for the defaults file. Removing
    // the settings folder makes each test start with no user file.
    void SetUp() override
    {
        setProgramFolderForTesting(programDir.path());
        QDir(getSettingsFolder()).removeRecursively();
    }
    void TearDown() override
    {
        // Some tests leave the user file read-only, so owner read and write are restored before
        // the folder is removed. Resetting the program folder to empty undoes the redirection made
        // in SetUp.
        QFile::setPermissions(getUserIniFile(false), QFile::ReadOwner | QFile::WriteOwner);
        QDir(getSettingsFolder()).removeRecursively();
        setProgramFolderForTesting({});
    }
    void installDefaults(const QByteArray& contents)
    {
        // Writes the file under the name getDefaultIniFile looks for in the redirected program
        // folder.
        test::writeAll(programDir.path() + "/brevann.default.ini", contents);
    }

    // The folder programFolder returns during each test. A defaults file placed here is the one
    // copied on first use.
    QTemporaryDir programDir;
};

}  // namespace

// ---- INI file -------------------------------------------------------------

TEST_F(IniFileTest, ReadsValuesAsStored)
{
    // Each line tests one parsing rule. Comment lines and keys before any section are ignored.
    // Names match without regard to case or the spaces around them. One matching pair of quotes is
    // stripped, while an unmatched quote stays. Only the first "=" splits a line. A line with no
    // "=" is skipped, and the first of two equal keys wins.
    test::writeAll(path(),
                   "; a comment=not a key\n"
                   "top=outside any section\n"
                   "[Main]\n"
                   "  Name  =  \"quoted value\"  \n"
                   "Single='x y'\n"
                   "Mixed=\"abc'\n"
                   "Lone=\"\n"
                   "Eq=a=b=c\n"
                   "Empty=\n"
                   "Padded =   padded   \n"
                   "no equals sign\n"
                   "dup=first\n"
                   "dup=second\n"
                   "[ Other ]\n"
                   "Name=other\n");
    const IniFile ini(path());
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // The expected value "<def>" means the lookup must fall back to the default. "top" sits before
    // any section, and the comment line is not a key, so neither is found under Main.
    const Case cases[] = {
        {"main", "NAME", "quoted value"}, {"Main", "single", "x y"},    {"Main", "Mixed", "\"abc'"},
        {"Main", "Lone", "\""},           {"Main", "Eq", "a=b=c"},      {"Main", "Empty", ""},
        {"Main", "padded", "padded"},     {"Main", "dup", "first"},     {"other", "name", "other"},
        {"Main", "missing", "<def>"},     {"Nowhere", "Name", "<def>"}, {"Main", "top", "<def>"},
        {"Main", "; a comment", "<def>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "<def>"), c.expected) << c.section << "/" << c.key;

    EXPECT_TRUE(ini.valueExists("MAIN", "empty"));
    EXPECT_FALSE(ini.valueExists("Main", "missing"));
    // A section keeps the key spelling and order of the file, with values unquoted and trimmed as
    // readString returns them. Only the first "dup" appears, and the line without "=" adds
    // nothing.
    EXPECT_EQ(ini.readSection("main"),
              IniFile::Pairs({{"Name", "quoted value"},
                              {"Single", "x y"},
                              {"Mixed", "\"abc'"},
                              {"Lone", "\""},
                              {"Eq", "a=b=c"},
                              {"Empty", ""},
                              {"Padded", "padded"},
                              {"dup", "first"}}));
    EXPECT_TRUE(ini.readSection("missing").isEmpty());
}

// Decimal text must fit a 32-bit int. Hexadecimal accepts any 32 bits and wraps, so 0xFFFFFFFF
// reads as -1 and 0x80000000 as INT_MIN. Text that overflows, has trailing characters, a space, a
// fraction or no digits gives the default -7. Quotes are stripped first, so '9' reads as 9.
TEST_F(IniFileTest, IntegersAreDecimalOrHexadecimal)
{
    struct Case {
        const char* text;
        int expected;  // -7 is the default
    };
    const Case cases[] = {
        {"42", 42},
        {"-16777216", -16777216},
        {"+5", 5},
        {"0x1F", 31},
        {"0X1fffffff", 536870911},
        {"0xFF000000", -16777216},
        {"0xFFFFFFFF", -1},
        {"0x80000000", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -7},
        {"0x100000000", -7},
        {"0x", -7},
        {"12abc", -7},
        {"1 2", -7},
        {"1.5", -7},
        {"", -7},
        {"true", -7},
        {"'9'", 9},
    };
    // All cases go into one section under keys k0, k1 and so on, in case order, so the second loop
    // finds each case by its index.
    QByteArray file = "[Ints]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "k" + QByteArray::number(qulonglong(i)) + "=" + cases[i].text + "\n";
    test::writeAll(path(), file);
    const IniFile ini(path());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.readInteger("ints", "k" + QString::number(i), -7), cases[i].expected) << cases[i].text;
    EXPECT_EQ(ini.readInteger("ints", "missing", -7), -7);
}

TEST_F(IniFileTest, BooleansAreIntegers)
{
    // readBool follows the integer rule. Zero is false, and any other number, negative included,
    // is true. Text that is not a number returns the default, as the two reads of "word" with
    // opposite defaults show.
    test::writeAll(path(), "[B]\nzero=0\none=1\ntwo=2\nneg=-1\nword=true\n");
    const IniFile ini(path());
    EXPECT_FALSE(ini.readBool("b", "zero", true));
    EXPECT_TRUE(ini.readBool("b", "one", false));
    EXPECT_TRUE(ini.readBool("b", "two", false));
    EXPECT_TRUE(ini.readBool("b", "neg", false));
    EXPECT_TRUE(ini.readBool("b", "word", true));
    EXPECT_FALSE(ini.readBool("b", "word", false));
    EXPECT_TRUE(ini.readBool("b", "missing", true));
}

TEST_F(IniFileTest, WritesKeepOtherLinesAndTheirOrder)
{
    // A write must change only the lines it needs to. An existing key is replaced in place, with
    // the spaces around "=" dropped. A new key goes after the last key of its section, before any
    // blank line. A new section is appended at the end after a blank line. Comments, indentation
    // and section order stay as they were.
    test::writeAll(path(),
                   "; settings\n"
                   "[First]\n"
                   "Alpha=1\n"
                   "  ; keep me\n"
                   "Beta = old\n"
                   "\n"
                   "[Second]\n"
                   "Gamma=3\n");
    IniFile ini(path());
    // Section and key are matched without regard to case, but the rewritten line keeps the stored
    // spelling "Beta".
    ini.writeString("FIRST", "beta", "new value");
    ini.writeString("First", "Delta", "appended");
    ini.writeInteger("Third", "Color", -16777216);
    // Booleans are stored as 1 and 0, appended to Second after Gamma.
    ini.writeBool("Second", "Flag", true);
    ini.writeBool("Second", "Off", false);

    EXPECT_EQ(test::readAll(path()),
              "; settings\n"
              "[First]\n"
              "Alpha=1\n"
              "  ; keep me\n"
              "Beta=new value\n"
              "Delta=appended\n"
              "\n"
              "[Second]\n"
              "Gamma=3\n"
              "Flag=1\n"
              "Off=0\n"
              "\n"
              "[Third]\n"
              "Color=-16777216\n");
    // The value reads back through different letter case, and the negative number survives the
    // round trip as decimal text.
    EXPECT_EQ(ini.readInteger("third", "color", 0), -16777216);
}

// Values are written as given, as UTF-8, with no quoting or escaping; quotes and "=" inside the
// value stay. The CR LF pair inside a value becomes one space, so the value stays on one line. A
// file that did not exist is created by the first write.
TEST_F(IniFileTest, ValuesAreWrittenAsTheyAre)
{
    IniFile ini(path("new.ini"));
    EXPECT_FALSE(ini.exists());
    ini.writeString("S", "path", "/home/u/My Cards/a=b.qvmdb");
    ini.writeString("S", "quoted", "'single'");
    ini.writeString("S", "lines", "one\r\ntwo");
    ini.writeString("S", "unicode", QStringLiteral("Bj\u00f8rn \u2013 \u0416"));
    EXPECT_EQ(test::readAll(path("new.ini")),
              QStringLiteral("[S]\npath=/home/u/My Cards/a=b.qvmdb\nquoted='single'\n"
                             "lines=one two\nunicode=Bj\u00f8rn \u2013 \u0416\n")
                  .toUtf8());
    EXPECT_EQ(ini.readString("S", "path"), "/home/u/My Cards/a=b.qvmdb");
    EXPECT_EQ(ini.readString("S", "unicode"), QStringLiteral("Bj\u00f8rn \u2013 \u0416"));
}

// A file that uses CR LF keeps that line ending on the lines the writer adds.
TEST_F(IniFileTest, WindowsLineBreaksStay)
{
    test::writeAll(path(), "[A]\r\nx=1\r\n");
    IniFile ini(path());
    ini.writeString("A", "y", "2");
    EXPECT_EQ(test::readAll(path()), "[A]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(ini.readString("A", "x"), "1");
}

// No IniFile keeps a cached copy of the content. Each read opens the file again, so outside edits
// and writes through a second object on the same path are seen at once, and writes from both
// objects add up.
TEST_F(IniFileTest, EveryReadSeesTheCurrentFile)
{
    test::writeAll(path(), "[A]\nx=1\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("A", "x"), "1");

    test::writeAll(path(), "[A]\nx=edited outside\n");
    EXPECT_EQ(ini.readString("A", "x"), "edited outside");

    IniFile other(path());
    other.writeString("A", "y", "from another object");
    EXPECT_EQ(ini.readString("A", "y"), "from another object");
    ini.writeString("A", "z", "3");
    EXPECT_EQ(other.readSection("A"),
              IniFile::Pairs({{"x", "edited outside"}, {"y", "from another object"}, {"z", "3"}}));
}

// writeSection merges. It updates the keys it is given, matching without regard to case and
// keeping the stored "German", and appends new ones. Keys it is not given, and other sections,
// stay.
TEST_F(IniFileTest, WriteSectionKeepsTheOtherKeys)
{
    test::writeAll(path(), "[Dictionaries]\nEnglish=x\nGerman=x\n[Other]\na=1\n");
    IniFile ini(path());
    ini.writeSection("dictionaries", {{"german", "y"}, {"French", "x"}});
    EXPECT_EQ(test::readAll(path()), "[Dictionaries]\nEnglish=x\nGerman=y\nFrench=x\n[Other]\na=1\n");
}

// A refused write throws SettingsError and leaves the file as it was, and reads still work. The
// read-only message is exact, with CR LF between its two sentences. For the missing folder only
// the path in the message is checked, and the write must not create the folder.
TEST_F(IniFileTest, UnwritableFilesThrowAndStayUnchanged)
{
    test::writeAll(path(), "[A]\nx=1\n");
    setReadOnly(path());
    IniFile ini(path());
    try {
        ini.writeString("A", "x", "2");
        FAIL() << "a read-only file was written";
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.text(), path() + " is read-only.\r\nChange file properties.");
    }
    EXPECT_EQ(test::readAll(path()), "[A]\nx=1\n");
    EXPECT_EQ(ini.readString("A", "x"), "1");  // reads still work

    IniFile nowhere(path("missing/folder.ini"));
    try {
        nowhere.writeBool("A", "b", true);
        FAIL() << "a file in a missing folder was written";
    } catch (const SettingsError& e) {
        EXPECT_TRUE(e.text().contains(path("missing/folder.ini"))) << e.text().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
    EXPECT_EQ(nowhere.readString("A", "b", "def"), "def");
}

// ---- user settings file ---------------------------------------------------

TEST_F(UserSettingsTest, UserFileLivesInTheConfigFolder)
{
    // The user file sits in the .config folder under the home folder. The folder getters return
    // paths that end in a separator, and programFolder reflects the redirection made in SetUp.
    const QString expected = test::homeDir() + "/.config/brevann/brevann.ini";
    EXPECT_EQ(getUserIniFile(false), expected);
    EXPECT_EQ(getSettingsFolder(), test::homeDir() + "/.config/brevann/");
    EXPECT_EQ(getDefaultDataFolder(), getDocumentsFolder() + "Brevann Files/");
    EXPECT_TRUE(getDocumentsFolder().endsWith("/"));
    EXPECT_EQ(programFolder(), programDir.path() + "/");
    EXPECT_FALSE(isOnRemovableDrive(programFolder()));
}

// The first getUserIniFile(true) copies the defaults byte for byte into the settings folder.
// getUserIniFile(false) only returns the path and creates nothing.
TEST_F(UserSettingsTest, FirstUseCopiesTheDefaults)
{
    const QByteArray defaults = "[f_Main.Extra]\ndbrv.color=255\n";
    installDefaults(defaults);
    setReadOnly(programDir.path() + "/brevann.default.ini");
    EXPECT_EQ(getDefaultIniFile(), programDir.path() + "/brevann.default.ini");

    const QString user = getUserIniFile(false);
    EXPECT_FALSE(QFileInfo::exists(user));
    EXPECT_EQ(getUserIniFile(true), user);
    EXPECT_EQ(test::readAll(user), defaults);
    EXPECT_FALSE(isUserIniReadOnly());  // a protected defaults file gives a writable copy

    // Later writes go to the copy and are appended under its existing section, as the final byte
    // check shows.
    writeExtra("dbrv.BiDiMode", "1");
    EXPECT_EQ(readExtra("dbrv.color"), "255");
    EXPECT_EQ(readExtra("dbrv.BiDiMode"), "1");

    // An existing user file is never replaced by the defaults.
    getUserIniFile(true);
    EXPECT_EQ(test::readAll(user), "[f_Main.Extra]\ndbrv.color=255\ndbrv.BiDiMode=1\n");
}

// With no defaults file, getUserIniFile(true) creates the settings folder but not the file. Reads
// give their defaults until the first write creates the file.
TEST_F(UserSettingsTest, WithoutDefaultsTheFirstWriteCreatesTheFile)
{
    EXPECT_EQ(getDefaultIniFile(), "");
    const QString user = getUserIniFile(true);
    EXPECT_TRUE(QDir(getSettingsFolder()).exists());
    EXPECT_FALSE(QFileInfo::exists(user));
    EXPECT_EQ(readUserIniString("S", "k", "def"), "def");

    writeUserIniString("S", "k", "v");
    EXPECT_EQ(test::readAll(user), "[S]\nk=v\n");
}

// Both spellings of the password key are dropped, because the match ignores case. The other pairs
// are stored in their order and read back unchanged.
TEST_F(UserSettingsTest, PasswordIsNeverWritten)
{
    writeConnectionParams({{"DriverID", "SQLite"},
                           {"Password", "secret1"},
                           {"Database", "/home/u/cards.qvmdb"},
                           {"PASSWORD", "secret2"}});
    const QByteArray file = test::readAll(getUserIniFile(false));
    EXPECT_FALSE(file.contains("secret")) << file.constData();
    EXPECT_FALSE(file.toLower().contains("password")) << file.constData();
    EXPECT_EQ(readConnectionParams(), IniFile::Pairs({{"DriverID", "SQLite"}, {"Database", "/home/u/cards.qvmdb"}}));
}

// isUserIniReadOnly is false while there is no file and becomes true once the file's permissions
// forbid writing. A refused section write throws, and the section keeps its earlier content.
TEST_F(UserSettingsTest, ReadOnlyUserFileIsReportedAndRefusesWrites)
{
    EXPECT_FALSE(isUserIniReadOnly());  // no file yet
    writeIniSection("Dictionaries", {{"English", "x"}});
    EXPECT_FALSE(isUserIniReadOnly());
    setReadOnly(getUserIniFile(false));
    EXPECT_TRUE(isUserIniReadOnly());
    EXPECT_THROW(writeIniSection("Dictionaries", {{"German", "x"}}), SettingsError);
    EXPECT_EQ(readIniSection("dictionaries"), IniFile::Pairs({{"English", "x"}}));
}

// Each notice stores its choice in its own section, named by the notice plus ".CheckBoxes", under
// the key "chb_show_once.checked" with value 1. Storing false removes the suppression again.
TEST_F(UserSettingsTest, ShowOnceChoicesAreSeparatePerNotice)
{
    const QString newCard = "show_once_synch_Android_newCard";
    const QString newFile = "show_once_synch_Android_newFile";
    EXPECT_FALSE(isShowOnceSuppressed(newCard));

    storeShowOnceChoice(newCard, true);
    EXPECT_TRUE(isShowOnceSuppressed(newCard));
    EXPECT_FALSE(isShowOnceSuppressed(newFile));
    EXPECT_EQ(IniFile(getUserIniFile(false)).readString(newCard + ".CheckBoxes", "chb_show_once.checked"), "1");

    storeShowOnceChoice(newCard, false);
    EXPECT_FALSE(isShowOnceSuppressed(newCard));
}

// The shipped defaults must describe exactly the built-in state. Options read from them must equal
// default-constructed Options, and the style read from them must equal a fresh DefaultStyle. The
// copy goes where getDefaultIniFile looks.
TEST_F(UserSettingsTest, ShippedDefaultsMatchTheBuiltInOptions)
{
    ASSERT_TRUE(QFileInfo::exists(shippedDefaults)) << shippedDefaults.toStdString();
    ASSERT_TRUE(copyFileReplacing(shippedDefaults, programDir.path() + "/brevann.default.ini", false, nullptr));

    // refreshFolders fills in the folder fields the same way loading does, so the comparison does
    // not fail on folder paths alone.
    Options builtIn;
    builtIn.refreshFolders();
    EXPECT_EQ(Options::fromUserSettings(), builtIn);

    EXPECT_EQ(readConnectionParams(),
              IniFile::Pairs({{"OpenMode", "CreateUTF16"},
                              {"StringFormat", "Unicode"},
                              {"LockingMode", "Normal"},
                              {"DriverID", "SQLite"}}));
    EXPECT_EQ(readExtra("dbrv.color"), "536870911");
    EXPECT_EQ(readExtra("dbrv.BiDiMode"), "0");

    DefaultStyle style;
    // A different font name is set first, so the test proves that load overwrites the field and
    // does not just match a fresh object by chance.
    style.font.name = "changed";
    style.load(userIni());
    EXPECT_EQ(style, DefaultStyle());
    EXPECT_EQ(style.font.name, "Arial");
    EXPECT_EQ(style.font.size, 10);
    EXPECT_EQ(style.textStyleName, "Normal text");
}

// ---- options --------------------------------------------------------------

TEST_F(IniFileTest, OptionsRoundTrip)
{
    // Fields move away from their defaults, so a field that save or load skips makes the final
    // comparison fail.
    Options changed;
    changed.cb_SortCards = 2;
    changed.chb_sortDescending = true;
    changed.chb_fileMode = true;
    changed.chb_filterFromStart = true;
    changed.cb_bidi = 3;
    changed.se_MRUcount = 4;
    changed.cb_openAtStartup = Options::OpenLastUsedFile;
    changed.chb_goToLastUsedCard = true;
    changed.chb_CheckUpdates = false;
    changed.chb_cleanClipboard = false;
    changed.chb_default_dbdir = false;
    changed.chb_default_backupdir = false;
    changed.chb_default_exportDir = false;
    changed.chb_default_androidDir = false;
    changed.e_dbdir = "/data/cards/";
    changed.e_backupDir = "/data/backups/";
    changed.e_exportDir = "/data/export/";
    changed.e_androiddir = "/data/android/";
    changed.notebook = 4;
    changed.lb_view = 5;
    changed.chb_list_grid = false;
    changed.chb_list_columns = true;
    changed.rg_list_align = 1;
    // The four samples get different fonts, sizes, style flags and numbers, so a value read into
    // the wrong sample shows up in the comparison.
    changed.lv_sample = {{"DejaVu Sans", 0, 255, 12, StoredFont::Bold | StoredFont::Italic}, 65280, 1};
    changed.e_filter_sample = {{"Liberation Mono", 204, 0, 9, StoredFont::Underline}, 16777215, 2};
    changed.lbl_header_sample = {{"Arial", 1, 128, 16, StoredFont::StrikeOut}, -16777201, 0};
    changed.ts_groups_sample = {{"Noto Sans", 1, 32768, 11, 0}, 12345, 0};
    changed.chb_header_unlockButton = false;
    changed.chb_groups_sort = true;
    changed.cb_groups_position = 3;
    changed.chb_groups_rectangleTabs = true;
    changed.cb_RulerUnits = 5;
    changed.chb_defaultCard_transparent = false;
    changed.chb_maxPicWidth = false;
    changed.se_maxPicWidth = 1200;
    changed.chb_compressPic = false;
    changed.se_compressPic = 85;
    changed.e_customdt = "dddd, d MMMM yyyy hh:mm";
    changed.chb_UseCSS = false;
    changed.chb_MarkersAsText = true;
    changed.chb_RemovePictures = true;
    changed.se_MaxStringSize = 990;
    changed.chb_KeepHTML = true;
    changed.se_largefilesize = 75;

    IniFile ini(path());
    changed.save(ini);
    Options loaded;
    loaded.load(ini);
    EXPECT_EQ(loaded, changed);
    // sortField maps index 2 of cb_SortCards to "Modified".
    EXPECT_EQ(loaded.sortField(), "Modified");

    // The keys are the ones the dialog's controls use.
    EXPECT_EQ(ini.readString("dlg_Options.CheckBoxes", "chb_fileMode.checked"), "1");
    EXPECT_EQ(ini.readString("dlg_Options.ComboBoxes", "cb_SortCards.index"), "2");
    EXPECT_EQ(ini.readString("dlg_Options.SpinEdits", "se_MaxStringSize"), "990");
    EXPECT_EQ(ini.readString("dlg_Options.EditBoxes", "e_dbdir.text"), "/data/cards/");
    EXPECT_EQ(ini.readString("dlg_Options.RadioGroups", "rg_list_align.index"), "1");
    EXPECT_EQ(ini.readString("dlg_Options.ListBoxes", "lb_view.index"), "5");
    EXPECT_EQ(ini.readString("dlg_Options.PageControls", "notebook"), "4");
    EXPECT_EQ(ini.readString("dlg_Options.TabSets", "ts_groups_sample.selectedcolor"), "12345");
}

// Loading checks each stored value against its control. Spin edits are clamped to their range: 99
// becomes 16 and 3 becomes 10. Combo indexes outside the items become -1, while radio group
// indexes are clamped: 7 becomes 1. A value that is not an integer, or is missing, leaves the
// field as it was. A font size of 0 gives 10.
TEST_F(IniFileTest, OptionsLoadClampsAndKeepsMissingValues)
{
    test::writeAll(path(),
                   "[dlg_Options.SpinEdits]\n"
                   "se_MRUcount=99\n"
                   "se_maxPicWidth=3\n"
                   "se_MaxStringSize=oops\n"
                   "[dlg_Options.ComboBoxes]\n"
                   "cb_SortCards.index=4\n"
                   "cb_bidi.index=-3\n"
                   "cb_RulerUnits.index=5\n"
                   "[dlg_Options.RadioGroups]\n"
                   "rg_list_align.index=7\n"
                   "[dlg_Options.CheckBoxes]\n"
                   "chb_fileMode.checked=yes\n"
                   "chb_UseCSS.checked=0\n"
                   "[dlg_Options.ListViews]\n"
                   "lv_sample.biDiMode=9\n"
                   "lv_sample.Font.Size=0\n");
    Options o;
    o.cb_SortCards = 1;
    o.chb_fileMode = true;
    o.se_compressPic = 77;
    o.lv_sample.biDiMode = 2;
    o.load(IniFile(path()));

    EXPECT_EQ(o.se_MRUcount, 16);
    EXPECT_EQ(o.se_maxPicWidth, 10);
    EXPECT_EQ(o.se_MaxStringSize, 500);  // unreadable: kept
    EXPECT_EQ(o.se_compressPic, 77);     // missing: kept
    EXPECT_EQ(o.cb_SortCards, -1);       // outside the items: nothing selected
    EXPECT_EQ(o.sortField(), "");
    EXPECT_EQ(o.cb_bidi, -1);
    EXPECT_EQ(o.cb_RulerUnits, 5);
    EXPECT_EQ(o.rg_list_align, 1);  // radio groups clamp
    EXPECT_TRUE(o.chb_fileMode);    // unreadable: kept
    EXPECT_FALSE(o.chb_UseCSS);
    EXPECT_EQ(o.lv_sample.biDiMode, 0);  // unknown directions read as left to right
    EXPECT_EQ(o.lv_sample.font.size, 10);
}

// An index of -1 means nothing is selected. Save then leaves the stored index alone instead of
// writing -1, while other fields are still written, as cb_RulerUnits shows with its default of 1.
TEST_F(IniFileTest, OptionsSaveLeavesAnUnselectedIndexAlone)
{
    test::writeAll(path(), "[dlg_Options.ComboBoxes]\ncb_SortCards.index=2\n");
    IniFile ini(path());
    Options o;
    ASSERT_EQ(o.cb_SortCards, -1);
    o.save(ini);
    EXPECT_EQ(ini.readString("dlg_Options.ComboBoxes", "cb_SortCards.index"), "2");
    EXPECT_EQ(ini.readString("dlg_Options.ComboBoxes", "cb_RulerUnits.index"), "1");
}

// refreshFolders derives folders from the data folder. A checked default box, or an empty field,
// gets the default data folder. The backup folder follows the data folder unless its box is off
// and a folder is given. In every case here the stale export folder is replaced by one inside the
// data folder. The derived paths always gain a separator, even when e_dbdir lacks one.
TEST(OptionsFolders, RefreshFillsAndMovesTheDefaults)
{
    const QString data = getDefaultDataFolder();
    ASSERT_TRUE(data.endsWith("/Brevann Files/")) << data.toStdString();

    struct Case {
        const char* name;
        bool dataDefault;
        const char* dataText;
        bool backupDefault;
        const char* backupText;
        QString expectedData;
        QString expectedBackup;
        QString expectedExport;
    };
    const Case cases[] = {
        {"all default", true, "", true, "", data, data + "Brevann Backups/", data + "Brevann Export/"},
        {"default box overwrites a custom folder", true, "/custom/", true, "/other/", data, data + "Brevann Backups/",
         data + "Brevann Export/"},
        {"box off and empty field gets the default", false, "", false, "", data, data + "Brevann Backups/",
         data + "Brevann Export/"},
        {"new data folder moves the defaults", false, "/data/cards/", true, "/old/backups/", "/data/cards/",
         "/data/cards/Brevann Backups/", "/data/cards/Brevann Export/"},
        {"data folder without separator", false, "/data/cards", true, "", "/data/cards", "/data/cards/Brevann Backups/",
         "/data/cards/Brevann Export/"},
        {"custom backup folder stays", false, "/data/cards/", false, "/elsewhere/", "/data/cards/", "/elsewhere/",
         "/data/cards/Brevann Export/"},
    };
    for (const Case& c : cases) {
        Options o;
        o.chb_default_dbdir = c.dataDefault;
        o.e_dbdir = c.dataText;
        o.chb_default_backupdir = c.backupDefault;
        o.e_backupDir = c.backupText;
        o.e_exportDir = "/stale/export/";
        o.refreshFolders();
        EXPECT_EQ(o.e_dbdir, c.expectedData) << c.name;
        EXPECT_EQ(o.e_backupDir, c.expectedBackup) << c.name;
        EXPECT_EQ(o.e_exportDir, c.expectedExport) << c.name;
        EXPECT_EQ(o.androidFolder(), withSeparator(c.expectedData) + "Brevann Android/") << c.name;
        EXPECT_EQ(o.dataFolder(), withSeparator(c.expectedData)) << c.name;
    }
}

// Load runs the same refresh. With the default box off, the stored data folder wins, and the
// stored backup folder gives way to one inside the data folder.
TEST_F(IniFileTest, OptionsLoadRefreshesTheFolders)
{
    test::writeAll(path(),
                   "[dlg_Options.CheckBoxes]\n"
                   "chb_default_dbdir.checked=0\n"
                   "[dlg_Options.EditBoxes]\n"
                   "e_dbdir.text=/media/stick/cards/\n"
                   "e_backupDir.text=/somewhere/old/\n");
    Options o;
    o.load(IniFile(path()));
    EXPECT_EQ(o.dataFolder(), "/media/stick/cards/");
    EXPECT_EQ(o.backupFolder(), "/media/stick/cards/Brevann Backups/");
    EXPECT_EQ(o.getDefaultExportDir(), "/media/stick/cards/Brevann Export/");
}
