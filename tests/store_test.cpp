/*
 * Tests the card-file store against real SQLCipher files in a temporary folder. It covers the
 * Database wrapper (statements, errors, busy waits, transactions, cached statements), CardFile's
 * schema checks, store rule and computed columns, and the archive naming helpers. StoreTest opens
 * files the way the program does: createTables first, then ensureBookmarks. Many checks bypass
 * CardFile, reading raw column types or the file's bytes, so they fix what actually lands on disk.
 * Several tests open a second connection to the same file to hold locks, and one releases such a
 * lock from another thread while the main thread waits.
 */
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>
#include <thread>

#include "store/Archives.h"
#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/CommaText.h"
#include "store/Database.h"
#include "store/StoredText.h"
#include "support/TestSupport.h"

// Lets gtest print a QString as quoted text in failure messages.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace brevann {
namespace {

// The no-break space the store appends to texts the engine could otherwise read as numbers.
const QString kNbsp = QString(QChar(0x00A0));
// A braced GUID with uppercase hex digits in groups of 8-4-4-4-12, the form storeCard gives a
// blank uid.
const QRegularExpression
    kGuidForm(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
// The stamp form the store writes: a date with dots, a time with colons, and milliseconds as a
// fourth colon field of three digits, as in kOldStamp.
const QRegularExpression kStampForm(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2}:\\d{3}$"));
const QString kOldStamp = QStringLiteral("2001.02.03 04:05:06:007");

// The five table statements as the file format fixes them.
const char* const kCardsStatement =
    "CREATE TABLE IF NOT EXISTS cards (uid string, title string, cardB blob, cardT string, cardX string, "
    "created string, modified string, phoneNr string, iconID integer, locked integer, location string, "
    "settings string)";

// Each test gets its own temporary folder. path names files in it, and the helpers build and
// inspect card files there.
class StoreTest : public ::testing::Test {
protected:
    // Every test writes in dir, so a folder that could not be made stops the test before any file
    // is touched.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Opens (creating) a card file the way the program does: tables, then bookmarks.
    void openCardFile(Database& db, const QString& file, Database::OpenOptions options = {})
    {
        // Tables come first, then ensureBookmarks leaves the ten bookmark rows the later tests
        // count on.
        db.open(file, options);
        CardFile cards(db);
        cards.createTables();
        cards.ensureBookmarks();
    }

    // A file with a few cards, closed again.
    QString makeCardFile(const QString& name)
    {
        const QString file = path(name);
        Database db;
        openCardFile(db, file);
        CardFile cards(db);
        // Twenty cards of 200 bytes each make the file longer than 1500 bytes, which the
        // truncation case in BadFilesFailToOpen needs.
        for (int i = 0; i < 20; ++i) {
            CardRow row;
            row.title = QStringLiteral("Card %1").arg(i);
            row.cardB = QByteArray(200, char('a' + i % 26));
            cards.storeCard(row);
        }
        return file;
    }

    static CardRow titled(const QString& title)
    {
        CardRow row;
        row.title = title;
        return row;
    }

    // The raw column value of the card with uid: its storage class and its text.
    static std::pair<QString, QString> rawColumn(Database& db, const QString& column, const QString& uid)
    {
        Statement st = db.prepare("SELECT typeof(" + column + "), " + column + " FROM cards WHERE uid = ?");
        st.bind(1, uid);
        if (!st.step())
            return {};
        return {st.text(0), st.text(1)};
    }

    QTemporaryDir dir;
};

// ---- the engine ------------------------------------------------------------

TEST_F(StoreTest, EngineIsSqlcipherAndAKeyedFileHoldsNoPlaintext)
{
    // A non-empty cipher version shows the linked engine is SQLCipher and not plain SQLite.
    EXPECT_FALSE(Database::cipherVersion().isEmpty());

    const QString marker = QStringLiteral("PlainTitleMarker");
    const QByteArray markerUtf8 = marker.toUtf8();
    // The title's UTF-16 code units as QString holds them, which is the form a new UTF-16 file
    // stores text in, next to its UTF-8 form.
    const QByteArray markerUtf16(reinterpret_cast<const char*>(marker.utf16()), marker.size() * 2);

    // SQLCipher needs the key before the first table is made, because the key decides how every
    // page of the file is written.
    auto writeFile = [&](const QString& file, bool keyed) {
        Database db;
        db.open(file);
        if (keyed)
            db.exec("PRAGMA key='secret'");
        CardFile cards(db);
        cards.createTables();
        cards.ensureBookmarks();
        CardRow row = titled(marker);
        cards.storeCard(row);
    };

    // The same steps without a key do leave the marker readable: the byte
    // search below is not vacuous.
    const QString plainFile = path("plain.qvmdb");
    writeFile(plainFile, false);
    const QByteArray plainBytes = test::readAll(plainFile);
    // The plain file starts with the SQLite header string and holds the title as UTF-16 text.
    EXPECT_TRUE(plainBytes.contains("SQLite format 3"));
    EXPECT_TRUE(plainBytes.contains(markerUtf16));

    const QString keyedFile = path("keyed.qvmdb");
    writeFile(keyedFile, true);
    const QByteArray keyedBytes = test::readAll(keyedFile);
    ASSERT_GT(keyedBytes.size(), 0);
    EXPECT_FALSE(keyedBytes.contains("SQLite format 3"));
    EXPECT_FALSE(keyedBytes.contains(markerUtf8));
    EXPECT_FALSE(keyedBytes.contains(markerUtf16));

    // Without the key the file is not a database.
    Database db;
    try {
        // Without the key, opening with create false fails with SQLITE_NOTADB, because the header
        // cannot be read. The message names the file, and the Database stays closed.
        db.open(keyedFile, {.create = false});
        ADD_FAILURE() << "an encrypted file opened without its key";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_NOTADB);
        EXPECT_TRUE(e.text().contains(keyedFile)) << e.text().toStdString();
    }
    EXPECT_FALSE(db.isOpen());

    // With the key the card is there.
    sqlite3* raw = nullptr;
    // The raw C interface checks the content apart from the wrapper. A read-only connection given
    // the same key reads the title back.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(keyedFile).constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA key='secret'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT title FROM cards", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "PlainTitleMarker");
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

// ---- encoding --------------------------------------------------------------

TEST_F(StoreTest, NewFileIsUtf16AndStaysSoWhenReopened)
{
    // The first open creates the file as UTF-16, and reopening it must not change that.
    const QString file = path("new.qvmdb");
    {
        Database db;
        openCardFile(db, file);
        EXPECT_TRUE(db.encoding().startsWith("UTF-16")) << db.encoding().toStdString();
    }
    Database db;
    db.open(file, {.create = false});
    EXPECT_TRUE(db.encoding().startsWith("UTF-16")) << db.encoding().toStdString();
}

TEST_F(StoreTest, ExistingUtf8FileKeepsUtf8AndTextsSurvive)
{
    // The file is made through the raw interface so that its encoding is set to UTF-8 before any
    // table exists; SQLite fixes a file's encoding at that point. openCardFile must then add the
    // missing tables and bookmarks without changing the encoding.
    const QString file = path("utf8.qvmdb");
    sqlite3* raw = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA encoding=\"UTF-8\"", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, kCardsStatement, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    Database db;
    openCardFile(db, file);
    EXPECT_EQ(db.encoding(), "UTF-8");

    // Characters, not UTF-8 bytes, count in c_size.
    CardFile cards(db);
    // The title mixes letters with diacritics and CJK characters, which take two and three bytes
    // in UTF-8. A size counted in bytes would therefore differ from one counted in characters.
    CardRow row = titled(QStringLiteral("Žalgiris ąčę 日本"));
    cards.storeCard(row);
    CardRow read;
    ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
    EXPECT_EQ(read.title, QStringLiteral("Žalgiris ąčę 日本"));
    EXPECT_EQ(read.c_size, row.c_size);
    EXPECT_EQ(db.encoding(), "UTF-8");
}

// ---- schema ----------------------------------------------------------------

TEST_F(StoreTest, CreateTablesAddsMissingTablesWithTheExactDeclarations)
{
    // A file with only the cards table and one row. createTables must add the four other tables,
    // empty, and leave the existing table and its row untouched.
    const QString file = path("cards-only.qvmdb");
    {
        Database db;
        db.open(file);
        db.exec(kCardsStatement);
        db.exec("INSERT INTO cards (uid, title, iconID, locked) VALUES ('{X}', 'Kept', 3, 1)");
    }
    Database db;
    db.open(file, {.create = false});
    CardFile cards(db);
    cards.createTables();

    // sqlite_master keeps the statement without IF NOT EXISTS.
    const QList<std::pair<QString, QString>> expected = {
        {"cards",
         "CREATE TABLE cards (uid string, title string, cardB blob, cardT string, cardX string, created string, "
         "modified string, phoneNr string, iconID integer, locked integer, location string, settings string)"},
        {"groups", "CREATE TABLE groups (uid string, title string, notes string)"},
        {"groupscards", "CREATE TABLE groupscards (cuid string, guid string)"},
        {"bookmarks", "CREATE TABLE bookmarks (acNr integer, uid string, checkpoint string)"},
        {"fileSettings", "CREATE TABLE fileSettings (key string, value string)"},
    };
    // One prepared statement serves all five lookups. The reset after each row lets it be bound
    // again for the next table.
    Statement schema = db.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    for (const auto& [table, sql] : expected) {
        schema.bind(1, table);
        ASSERT_TRUE(schema.step()) << table.toStdString();
        EXPECT_EQ(schema.text(0), sql);
        schema.reset();
        // Only the cards table had a row, so each new table must be empty.
        if (table != "cards") {
            EXPECT_EQ(db.scalar("SELECT count(*) FROM " + table).toInt(), 0) << table.toStdString();
        }
    }
    // Exactly five tables: createTables adds no other table, and indexes are not counted here.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt(), 5);

    EXPECT_EQ(cards.cardCount(), 1);
    Statement row = db.prepare("SELECT uid, title, iconID, locked FROM cards");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), "{X}");
    EXPECT_EQ(row.text(1), "Kept");
    EXPECT_EQ(row.int64(2), 3);
    EXPECT_EQ(row.int64(3), 1);
}

