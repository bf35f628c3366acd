/*
 * Tests the time-stamp, text and file helpers. Time stamps use a fixed "yyyy.MM.dd HH:mm:ss:zzz"
 * shape whatever the default locale, and LocaleGuard restores that locale after tests that change
 * it. The text tests pin down case rules, one-based positions, decimal separators and the padded
 * CRC hash through case tables. FileHelpersTest gives each file test a fresh temporary directory
 * and lists it afterwards, so files left behind by a failed copy are caught.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "services/TimeStamps.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// Restores the default locale when a test that changes it ends.
class LocaleGuard {
public:
    // Captures the default locale in force when the guard is built. The destructor sets it back
    // even when an ASSERT ends the test early.
    LocaleGuard() : saved_(QLocale()) { }
    ~LocaleGuard() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

}  // namespace

// ---- time stamps ----------------------------------------------------------

TEST(TimeStamps, FormatAndParseRoundTripToTheMillisecond)
{
    const QDateTime fixed(QDate(2023, 5, 1), QTime(14, 3, 9, 250));
    // The expected text shows the stored shape: dots in the date, colons in the time, and three
    // millisecond digits after a further colon.
    EXPECT_EQ(formatTimestamp(fixed), "2023.05.01 14:03:09:250");
    EXPECT_EQ(parseTimestamp(formatTimestamp(fixed), {}), fixed);

    const QDateTime now = QDateTime::currentDateTime();
    // The second argument is the fallback. An empty QDateTime here means a failed parse cannot
    // compare equal to now.
    EXPECT_EQ(parseTimestamp(formatTimestamp(now), {}), now);
    EXPECT_EQ(parseTimestamp(formatTimestamp(now), {}).time().msec(), now.time().msec());
}

TEST(TimeStamps, SeparatorsDoNotFollowTheLocale)
{
    LocaleGuard guard;
    // German formats use other separators, and the helpers must ignore the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime dt(QDate(2024, 12, 31), QTime(23, 59, 58, 7));
    EXPECT_EQ(formatTimestamp(dt), "2024.12.31 23:59:58:007");
    // displayTimestamp cuts the stored text down to minutes.
    EXPECT_EQ(displayTimestamp("2024.12.31 23:59:58:007"), "2024.12.31 23:59");
}

TEST(TimeStamps, ParseAcceptsOnlyTheStoredShapes)
{
    const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
    struct Case {
        const char* text;
        QDateTime expected;  // invalid: the fallback is expected
    };
    // Minutes are required with a time, but seconds and milliseconds are optional, and fields need
    // no leading zeros, so "4:03:09:5" is 04:03:09.005. A date alone means midnight. Impossible
    // dates or hours, other separators, a trailing colon or extra text give the fallback.
    const Case cases[] = {
        {"2023.05.01 14:03", QDateTime(QDate(2023, 5, 1), QTime(14, 3))},
        {"2023.05.01 14:03:09", QDateTime(QDate(2023, 5, 1), QTime(14, 3, 9))},
        {"2023.05.01 14:03:09:250", QDateTime(QDate(2023, 5, 1), QTime(14, 3, 9, 250))},
        {"2023.5.1 4:03:09:5", QDateTime(QDate(2023, 5, 1), QTime(4, 3, 9, 5))},
        {"2023.05.01", QDateTime(QDate(2023, 5, 1), QTime(0, 0))},
        {"", {}},
        {"   ", {}},
        {"2023-05-01 14:03", {}},
        {"01.05.2023 14:03", {}},
        {"2023.02.30 10:00", {}},
        {"2023.05.01 24:00", {}},
        {"2023.05.01 14.03", {}},
        {"2023.05.01 14:03:09:250 x", {}},
        {"2023.05.01 14:03:", {}},
        {"2023.05.01T14:03", {}},
        {"not a date", {}},
    };
    for (const Case& c : cases) {
        const QDateTime got = parseTimestamp(QString::fromLatin1(c.text), fallback);
        EXPECT_EQ(got, c.expected.isValid() ? c.expected : fallback) << c.text;
    }
}

TEST(TimeStamps, DisplayShowsMinutesAndNowForUnreadableText)
{
    // Empty text stays empty instead of showing the current time.
    EXPECT_EQ(displayTimestamp(""), "");
    EXPECT_EQ(displayTimestamp("2023.05.01 14:03:09:250"), "2023.05.01 14:03");

    const QString today = QDate::currentDate().toString("yyyy.MM.dd");
    const QString shown = displayTimestamp("garbage");
    // Around midnight the date may move on between the two calls.
    EXPECT_TRUE(shown.startsWith(today) || shown.startsWith(QDate::currentDate().toString("yyyy.MM.dd")))
        << shown.toStdString();
    // Unreadable text shows the current time as "yyyy.MM.dd HH:mm", which is 10 + 1 + 5 = 16
    // characters.
    EXPECT_EQ(shown.size(), 16);
}

// The stamp of "now" keeps the zone's offset for a while: it must still be
// the local wall clock, also for a zone far from UTC.
TEST(TimeStamps, NowIsTheLocalWallClock)
{
    for (int i = 0; i < 3; ++i) {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime stamped = parseTimestamp(nowTimestamp(), QDateTime());
        const QDateTime after = QDateTime::currentDateTime();
        ASSERT_TRUE(stamped.isValid());
        // The stamp must fall between two clock readings taken around it, with one millisecond of
        // slack on either side.
        EXPECT_GE(stamped, before.addMSecs(-1));
        EXPECT_LE(stamped, after.addMSecs(1));
    }
}

// ---- text helpers ---------------------------------------------------------

TEST(TextHelpers, QuotingDoublesEveryOccurrence)
{
    // Both helpers double every occurrence, so "&&" becomes four ampersands.
    EXPECT_EQ(quoteSql("it's Bob's"), "it''s Bob''s");
    EXPECT_EQ(escapeAmpersands("A&B&&C"), "A&&B&&&&C");
}

TEST(TextHelpers, TextBeforeAndAfterIgnoreCase)
{
    struct Case {
        const char* text;
        const char* marker;
        const char* before;
        const char* after;
    };
    // The marker matches case-insensitively at its first occurrence, so "lng:" finds "LNG:". A
    // missing or empty marker gives empty text on both sides. A marker at the very end gives empty
    // after-text.
    const Case cases[] = {
        {"lat: 1 LNG: 2 lng: 3", "lng:", "lat: 1 ", " 2 lng: 3"},
        {"key=value", "=", "key", "value"},
        {"no marker here", "#", "", ""},
        {"text", "", "", ""},
        {"ends with marker", "MARKER", "ends with ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textBefore(c.text, c.marker), c.before) << c.text << " / " << c.marker;
        EXPECT_EQ(textAfter(c.text, c.marker), c.after) << c.text << " / " << c.marker;
    }
}

TEST(TextHelpers, PositionsAreOneBased)
{
    struct Case {
        const char* needle;
        const char* text;
        int start;
        int expected;
    };
    // Results are one-based, with 0 for not found. A start of 0 or 1 searches from the first
    // character. Start 3 finds the second "b" at 5, while start 6 is past it. Matching is
    // case-sensitive, and an empty needle is never found.
    const Case cases[] = {
        {"b", "abcabc", 0, 2},  {"b", "abcabc", 1, 2}, {"b", "abcabc", 3, 5}, {"b", "abcabc", 6, 0},
        {"b", "abcabc", 99, 0}, {"B", "abcabc", 0, 0}, {"", "abc", 0, 0},     {"abc", "ab", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(posFrom(c.needle, c.text, c.start), c.expected) << c.needle << " in " << c.text;
}

TEST(TextHelpers, WholeWordNeedsBlanksOrTextEnds)
{
    struct Case {
        const char* word;
        const char* text;
        int expected;
    };
    // A match counts only when a space or an end of text lies on both sides, and periods and tabs
    // do not count. In "abab ab" the glued matches are skipped and 6 is returned. In "xa b a b"
    // the first "a b" follows x, so the second one at 6 is returned.
    const Case cases[] = {
        {"cat", "concat cat", 8},  // the free-standing one, not the one inside "concat"
        {"cat", "cat", 1},        {"cat", "cats cat", 6},
        {"cat", "cats", 0},       {"cat", "a cat.", 0},  // only the blank delimits
        {"cat", "a\tcat", 0},     {"ab", "abab ab", 6},
        {"a b", "xa b a b", 6},   {"", "cat", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(posWholeWord(c.word, c.text), c.expected) << c.word << " in " << c.text;
}

TEST(TextHelpers, ReplacePlaceholderReplacesAllOccurrences)
{
    // Every "^[1]^" token is replaced in a single pass.
    EXPECT_EQ(replacePlaceholder("^[1]^ and ^[1]^^[1]^", "x"), "x and xx");
    // The value is inserted as is, never expanded again.
    EXPECT_EQ(replacePlaceholder("<^[1]^>", "^[1]^"), "<^[1]^>");
    EXPECT_EQ(replacePlaceholder("none", "x"), "none");
}

TEST(TextHelpers, RemoveEmptyLinesKeepsBlankAndOrder)
{
    QStringList lines{"", "a", "", " ", "b", "", ""};
    // Only zero-length strings are removed. " " stays, and the survivors keep their order.
    removeEmptyLines(lines);
    EXPECT_EQ(lines, QStringList({"a", " ", "b"}));
}

TEST(TextHelpers, StringsByteSizeCountsLineBreaks)
{
    EXPECT_EQ(stringsByteSize({}), 0);
    // Each string counts its length plus two for its line break, so 2+2, 0+2 and 3+2 make 11.
    EXPECT_EQ(stringsByteSize({"ab", "", "cde"}), 2 + 2 + 0 + 2 + 3 + 2);
}

TEST(TextHelpers, FormatThousandsFollowsTheLocale)
{
    LocaleGuard guard;
    // The C locale groups digits with commas and German with dots. The guard restores the earlier
    // default after both changes.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(formatThousands(1234567), "1,234,567");
    EXPECT_EQ(formatThousands(-1000), "-1,000");
    EXPECT_EQ(formatThousands(999), "999");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatThousands(1234567), "1.234.567");
}

TEST(TextHelpers, FloatWithEitherDecimalSeparator)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Either '.' or ',' is accepted as the decimal mark, with an optional sign, an exponent and
    // surrounding blanks. Refused are: mixed or repeated marks, an inner space, a bare sign or
    // exponent, hex, and a value overflowing double such as 1e999. "2023.05.01" fails on its
    // second dot.
    const Case cases[] = {
        {"3.14", true},    {"3,14", true},     {"-2", true},          {"+2.5", true},   {".5", true},
        {"5.", true},      {"1e5", true},      {"1,5E-3", true},      {"2023", true},   {"  7 ", true},
        {"\t7\r\n", true}, {"", false},        {" ", false},          {".", false},     {"-", false},
        {"1.2.3", false},  {"1,234.5", false}, {"1.234,5", false},    {"1 000", false}, {"1e", false},
        {"1e+", false},    {"e5", false},      {"abc", false},        {"12abc", false}, {"0x10", false},
        {"1e999", false},  {"--1", false},     {"2023.05.01", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tryParseFloatAnySeparator(QString::fromLatin1(c.text)), c.expected) << c.text;

    // A no-break space is not a blank, and non-ASCII digits are not digits.
    EXPECT_FALSE(tryParseFloatAnySeparator(QStringLiteral("2023\u00A0")));
    EXPECT_FALSE(tryParseFloatAnySeparator(QStringLiteral("\u0661\u0662")));
}

TEST(TextHelpers, PathHashIsRawCrcOverCodeUnits)
{
    // The hash is printed as 32 hex digits, zero-padded on the left, so a 32-bit value fills only
    // the last eight. The register starts at zero with no final inversion. Empty text therefore
    // gives all zeros, and one character gives a bare table entry.
    EXPECT_EQ(pathHash(""), QString(32, QLatin1Char('0')));
    // One step: index 0x61 of the CRC table is 3AB551CE.
    EXPECT_EQ(pathHash("a"), QString(24, QLatin1Char('0')) + "3AB551CE");
    // A code unit above 255 takes (unit XOR value) AND 255 as its index.
    EXPECT_EQ(pathHash(QStringLiteral("a\u0416b")), QString(24, QLatin1Char('0')) + "F63114B4");
    EXPECT_NE(pathHash("/home/u/a.qvm"), pathHash("/home/u/b.qvm"));
}

TEST(TextHelpers, GuidIsBracedUpperCase)
{
    // 38 characters are 32 hex digits, four dashes and two braces. Two calls in a row must differ.
    const QRegularExpression shape("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    const QString a = newGuid();
    const QString b = newGuid();
    EXPECT_TRUE(shape.match(a).hasMatch()) << a.toStdString();
    EXPECT_EQ(a.size(), 38);
    EXPECT_NE(a, b);
}

// ---- file helpers ---------------------------------------------------------

class FileHelpersTest : public ::testing::Test {
protected:
    // QTemporaryDir removes the directory and its contents when the fixture is destroyed after
    // each test.
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    QStringList entries() const
    {
        // Hidden files are listed too, so any file left behind, hidden or not, changes the sorted
        // list.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

// isReadOnlyFile follows the write permission bits rather than whether the running process could
// write, so the result is the same under root.
TEST_F(FileHelpersTest, ReadOnlyCountsThePermissionBitEvenForRoot)
{
    const QString file = path("cards.qvmdb");
    // A missing file counts as not read-only.
    EXPECT_FALSE(isReadOnlyFile(file));  // missing

    test::writeAll(file, "x");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    EXPECT_FALSE(isReadOnlyFile(file));

    setReadOnly(file);
    EXPECT_TRUE(isReadOnlyFile(file));
    // setReadOnly must clear the write bit for owner, group and others.
    EXPECT_EQ(QFile::permissions(file) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // clearReadOnly may touch only the user bits. The mask below drops those bits, and the rest
    // must equal what was set before.
    clearReadOnly(file);
    EXPECT_FALSE(isReadOnlyFile(file));
    // The other bits stay as they were.
    EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

TEST_F(FileHelpersTest, CopyReplacesAnExistingTarget)
{
    const QString src = path("src.qvmdb");
    const QString dst = path("dst.qvmdb");
    test::writeAll(src, "new contents");
    test::writeAll(dst, "old contents that were longer");

    QString error;
    // With overwrite off, an existing target is an error and keeps its old, longer content.
    EXPECT_FALSE(copyFileReplacing(src, dst, false, &error));
    // The error names both quoted paths, then CR LF, then the system's reason.
    EXPECT_EQ(error, "Can not copy file \"" + src + "\" to \"" + dst + "\":\r\nFile exists");
    EXPECT_EQ(test::readAll(dst), "old contents that were longer");

    error.clear();
    EXPECT_TRUE(copyFileReplacing(src, dst, true, &error)) << error.toStdString();
    // The shorter new content must replace the old one fully, with no tail of the longer text and
    // no extra file left in the directory.
    EXPECT_EQ(test::readAll(dst), "new contents");
    EXPECT_EQ(entries(), QStringList({"dst.qvmdb", "src.qvmdb"}));
}

TEST_F(FileHelpersTest, CopyFailuresNameBothPathsAndCreateNothing)
{
    const QString src = path("src.qvmdb");
    test::writeAll(src, "data");
    const QString intoMissing = path("missing/dst.qvmdb");

    QString error;
    // The target's directory does not exist. The copy must fail and must not create that
    // directory.
    EXPECT_FALSE(copyFileReplacing(src, intoMissing, true, &error));
    EXPECT_TRUE(error.startsWith("Can not copy file \"" + src + "\" to \"" + intoMissing + "\":\r\n"))
        << error.toStdString();
    EXPECT_GT(error.size(), error.indexOf("\r\n") + 2);  // the system's reason follows
    EXPECT_FALSE(QFileInfo::exists(path("missing")));

    error.clear();
    // A missing source also fails, and its path appears in the error.
    EXPECT_FALSE(copyFileReplacing(path("nothing.qvmdb"), path("dst.qvmdb"), true, &error));
    EXPECT_TRUE(error.contains("nothing.qvmdb")) << error.toStdString();
    EXPECT_EQ(entries(), QStringList({"src.qvmdb"}));
}

TEST_F(FileHelpersTest, CopyFailingMidwayLeavesTheOldTargetAndNoTemporaryFile)
{
    const QString src = path("big.qvmdb");
    const QString dst = path("dst.qvmdb");
    test::writeAll(src, QByteArray(256 * 1024, 'x'));
    test::writeAll(dst, "old");

    // A file-size limit makes the write fail part way, as a full disk would.
    struct rlimit saved { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored because its default action ends the process. With the signal ignored, the
    // write fails with EFBIG instead, which reads "File too large".
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // A 16 KiB soft limit against a 256 KiB source makes the copy fail part way through.
    limited.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool copied = copyFileReplacing(src, dst, true, &error);
    // The limit and the handler are restored right after the call, before any check that could end
    // the test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(copied);
    EXPECT_EQ(error, "Can not copy file \"" + src + "\" to \"" + dst + "\":\r\nFile too large");
    EXPECT_EQ(test::readAll(dst), "old");
    // Only the source and the old target may remain, so any partial copy must have been removed.
    EXPECT_EQ(entries(), QStringList({"big.qvmdb", "dst.qvmdb"}));
}

TEST_F(FileHelpersTest, NamesAndExtensions)
{
    struct Case {
        const char* path;
        const char* base;
        const char* ext;
    };
    // The extension starts at the last dot of the file name, keeps its case and may contain other
    // characters. A dot in a directory name does not count.
    const Case cases[] = {
        {"/x/a.b.qvmdb", "a.b", ".qvmdb"},
        {"/x.y/noext", "noext", ""},
        {"notes.QVMDB", "notes", ".QVMDB"},
        {"/x/archive.qvmdb_2023-05", "archive", ".qvmdb_2023-05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(fileExtension(c.path), c.ext) << c.path;
    }
    // withSeparator appends '/' only when it is missing, and leaves empty text empty.
    EXPECT_EQ(withSeparator("/a"), "/a/");
    EXPECT_EQ(withSeparator("/a/"), "/a/");
    EXPECT_EQ(withSeparator(""), "");
}

TEST_F(FileHelpersTest, SignaturesLookAtTheFirstLineOnly)
{
    // The explicit length of 9 keeps the embedded zero byte in the data.
    test::writeAll(path("mgc.crd"), QByteArray("MGC\x02\x00rest", 9));
    test::writeAll(path("split.crd"), "M\nGC");
    test::writeAll(path("zip.qvm"), QByteArray("PK\x03\x04", 4));
    test::writeAll(path("text.qvm"), "XPK");

    EXPECT_TRUE(fileStartsWith(path("mgc.crd"), "MGC"));
    EXPECT_TRUE(fileStartsWith(path("mgc.crd"), "MG"));
    EXPECT_FALSE(fileStartsWith(path("mgc.crd"), "RRG"));
    EXPECT_FALSE(fileStartsWith(path("mgc.crd"), "MGC\x02"));  // only three bytes are read
    // A newline ends the first line, so a signature split across it is not found.
    EXPECT_FALSE(fileStartsWith(path("split.crd"), "MG"));
    EXPECT_FALSE(fileStartsWith(path("missing.crd"), "MGC"));

    // A zip file needs "PK" at its very start, while "XPK" has it one byte late.
    EXPECT_TRUE(isZipFile(path("zip.qvm")));
    EXPECT_FALSE(isZipFile(path("text.qvm")));
    EXPECT_FALSE(isZipFile(path("missing.qvm")));
}

TEST_F(FileHelpersTest, NewerComparesModificationTimes)
{
    const QString older = path("card.qvmdb");
    const QString newer = path("card.qvmdbs");
    test::writeAll(older, "a");
    test::writeAll(newer, "b");
    // The second file is given a modification time one minute after the first.
    const QDateTime base(QDate(2023, 5, 1), QTime(12, 0));
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(base, QFileDevice::FileModificationTime));
        QFile g(newer);
        ASSERT_TRUE(g.open(QIODevice::ReadWrite));
        ASSERT_TRUE(g.setFileTime(base.addSecs(60), QFileDevice::FileModificationTime));
    }
    // isNewer(a, b) holds only when b is strictly newer than a. Equal times or a missing file give
    // false.
    EXPECT_TRUE(isNewer(older, newer));
    EXPECT_FALSE(isNewer(newer, older));
    EXPECT_FALSE(isNewer(older, older));
    EXPECT_FALSE(isNewer(older, path("missing")));
    EXPECT_EQ(fileTime(older), base);
    EXPECT_FALSE(fileTime(path("missing")).isValid());
    EXPECT_EQ(fileSize(older), 1);
    // A missing file reports size 0 and an invalid time instead of an error.
    EXPECT_EQ(fileSize(path("missing")), 0);

    EXPECT_TRUE(deleteFileIfExists(older));
    EXPECT_FALSE(QFileInfo::exists(older));
    // Deleting a file that is already gone still reports success.
    EXPECT_TRUE(deleteFileIfExists(older));
}