// A card file as another program leaves it: the five tables, one card in a
// group, and no index.
QString writeFileWithoutIndexes(const QString& file)
{
    Database db;
    db.open(file);
    for (const char* sql : kCreateTableStatements)
        db.exec(QString::fromLatin1(sql));
    db.exec("INSERT INTO cards (uid, title) VALUES ('{C1}', 'One')");
    db.exec("INSERT INTO groups (uid, title) VALUES ('{G1}', 'Work')");
    db.exec("INSERT INTO groupscards (cuid, guid) VALUES ('{C1}', '{G1}')");
    return file;
}

QStringList indexNames(Database& db)
{
    QStringList names;
    // Ordered by name, so the list compares directly with the expected list.
    Statement st = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
    while (st.step())
        names << st.text(0);
    return names;
}

// The engine's plan for sql, its steps joined.
QString queryPlan(Database& db, const QString& sql)
{
    QStringList steps;
    Statement st = db.prepare("EXPLAIN QUERY PLAN " + sql);
    while (st.step())
        steps << st.text(3);
    return steps.join(" | ");
}

TEST_F(StoreTest, IndexesAreMadeOnlyWhenTheFileIsWritableAndTheFileWorksWithoutThem)
{
    // Three indexes: one on cards.uid and one on each groupscards column. Each per-card lookup
    // below must be served by the index it is paired with.
    const QStringList all = {"cards_uid", "groupscards_cuid", "groupscards_guid"};
    // Each look-up the program makes per card, and the index that serves it.
    const QList<std::pair<QString, QString>> lookUps = {
        {"DELETE FROM cards WHERE uid = ?", "cards_uid"},
        {"SELECT rowid FROM cards WHERE uid = ? LIMIT 1", "cards_uid"},
        {"DELETE FROM groupscards WHERE cuid = ?", "groupscards_cuid"},
        {"SELECT guid FROM groupscards WHERE cuid = ? ORDER BY guid", "groupscards_cuid"},
        {"DELETE FROM groupscards WHERE guid = ?", "groupscards_guid"},
    };
    {
        SCOPED_TRACE("writable");
        // A writable file gets all three indexes from createTables, and the plan of each lookup
        // names its index.
        const QString file = writeFileWithoutIndexes(path("writable.qvmdb"));
        Database db;
        db.open(file, {.create = false});
        CardFile(db).createTables();
        EXPECT_EQ(indexNames(db), all);
        for (const auto& [sql, index] : lookUps)
            EXPECT_TRUE(queryPlan(db, sql).contains(index))
                << sql.toStdString() << ": " << queryPlan(db, sql).toStdString();
    }
    {
        SCOPED_TRACE("read only");
        // When opened read-only, createTables must not try to add indexes. The card, its group and
        // the member count still read without them, and the file's bytes stay the same.
        const QString file = writeFileWithoutIndexes(path("readonly.qvmdb"));
        const QByteArray before = test::readAll(file);
        Database db;
        db.open(file, {.create = false, .readOnly = true});
        CardFile cards(db);
        cards.setReadOnly(true);
        cards.createTables();
        EXPECT_TRUE(indexNames(db).isEmpty());
        CardRow row;
        ASSERT_TRUE(cards.readCardByUid("{C1}", row));
        EXPECT_EQ(row.title, "One");
        EXPECT_EQ(cards.groupsOfCard("{C1}"), QStringList({"{G1}"}));
        EXPECT_EQ(cards.memberCount("{G1}"), 1);
        db.close();
        EXPECT_EQ(test::readAll(file), before);
    }
    {
        SCOPED_TRACE("another connection writing");
        // While another connection holds the write lock, createTables must give up on the indexes
        // quickly, well within the 5000 ms busy timeout, and leave no transaction open. Reading
        // still works.
        const QString file = writeFileWithoutIndexes(path("busy.qvmdb"));
        Database other;
        other.open(file, {.create = false});
        other.exec("BEGIN IMMEDIATE");
        Database db;
        db.open(file, {.create = false});
        CardFile cards(db);
        QElapsedTimer timer;
        timer.start();
        cards.createTables();
        // Not held up for the whole busy time of the connection.
        EXPECT_LT(timer.elapsed(), 3000);
        EXPECT_TRUE(indexNames(db).isEmpty());
        EXPECT_EQ(db.busyTimeout(), 5000);
        EXPECT_FALSE(db.inTransaction());
        EXPECT_TRUE(cards.cardExists("{C1}"));
        other.exec("COMMIT");
        // The next write works, and the next open makes the indexes.
        cards.deleteCard("{C1}");
        EXPECT_EQ(cards.cardCount(), 0);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM groupscards").toInt(), 0);
        Database again;
        again.open(file, {.create = false});
        CardFile(again).createTables();
        EXPECT_EQ(indexNames(again), all);
    }
}

TEST_F(StoreTest, ADatabaseOfAnotherProgramIsNotACardFileAndIsLeftUntouched)
{
    // requireCardFile names the first problem it finds: a missing cards table, or a missing column
    // in cards or groups. The message gives the file and the reason in a fixed form. Table and
    // column names match without regard to case, extra columns are allowed, and missing other
    // tables are no reason to reject. A rejected file is refused whatever emptyAllowed is,
    // createTables throws too, and neither writable nor read-only use changes a byte.
    struct Case {
        const char* name;
        QStringList statements;  // the database's own tables
        QString reason;          // empty: it is a card file
    };
    const QString cards = QString::fromLatin1(kCardsStatement);
    const QList<Case> cases = {
        {"another program's table",
         {"CREATE TABLE foo (a, b)", "INSERT INTO foo VALUES (1, 2)"},
         "it has no table \"cards\""},
        {"cards of other columns",
         {"CREATE TABLE cards (id integer, name text, body blob)"},
         "its table \"cards\" has no column \"uid\""},
        {"cards lacking one column",
         {QString(cards).replace(", settings string", ""), "CREATE TABLE foo (a)"},
         "its table \"cards\" has no column \"settings\""},
        {"groups of other columns",
         {cards, "CREATE TABLE groups (id integer, name text)"},
         "its table \"groups\" has no column \"uid\""},
        {"columns in another case, more columns, other tables missing",
         {"CREATE TABLE Cards (UID string, TITLE string, cardb blob, cardt string, cardx string, created string, "
          "modified string, phonenr string, iconid integer, locked integer, location string, settings string, "
          "extra string)"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("other.db");
        test::writeDatabase(file, c.statements);
        const QByteArray before = test::readAll(file);
        for (bool readOnly : {false, true}) {
            Database db;
            db.open(file, {.create = false, .readOnly = readOnly});
            CardFile cardFile(db);
            cardFile.setReadOnly(readOnly);
            if (c.reason.isEmpty()) {
                EXPECT_NO_THROW(cardFile.requireCardFile(false));
                continue;
            }
            for (bool emptyAllowed : {true, false}) {
                try {
                    cardFile.requireCardFile(emptyAllowed);
                    ADD_FAILURE() << "accepted";
                } catch (const DbError& e) {
                    EXPECT_EQ(e.text(), file + " is not a card file: " + c.reason + ".");
                }
            }
            EXPECT_THROW(cardFile.createTables(), DbError);
            db.close();
            EXPECT_EQ(test::readAll(file), before);
        }
    }

    // An empty file, or a database without a table, becomes a new card file.
    for (const char* name : {"empty.qvmdb", "no-tables.qvmdb"}) {
        SCOPED_TRACE(name);
        const QString file = path(name);
        test::writeAll(file, {});
        // Setting user_version writes a database header with no tables, so this file is not empty
        // but still has no schema.
        if (QString(name) == "no-tables.qvmdb") {
            Database db;
            db.open(file);
            db.exec("PRAGMA user_version = 7");
            ASSERT_GT(QFileInfo(file).size(), 0);
        }
        Database db;
        db.open(file, {.create = false});
        CardFile cardFile(db);
        // Neither file has a cards table, so requireCardFile(false) rejects both. After
        // createTables the five tables exist and it accepts.
        EXPECT_THROW(cardFile.requireCardFile(false), DbError);
        cardFile.createTables();
        EXPECT_NO_THROW(cardFile.requireCardFile(false));
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt(), 5);
    }
}

TEST_F(StoreTest, EnsureBookmarksLeavesTenProperRowsAndReplacesAnythingElse)
{
    struct Case {
        const char* name;
        QList<int> acNrs;  // one row each, every one with a uid and a checkpoint
        bool kept;
    };
    const QList<Case> cases = {
        {"none", {}, false},
        {"three", {0, 1, 2}, false},
        {"ten proper", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {"ten proper, other order", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, true},
        {"ten with a duplicate", {0, 1, 2, 3, 4, 5, 6, 7, 8, 8}, false},
        {"ten out of range", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        {"eleven", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, false},
    };
    // Each case gets its own file, so rows from an earlier case do not carry over.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database db;
        db.open(path(QStringLiteral("bookmarks%1.qvmdb").arg(n++)));
        CardFile cards(db);
        cards.createTables();
        Statement insert = db.prepare("INSERT INTO bookmarks (acNr, uid, checkpoint) VALUES (?, ?, ?)");
        for (int acNr : c.acNrs)
            insert.bind(1, acNr).bind(2, QStringLiteral("card%1").arg(acNr)).bind(3, QStringLiteral("{CP}")).run();

        cards.ensureBookmarks();

        const QList<CardFile::Bookmark> marks = cards.bookmarks();
        ASSERT_EQ(marks.size(), 10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(marks[i].acNr, i);
            if (c.kept) {
                EXPECT_EQ(marks[i].uid, QStringLiteral("card%1").arg(i));
                EXPECT_EQ(marks[i].checkpoint, "{CP}");
            } else {
                EXPECT_TRUE(marks[i].uid.isNull()) << marks[i].uid.toStdString();
                EXPECT_TRUE(marks[i].checkpoint.isNull());
            }
        }
        if (!c.kept) {
            EXPECT_EQ(db.scalar("SELECT count(*) FROM bookmarks WHERE uid IS NULL AND checkpoint IS NULL").toInt(), 10);
        }
    }
}

// ---- the store rule --------------------------------------------------------

TEST_F(StoreTest, BlankUidGetsABracedGuidThatLaterStoresKeep)
{
    // A null, empty or whitespace-only uid counts as blank, and storeCard writes a new braced GUID
    // back into the row. A row carrying an existing uid, even a fresh CardRow with no rowid,
    // updates that card. So three blanks make three cards, each ending up titled "Again".
    Database db;
    openCardFile(db, path("uid.qvmdb"));
    CardFile cards(db);
    for (const QString& blank : {QString(), QString(""), QString("  \t")}) {
        CardRow row = titled("Some card");
        row.uid = blank;
        cards.storeCard(row);
        EXPECT_TRUE(kGuidForm.match(row.uid).hasMatch()) << row.uid.toStdString();
        const QString uid = row.uid;

        CardRow read;
        ASSERT_TRUE(cards.readCardByUid(uid, read));
        read.title = "Edited";
        cards.storeCard(read);
        EXPECT_EQ(read.uid, uid);

        // A fresh row carrying the same uid updates that card.
        CardRow again = titled("Again");
        again.uid = uid;
        cards.storeCard(again);
        EXPECT_EQ(again.rowid, read.rowid);
    }
    EXPECT_EQ(cards.cardCount(), 3);
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT uid) FROM cards").toInt(), 3);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM cards WHERE title = 'Again'").toInt(), 3);
}

// A card stored without an icon or lock gets integer -1 and 0 written, not NULL, and reads back
// with those values.
TEST_F(StoreTest, NullIconAndLockReadBackAsMinusOneAndZero)
{
    Database db;
    openCardFile(db, path("nulls.qvmdb"));
    CardFile cards(db);
    CardRow row = titled("Plain");
    cards.storeCard(row);

    EXPECT_EQ(rawColumn(db, "iconID", row.uid), std::make_pair(QString("integer"), QString("-1")));
    EXPECT_EQ(rawColumn(db, "locked", row.uid), std::make_pair(QString("integer"), QString("0")));
    CardRow read;
    ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
    EXPECT_EQ(read.iconID, -1);
    EXPECT_EQ(read.locked, 0);
    EXPECT_FALSE(read.isLocked());

    // Given values stay.
    CardRow given = titled("Given");
    given.iconID = 7;
    given.locked = 1;
    cards.storeCard(given);
    ASSERT_TRUE(cards.readCard(given.rowid, given.uid, read));
    EXPECT_EQ(read.icon(), 7);
    EXPECT_TRUE(read.isLocked());
}

TEST_F(StoreTest, NumericTitlesGetOneNoBreakSpace)
{
    struct Case {
        QString title;
        bool guarded;
    };
    const QList<Case> cases = {
        {"2023", true},          {"1,5", true},  {" 12 ", true},           {"1e3", true},
        {"-0.25", true},         {"12a", false}, {"Main street 5", false}, {"", false},
        {"2023" + kNbsp, false},  // a stored title stored again
    };
    Database db;
    openCardFile(db, path("titles.qvmdb"));
    CardFile cards(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const QString expected = c.guarded ? c.title + kNbsp : c.title;
        CardRow row = titled(c.title);
        cards.storeCard(row);
        EXPECT_EQ(row.title, expected);
        if (!c.title.isEmpty()) {
            EXPECT_EQ(rawColumn(db, "title", row.uid), std::make_pair(QString("text"), expected));
        }

        // Storing the stored row again adds nothing.
        CardRow read;
        ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
        cards.storeCard(read);
        ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
        EXPECT_EQ(read.title, expected);
        EXPECT_LE(read.title.count(QChar(0x00A0)), 1);
        // For the title that already ends in the guard, shownText removes that space, so both
        // sides of the comparison are compared without it.
        EXPECT_EQ(shownText(read.title), c.guarded ? c.title : shownText(c.title));
    }
}

TEST_F(StoreTest, PhoneNumbersComeBackAsTyped)
{
    struct Case {
        QString typed;
        bool guarded;  // the engine would turn it into a number
    };
    const QList<Case> cases = {
        {"007", true},     {"+37060012345", true},    {"1.50", true}, {" 12", true}, {"-5", true},
        {"Main 5", false}, {"+370 600 12345", false},
    };
    Database db;
    openCardFile(db, path("phones.qvmdb"));
    CardFile cards(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        CardRow row = titled("Phone");
        row.phoneNr = c.typed;
        cards.storeCard(row);
        CardRow read;
        ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
        EXPECT_EQ(rawColumn(db, "phoneNr", row.uid).first, "text");
        EXPECT_EQ(read.phoneNr, c.guarded ? c.typed + kNbsp : c.typed);
        EXPECT_EQ(shownText(read.phoneNr), c.typed);

        cards.storeCard(read);
        CardRow again;
        ASSERT_TRUE(cards.readCard(row.rowid, row.uid, again));
        EXPECT_EQ(again.phoneNr, read.phoneNr);
    }
}

TEST_F(StoreTest, CoordinateLocationsAreRewrittenOnceInTheLocalesNotation)
{
    struct Case {
        const char* locale;
        QString location;
        QString stored;
    };
    const QList<Case> cases = {
        {"en_US", "54.687, 25.279", "lat/lng: (54.687, 25.279)"},
        {"en_US", " 54.687 ,25.279 ", "lat/lng: ( 54.687 ,25.279 )"},
        {"en_US", "-33.9, -70.6", "lat/lng: (-33.9, -70.6)"},
        {"en_US", "lat/lng: (54.687, 25.279)", "lat/lng: (54.687, 25.279)"},
        {"en_US", "Main street 5", "Main street 5"},
        {"en_US", "Vilnius, 25.279", "Vilnius, 25.279"},
        {"en_US", "54.687,", "54.687,"},
        // In German "." groups thousands; group separators are not accepted.
        {"de_DE", "54.687, 25.279", "54.687, 25.279"},
        {"de_DE", "54, 25", "lat/lng: (54, 25)"},
    };
    Database db;
    openCardFile(db, path("locations.qvmdb"));
    CardFile cards(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.location.toStdString());
        StoreOptions options;
        options.locale = QLocale(QString::fromLatin1(c.locale));
        CardRow row = titled("Place");
        row.location = c.location;
        cards.storeCard(row, options);
        EXPECT_EQ(rawColumn(db, "location", row.uid).second, c.stored);

        CardRow read;
        ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
        cards.storeCard(read, options);
        EXPECT_EQ(rawColumn(db, "location", row.uid).second, c.stored);
    }
}

TEST_F(StoreTest, TimeStamps)
{
    Database db;
    openCardFile(db, path("stamps.qvmdb"));
    CardFile cards(db);

    // A normal store sets created once and modified every time.
    CardRow row = titled("Stamped");
    cards.storeCard(row);
    EXPECT_TRUE(kStampForm.match(row.created).hasMatch()) << row.created.toStdString();
    EXPECT_TRUE(kStampForm.match(row.modified).hasMatch()) << row.modified.toStdString();
    CardRow read;
    ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
    EXPECT_EQ(read.created, row.created);
    // An old modified stamp is set, so the fresh stamp from the next store must differ from it
    // even within the same millisecond.
    read.modified = kOldStamp;
    cards.storeCard(read);
    ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
    EXPECT_EQ(read.created, row.created);
    EXPECT_NE(read.modified, kOldStamp);
    EXPECT_TRUE(kStampForm.match(read.modified).hasMatch());
    // A created that is not blank is never replaced.
    read.created = kOldStamp;
    cards.storeCard(read);
    ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
    EXPECT_EQ(read.created, kOldStamp);

    // An import keeps the modified it brings, and fills a blank one.
    struct Case {
        QString modified;
        bool kept;
    };
    const QList<Case> cases = {{kOldStamp, true}, {"", false}, {QString(), false}, {"   ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modified.toStdString());
        CardRow imported = titled("Imported");
        imported.created = kOldStamp;
        imported.modified = c.modified;
        // keepModified keeps only a modified stamp that is not blank. Null, empty and spaces-only
        // stamps get the current time, and created stays kOldStamp in every case.
        cards.storeCard(imported, {.keepModified = true});
        ASSERT_TRUE(cards.readCard(imported.rowid, imported.uid, read));
        EXPECT_EQ(read.created, kOldStamp);
        if (c.kept)
            EXPECT_EQ(read.modified, kOldStamp);
        else
            EXPECT_TRUE(kStampForm.match(read.modified).hasMatch()) << read.modified.toStdString();
    }
}

// ---- computed values -------------------------------------------------------

TEST_F(StoreTest, ColourSetAndRemovedLeavesSettingsNull)
{
    // c_color is computed from the "color" pair in settings. Removing the last pair stores NULL in
    // the column and gives c_color -1. Removing one pair of two leaves the rest as text. An empty
    // value or one that is not an integer gives -1, and the pair is still found after another pair
    // separated by a space.
    Database db;
    openCardFile(db, path("colour.qvmdb"));
    CardFile cards(db);
    CardRow row = titled("Coloured");
    cards.storeCard(row);

    // setCommaTextValue returns the new settings text. The number goes in as decimal text and
    // reads back unchanged as c_color.
    row.settings = setCommaTextValue(row.settings, "color", QString::number(0x00336699));
    cards.storeCard(row);
    CardRow read;
    ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
    EXPECT_EQ(read.c_color, 0x00336699);

    read.settings = removeCommaTextValue(read.settings, "color");
    cards.storeCard(read);
    EXPECT_EQ(rawColumn(db, "settings", row.uid).first, "null");
    ASSERT_TRUE(cards.readCard(row.rowid, row.uid, read));
    EXPECT_TRUE(read.settings.isNull());
    EXPECT_EQ(read.c_color, -1);

    // Another pair keeps the column.
    read.settings = "note=x,color=255";
    cards.storeCard(read);
    read.settings = removeCommaTextValue(read.settings, "color");
    cards.storeCard(read);
    EXPECT_EQ(rawColumn(db, "settings", row.uid).second, "note=x");

    struct Case {
        QString settings;
        int colour;
    };
    for (const Case& c :
         QList<Case>{{"color=abc", -1}, {"color=", -1}, {"color=12.5", -1}, {"color=255", 255}, {"x=1 color=-2", -2}}) {
        CardRow other = titled("Other");
        other.settings = c.settings;
        cards.storeCard(other);
        ASSERT_TRUE(cards.readCard(other.rowid, other.uid, read));
        EXPECT_EQ(read.c_color, c.colour) << c.settings.toStdString();
    }
}

TEST_F(StoreTest, SizeCountsEveryColumnAsRenderedText)
{
    struct Case {
        const char* name;
        CardRow row;
        qint64 size;
    };
    CardRow full;
    full.uid = "card-1";                                 // 6
    full.title = QStringLiteral("Åžuolas");              // 7 characters
    full.cardB = QByteArray("\x01\x02\x03\x00\x05", 5);  // 5 bytes
    full.cardX = "<p>x</p>";                             // 8
    full.created = kOldStamp;                            // 23
    full.modified = kOldStamp;                           // 23
    full.phoneNr = "007";                                // 4 with its guard
    full.iconID = 12;                                    // 2
    full.settings = "color=255";                         // 9; locked NULL becomes 0: 1
    CardRow bare;
    bare.uid = "b";             // 1
    bare.title = "x";           // 1
    bare.created = kOldStamp;   // 23
    bare.modified = kOldStamp;  // 23; iconID NULL becomes -1: 2, locked 0: 1
    const QList<Case> cases = {
        {"full", full, 6 + 7 + 5 + 8 + 23 + 23 + 4 + 2 + 1 + 9},
        {"bare", bare, 1 + 1 + 23 + 23 + 2 + 1},
    };
    Database db;
    openCardFile(db, path("size.qvmdb"));
    CardFile cards(db);
    // c is a copy, so storeCard can write rowid and c_size into it without changing the case list.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        cards.storeCard(c.row, {.keepModified = true});
        EXPECT_EQ(c.row.c_size, c.size);
        CardRow read;
        ASSERT_TRUE(cards.readCard(c.row.rowid, c.row.uid, read));
        EXPECT_EQ(read.c_size, c.size);
    }
}

// ---- deleting, file settings, read-only ------------------------------------

TEST_F(StoreTest, DeleteCardRemovesItsMembershipsFirst)
{
    // Two memberships for the card that goes and one for the card that stays, all in groups of the
    // same name.
    Database db;
    openCardFile(db, path("delete.qvmdb"));
    CardFile cards(db);
    CardRow gone = titled("Gone");
    CardRow stays = titled("Stays");
    cards.storeCard(gone);
    cards.storeCard(stays);
    Statement member = db.prepare("INSERT INTO groupscards (cuid, guid) VALUES (?, ?)");
    member.bind(1, gone.uid).bind(2, QString("{G1}")).run();
    member.bind(1, gone.uid).bind(2, QString("{G2}")).run();
    member.bind(1, stays.uid).bind(2, QString("{G1}")).run();

    // Records how many memberships the card still had when its row went.
    db.exec("CREATE TEMP TABLE seen (n integer)");
    // The temporary trigger records how many memberships the card still had when its row was
    // deleted. main.cards names the card file's table from within the TEMP schema.
    db.exec("CREATE TEMP TRIGGER watch BEFORE DELETE ON main.cards BEGIN "
            "INSERT INTO seen SELECT count(*) FROM groupscards WHERE cuid = old.uid; END");

    cards.deleteCard(gone.uid);

    // A single "0" shows that deleteCard removed the memberships before the card row and deleted
    // exactly one row.
    EXPECT_EQ(db.scalar("SELECT group_concat(n) FROM seen").toString(), "0");
    EXPECT_FALSE(cards.cardExists(gone.uid));
    EXPECT_TRUE(cards.cardExists(stays.uid));
    Statement left = db.prepare("SELECT cuid, guid FROM groupscards");
    ASSERT_TRUE(left.step());
    EXPECT_EQ(left.text(0), stays.uid);
    EXPECT_EQ(left.text(1), "{G1}");
    EXPECT_FALSE(left.step());
}

TEST_F(StoreTest, FileSettingsKeepOneRowPerKey)
{
    Database db;
    openCardFile(db, path("settings.qvmdb"));
    CardFile cards(db);
    EXPECT_EQ(cards.getFileSetting("LastUsedCard"), "");
    cards.setFileSetting("LastUsedCard", "{A}");
    cards.setFileSetting("LastUsedCard", "{B}");
    cards.setFileSetting("Other", "1");
    // The same value again must not add a row either.
    cards.setFileSetting("Other", "1");
    EXPECT_EQ(cards.getFileSetting("LastUsedCard"), "{B}");
    EXPECT_EQ(cards.getFileSetting("Other"), "1");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM fileSettings WHERE key = 'LastUsedCard'").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM fileSettings").toInt(), 2);
}

TEST_F(StoreTest, ReadOnlyCardFileRefusesWrites)
{
    Database db;
    openCardFile(db, path("readonly.qvmdb"));
    CardFile cards(db);
    CardRow row = titled("Existing");
    cards.storeCard(row);
    cards.setFileSetting("Key", "before");

    cards.setReadOnly(true);
    cards.setFileSetting("Key", "after");
    cards.setFileSetting("NewKey", "x");
    EXPECT_EQ(cards.getFileSetting("Key"), "before");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM fileSettings").toInt(), 1);

    CardRow edit = row;
    edit.title = "Changed";
    EXPECT_THROW(cards.storeCard(edit), DbError);
    CardRow fresh = titled("New");
    EXPECT_THROW(cards.storeCard(fresh), DbError);
    EXPECT_THROW(cards.deleteCard(row.uid), DbError);
    EXPECT_EQ(cards.cardCount(), 1);
    EXPECT_EQ(db.scalar("SELECT title FROM cards").toString(), "Existing");
}

// ---- bad files and locks ---------------------------------------------------

TEST_F(StoreTest, BadFilesFailToOpenNamingTheFileAndStayUntouched)
{
    // Each bad file must fail to open with create false. The message must be longer than the path,
    // so it carries the engine's reason. The Database must stay closed, and the bytes must stay
    // unchanged or the file stay absent.
    const QByteArray real = test::readAll(makeCardFile("real.qvmdb"));
    // The real file must exceed 1500 bytes, or the truncated case would be the whole file.
    ASSERT_GT(real.size(), 1500);
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // none: the file does not exist
    };
    const QList<Case> cases = {
        {"text.qvmdb", QByteArray("These are not cards.\r\nJust a text file.\r\n").repeated(20)},
        {"truncated.qvmdb", real.left(1500)},
        {"zeros.qvmdb", QByteArray(4096, '\0')},
        {"missing.qvmdb", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        if (c.bytes)
            test::writeAll(file, *c.bytes);
        Database db;
        try {
            db.open(file, {.create = false});
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(file)) << e.text().toStdString();
            EXPECT_GT(e.text().size(), file.size() + 2) << "the engine's reason is missing";
        }
        EXPECT_FALSE(db.isOpen());
        if (c.bytes)
            EXPECT_EQ(test::readAll(file), *c.bytes);
        else
            EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_F(StoreTest, AnEngineErrorNamesTheFileTheReasonAndTheStatement)
{
    const QString file = makeCardFile("errors.qvmdb");
    Database db;
    db.open(file, {.create = false, .readOnly = true});
    struct Case {
        const char* name;
        std::function<void(Database&)> action;
        QString statement;
        QString reason;  // a part of the engine's text
    };
    const QList<Case> cases = {
        {"compile", [](Database& d) { d.prepare("SELECT nosuch FROM cards"); }, "SELECT nosuch FROM cards",
         "no such column"},
        {"bind", [](Database& d) { d.prepare("SELECT uid FROM cards WHERE rowid = ?").bind(2, qint64(1)); },
         "SELECT uid FROM cards WHERE rowid = ?", "range"},
        {"step", [](Database& d) { d.prepare("DELETE FROM cards").run(); }, "DELETE FROM cards", "readonly"},
        {"exec", [](Database& d) { d.exec("SELEC 1"); }, "SELEC 1", "syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action(db);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            const QStringList lines = e.text().split("\r\n");
            ASSERT_EQ(lines.size(), 3) << e.text().toStdString();
            EXPECT_EQ(lines[0], file);
            EXPECT_TRUE(lines[1].contains(c.reason)) << e.text().toStdString();
            EXPECT_EQ(lines[2], c.statement);
        }
    }
}

TEST_F(StoreTest, AWriteLockHeldElsewhereFailsAStoreAfterTheBusyTimeout)
{
    const QString file = makeCardFile("locked.qvmdb");
    Database db;
    db.open(file, {.create = false, .busyTimeoutMs = 200});
    CardFile cards(db);
    Database other;
    other.open(file, {.create = false});
    other.exec("BEGIN IMMEDIATE");

    CardRow row = titled("Blocked");
    QElapsedTimer timer;
    timer.start();
    try {
        cards.storeCard(row);
        ADD_FAILURE() << "stored while another connection held the write lock";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_BUSY);
        EXPECT_TRUE(e.text().contains("database is locked")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(file)) << e.text().toStdString();
    }
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(db.inTransaction());

    other.exec("COMMIT");
    CardRow later = titled("Later");
    cards.storeCard(later);
    EXPECT_TRUE(cards.cardExists(later.uid));
}

TEST_F(StoreTest, ARunStoppedByAnErrorKeepsWhatItWrote)
{
    const QString file = makeCardFile("run.qvmdb");
    Database db;
    db.open(file, {.create = false});
    CardFile cards(db);
    CardRow first = titled("First of the run");
    CardRow second = titled("Second of the run");
    try {
        Transaction tx(db);
        cards.storeCard(first);
        // A nested unit of work must not end the run's transaction.
        cards.deleteCard(first.uid + "-none");
        EXPECT_TRUE(db.inTransaction());
        cards.storeCard(second);
        throw std::runtime_error("stopped midway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db.inTransaction());

    Database reader;
    reader.open(file, {.create = false});
    CardFile seen(reader);
    EXPECT_TRUE(seen.cardExists(first.uid));
    EXPECT_TRUE(seen.cardExists(second.uid));
}

// A long run reads the file before it writes. Beside another program that
// is writing, its write transaction waits for that program and then runs;
// until its first statement it holds no lock, so a question asked first
// (a source's password) keeps nobody out.
TEST_F(StoreTest, AWriteRunWaitsForAnotherWriterAndLocksNothingBeforeItsFirstStatement)
{
    const QString file = makeCardFile("runs.qvmdb");
    // Two connections to one file: db runs the write transaction, and other plays the program
    // writing beside it.
    Database db;
    db.open(file, {.create = false});
    CardFile cards(db);
    Database other;
    other.open(file, {.create = false});
    CardFile otherCards(other);

    CardRow asked = titled("Added while the run asks");
    CardRow meanwhile = titled("Added by the other program");
    CardRow ours = titled("Added by the run");
    {
        Transaction run(db, Transaction::Kind::Write);
        EXPECT_TRUE(db.inTransaction());
        // The other connection can still store a card while the run is open, so beginning the run
        // took no lock.
        otherCards.storeCard(asked);

        // The other program holds the write lock and commits a moment later.
        other.exec("BEGIN IMMEDIATE");
        otherCards.storeCard(meanwhile);
        // The commit has to come from another thread, because this thread waits in the run's first
        // statement until the write lock is free.
        std::thread commitLater([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.exec("COMMIT");
        });
        try {
            // It waited: the other program's card is already there to read.
            EXPECT_EQ(cards.cardCount(), 22);
            cards.storeCard(ours);
            run.commit();
        } catch (const DbError& e) {
            ADD_FAILURE() << e.text().toStdString();
        }
        // The thread is joined before run goes out of scope, so the other connection is no longer
        // in use when the block ends.
        commitLater.join();
    }
    EXPECT_FALSE(db.inTransaction());
    for (const CardRow* card : {&asked, &meanwhile, &ours})
        EXPECT_TRUE(otherCards.cardExists(card->uid)) << card->title.toStdString();

    // A run that never touched the file leaves nothing open.
    {
        Transaction idle(db, Transaction::Kind::Write);
    }
    EXPECT_FALSE(db.inTransaction());
    // The other connection can take and release the write lock, so the idle run left no lock
    // behind.
    other.exec("BEGIN IMMEDIATE");
    other.exec("COMMIT");

    // A run that read and changed nothing ends while another program reads.
    db.setBusyTimeout(50);
    ReadLock reading(other);
    try {
        Transaction readOnly(db, Transaction::Kind::Write);
        EXPECT_EQ(cards.cardCount(), 23);
        readOnly.commit();
    } catch (const DbError& e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    EXPECT_FALSE(db.inTransaction());
}

// ---- archive names ---------------------------------------------------------

TEST(Archives, NamesFollowThePeriodAndTheDate)
{
    // Monthly and daily names pad with zeros. Weekly names use the ISO week number without
    // padding, but the date's calendar year. So 2021-01-01 gives 2021-week-53, and 2024-12-30
    // gives 2024-week-1. Never gives an empty path.
    const QString folder = "/data/Brevann Backups/";
    const QString file = "/home/u/Documents/cards.qvmdb";
    struct Case {
        ArchivePeriod period;
        QDate date;
        QString name;
    };
    const QList<Case> cases = {
        {ArchivePeriod::Monthly, QDate(2023, 5, 1), "cards_2023-05.backup"},
        {ArchivePeriod::Monthly, QDate(2023, 12, 31), "cards_2023-12.backup"},
        {ArchivePeriod::Weekly, QDate(2023, 5, 1), "cards_2023-week-18.backup"},
        {ArchivePeriod::Weekly, QDate(2021, 1, 1), "cards_2021-week-53.backup"},
        {ArchivePeriod::Weekly, QDate(2024, 12, 30), "cards_2024-week-1.backup"},
        {ArchivePeriod::Weekly, QDate(2023, 1, 9), "cards_2023-week-2.backup"},
        {ArchivePeriod::Daily, QDate(2023, 5, 1), "cards_2023-05-01.backup"},
        {ArchivePeriod::Daily, QDate(2021, 1, 1), "cards_2021-01-01.backup"},
        {ArchivePeriod::Never, QDate(2023, 5, 1), ""},
    };
    for (const Case& c : cases) {
        // A time just before midnight is used, and the name must still follow that same date.
        const QDateTime when(c.date, QTime(23, 59, 59));
        EXPECT_EQ(archiveFilePath(folder, file, c.period, when), c.name.isEmpty() ? QString() : folder + c.name)
            << c.date.toString(Qt::ISODate).toStdString() << " period " << int(c.period);
    }
    // Only the last extension goes.
    EXPECT_EQ(archiveFilePath(folder, "/x/my.cards.qvmdb", ArchivePeriod::Daily, QDateTime(QDate(2023, 5, 1), QTime())),
              folder + "my.cards_2023-05-01.backup");
}

TEST(Archives, BackupAndSafetyCopyNames)
{
    const QString folder = "/b/";
    const QString file = "/home/u/cards.qvmdb";
    EXPECT_EQ(backupFilePath(folder, file), "/b/cards.qvmdb.backup");

    struct Case {
        QDateTime when;
        QString suffix;
    };
    for (const Case& c : QList<Case>{{QDateTime(QDate(2023, 5, 1), QTime(14, 30, 9)), "_2023-05-01-143009"},
                                     {QDateTime(QDate(2021, 1, 2), QTime(0, 0, 0)), "_2021-01-02-000000"},
                                     {QDateTime(QDate(1999, 12, 31), QTime(23, 5, 7)), "_1999-12-31-230507"}}) {
        EXPECT_EQ(safetyCopySuffix(c.when), c.suffix);
        EXPECT_EQ(backupFilePath(folder, file, safetyCopySuffix(c.when)), "/b/cards.qvmdb" + c.suffix + ".backup");
    }
}

}  // namespace
}  // namespace brevann

namespace brevann {
namespace {

// Statements kept prepared for long runs: each use starts unbound and at the
// first row, two uses at once do not share one, and closing the connection
// while one is in use leaves it usable until it goes.
TEST(CachedStatements, EachUseStartsFreshAndClosingWhileInUseIsSafe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db;
    db.open(dir.path() + "/c.qvmdb");
    db.exec("CREATE TABLE t (v TEXT)");
    // Three inserts reuse one cached statement, each with a fresh binding.
    for (const char* v : {"a", "b", "c"})
        db.prepareCached("INSERT INTO t (v) VALUES (?)").bind(1, QString(v)).run();
    // Bindings do not carry over: an unbound parameter is NULL.
    db.prepareCached("INSERT INTO t (v) VALUES (?)").run();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t WHERE v IS NULL").toInt(), 1);

    const QString select = "SELECT v FROM t WHERE v IS NOT NULL ORDER BY v";
    {
        // outer is still reading when inner asks for the same SQL. inner must get its own
        // statement, starting at "a", while outer goes on to "b".
        Statement outer = db.prepareCached(select);
        ASSERT_TRUE(outer.step());
        EXPECT_EQ(outer.text(0), "a");
        Statement inner = db.prepareCached(select);
        ASSERT_TRUE(inner.step());
        EXPECT_EQ(inner.text(0), "a");
        ASSERT_TRUE(outer.step());
        EXPECT_EQ(outer.text(0), "b");
    }
    {
        // Left after one row last time: starts at the first row again.
        Statement again = db.prepareCached(select);
        ASSERT_TRUE(again.step());
        EXPECT_EQ(again.text(0), "a");
        // The connection closes while "again" is still alive. "again" is destroyed only at the end
        // of the block, which must not fail.
        db.close();
    }
    // After reopening, the cached statement for the same SQL works on the new connection and
    // starts at the first row.
    db.open(dir.path() + "/c.qvmdb");
    Statement reopened = db.prepareCached(select);
    ASSERT_TRUE(reopened.step());
    EXPECT_EQ(reopened.text(0), "a");
}

}  // namespace
}  // namespace brevann
