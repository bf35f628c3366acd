/*
 * Keeps a card file, an SQLite database of cards, groups, group memberships, ten bookmarks and
 * per-file settings. It checks that an opened database has the expected tables and columns and
 * creates the missing ones. Writes first pass requireWritable, which throws DbError on a file
 * opened read-only; in that mode missing tables become temporary tables so reads still work. Card
 * writes run applyStoreRule before binding. Reads go through readRow, which fills the computed
 * size and colour. Changes that take several statements run inside a Transaction that is committed
 * at the end.
 */
#include "store/CardFile.h"

#include <utility>

#include "services/TextHelpers.h"
#include "services/TimeStamps.h"
#include "store/CommaText.h"
#include "store/StoredText.h"

namespace brevann {

// Index i here, in kTableNames and in kTableColumns names the same table. createTransferTables
// uses only the first three.
const char* const kCreateTableStatements[5] = {
    "CREATE TABLE IF NOT EXISTS cards (uid string, title string, cardB blob, cardT string, cardX string, "
    "created string, modified string, phoneNr string, iconID integer, locked integer, location string, "
    "settings string)",
    "CREATE TABLE IF NOT EXISTS groups (uid string, title string, notes string)",
    "CREATE TABLE IF NOT EXISTS groupscards (cuid string, guid string)",
    "CREATE TABLE IF NOT EXISTS bookmarks (acNr integer, uid string, checkpoint string)",
    "CREATE TABLE IF NOT EXISTS fileSettings (key string, value string)",
};

const char* const kCreateIndexStatements[3] = {
    "CREATE INDEX IF NOT EXISTS cards_uid ON cards (uid)",
    "CREATE INDEX IF NOT EXISTS groupscards_cuid ON groupscards (cuid)",
    "CREATE INDEX IF NOT EXISTS groupscards_guid ON groupscards (guid)",
};

namespace {

// Index 0 must stay "cards": requireCardFile refuses a file only when that table is missing.
const char* const kTableNames[5] = {"cards", "groups", "groupscards", "bookmarks", "fileSettings"};

// The columns each table must have for the program to use it; a table may
// have more.
const QStringList kTableColumns[5] = {
    {"uid", "title", "cardB", "cardT", "cardX", "created", "modified", "phoneNr", "iconID", "locked", "location",
     "settings"},
    {"uid", "title", "notes"},
    {"cuid", "guid"},
    {"acNr", "uid", "checkpoint"},
    {"key", "value"},
};

// An index that cannot be made now (another process is writing, the
// folder is read only) is left for a later open: waiting the full busy
// time for it would hold the open up.
constexpr int kIndexBusyTimeoutMs = 200;

// The column order fixes the indexes readRow uses: 0 is rowid, 1 to 12 the stored columns.
const QString kCardColumns = QStringLiteral(
    "rowid, uid, title, cardB, cardT, cardX, created, modified, phoneNr, iconID, locked, location, settings");

// Whitespace-only counts as blank, so a uid of "  " gets a new guid.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

}  // namespace

void CardFile::requireWritable() const
{
    if (m_readOnly)
        throw DbError(m_db.path() + " is read only.");
}

// Table and column names are compared case-insensitively, and extra columns pass. A table that is
// absent gives no table_info rows, and present stays empty.
void CardFile::requireCardFile(bool emptyAllowed)
{
    const auto refuse = [this](const QString& reason) {
        throw DbError(m_db.path() + " is not a card file: " + reason + ".");
    };
    // A database with no schema entries at all is a new file and passes when emptyAllowed.
    if (emptyAllowed && m_db.scalar("SELECT count(*) FROM sqlite_master").toLongLong() == 0)
        return;
    for (int i = 0; i < 5; ++i) {
        const QString table = QString::fromLatin1(kTableNames[i]);
        QStringList present;
        // The names are the program's own: no outside text reaches the SQL.
        Statement info = m_db.prepare("PRAGMA main.table_info(" + table + ")");
        while (info.step())
            present.append(info.text(1));
        if (present.isEmpty()) {
            // Only the cards make a card file; a missing other table is
            // made empty on open.
            if (i == 0)
                refuse("it has no table \"cards\"");
            continue;
        }
        // A table that exists must have every listed column; the first missing one throws.
        for (const QString& column : kTableColumns[i])
            if (!present.contains(column, Qt::CaseInsensitive))
                refuse("its table \"" + table + "\" has no column \"" + column + "\"");
    }
}

void CardFile::createTables()
{
    // Nothing is written into a database of another program.
    requireCardFile(true);
    for (int i = 0; i < 5; ++i) {
        if (!m_readOnly) {
            m_db.exec(QString::fromLatin1(kCreateTableStatements[i]));
            continue;
        }
        Statement exists = m_db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        exists.bind(1, QString::fromLatin1(kTableNames[i]));
        exists.step();
        if (exists.int64(0) == 0) {
            QString sql = QString::fromLatin1(kCreateTableStatements[i]);
            // The temporary table lives in the connection's temp schema and is gone when the
            // connection closes.
            sql.replace("CREATE TABLE IF NOT EXISTS", "CREATE TEMP TABLE IF NOT EXISTS");
            m_db.exec(sql);
        }
    }
    if (!m_readOnly)
        createIndexes();
}

void CardFile::createIndexes()
{
    // The caller's busy timeout is restored at the end, also when making an index failed, because
    // the catch below swallows DbError.
    const int busyTimeout = m_db.busyTimeout();
    m_db.setBusyTimeout(kIndexBusyTimeoutMs);
    try {
        for (const char* sql : kCreateIndexStatements)
            m_db.exec(QString::fromLatin1(sql));
    } catch (const DbError&) {
        // The file works without them, only look-ups by uid scan.
        if (m_db.inTransaction()) {
            try {
                m_db.exec("ROLLBACK");
            } catch (const DbError&) {
            }
        }
    }
    m_db.setBusyTimeout(busyTimeout);
}

// The table counts as whole only with exactly ten rows whose acNr values are 0 to 9, each once.
// Eleven rows, or rows 0 to 8 plus a duplicate, are rebuilt, which clears every stored uid and
// checkpoint.
void CardFile::ensureBookmarks()
{
    Statement check =
        m_db.prepare("SELECT count(*), count(DISTINCT CASE WHEN acNr BETWEEN 0 AND 9 THEN acNr END) FROM bookmarks");
    check.step();
    if (check.int64(0) == 10 && check.int64(1) == 10)
        return;
    // Releases the counting statement so no read is still open when the rewrite starts.
    check = Statement();
    Transaction tx(m_db);
    m_db.exec("DELETE FROM bookmarks");
    Statement insert = m_db.prepare("INSERT INTO bookmarks (acNr, uid, checkpoint) VALUES (?, NULL, NULL)");
    for (int n = 0; n < 10; ++n) {
        insert.bind(1, n);
        insert.run();
    }
    tx.commit();
}

// Fills what the row lacks before a write: a missing locked becomes 0 and a missing iconID -1. A
// blank uid or created gets a new value. modified is stamped unless keepModified; a kept but blank
// modified is stamped at the end. The location is rewritten for the locale before guardText runs
// on it.
void CardFile::applyStoreRule(CardRow& row, const StoreOptions& options)
{
    if (isBlank(row.uid))
        row.uid = newGuid();
    if (!row.locked)
        row.locked = 0;
    if (!row.iconID)
        row.iconID = -1;
    if (isBlank(row.created))
        row.created = nowTimestamp();
    if (!options.keepModified)
        row.modified = nowTimestamp();
    row.location = rewriteLocation(row.location, options.locale);
    row.title = guardTitle(row.title);
    // The same guard keeps the other free-text columns as typed.
    row.phoneNr = guardText(row.phoneNr);
    row.location = guardText(row.location);
    if (isBlank(row.modified))
        row.modified = nowTimestamp();
}

void CardFile::storeCard(CardRow& row, const StoreOptions& options)
{
    requireWritable();
    requireCopiesWithinLimit(row);
    // A row that brings its own uid may already be stored; a fresh one is not.
    const bool broughtUid = !isBlank(row.uid);
    applyStoreRule(row, options);
    // The column is NULL when it holds no pair: removing the last pair
    // (the colour reset) leaves "" in the row, which must not be written.
    if (!row.settings.isNull() && parseCommaText(row.settings).isEmpty())
        row.settings = QString();
    // Only a row with its own uid and no rowid is looked up; if no card has that uid, rowidOfUid
    // gives 0 and the row is inserted. With options.newUid, the row is inserted as a new card.
    if (row.rowid == 0 && broughtUid && !options.newUid)
        row.rowid = rowidOfUid(row.uid);
    Statement st = row.rowid == 0
        ? m_db.prepareCached("INSERT INTO cards (uid, title, cardB, cardT, cardX, created, modified, phoneNr, "
                             "iconID, locked, location, settings) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
        : m_db.prepareCached("UPDATE cards SET uid=?, title=?, cardB=?, cardT=?, cardX=?, created=?, modified=?, "
                             "phoneNr=?, iconID=?, locked=?, location=?, settings=? WHERE rowid=?");
    st.bind(1, row.uid).bind(2, row.title).bind(3, row.cardB).bind(4, row.cardT).bind(5, row.cardX);
    st.bind(6, row.created).bind(7, row.modified).bind(8, row.phoneNr);
    st.bind(9, row.iconID).bind(10, row.locked).bind(11, row.location).bind(12, row.settings);
    if (row.rowid != 0)
        st.bind(13, row.rowid);
    st.run();
    // An inserted row takes the engine's new rowid, so the caller can store it again as an update.
    if (row.rowid == 0)
        row.rowid = m_db.lastInsertRowId();
    // Keep the computed values in step with what was written.
    row.c_color = cardColorOf(row.settings);
    // c_size adds cardB's bytes, the character counts of the texts and the digit counts of iconID
    // and locked. E.g. iconID -1 adds 2 and locked 0 adds 1. Dereferencing is possible because
    // applyStoreRule filled both.
    qint64 size = row.cardB.size();
    for (const QString* text : {&row.uid, &row.title, &row.cardT, &row.cardX, &row.created, &row.modified, &row.phoneNr,
                                &row.location, &row.settings})
        size += text->size();
    size += QString::number(*row.iconID).size() + QString::number(*row.locked).size();
    row.c_size = size;
}

void CardFile::requireCopiesWithinLimit(const CardRow& row) const
{
    // A limit of 0 or below turns the check off.
    if (m_maxCopyLength <= 0)
        return;
    // cardT is checked before cardX, sizes are in QString characters, and the first copy over the
    // limit throws.
    for (const auto& [text, what] : {std::pair{&row.cardT, "plain-text copy"}, std::pair{&row.cardX, "HTML copy"}}) {
        if (text->size() <= m_maxCopyLength)
            continue;
        throw DbError("Card \"" + row.title + "\" was not stored: its " + QLatin1String(what) + " has "
                      + QString::number(text->size()) + " characters, more than the " + QString::number(m_maxCopyLength)
                      + " that \"Max String Size (KB)\" in Options allows.");
    }
}

// Every field of row is overwritten, so one row can be reused across calls. c_size sums the
// rendered lengths of columns 1 to 12 and leaves rowid out.
void CardFile::readRow(const Statement& st, CardRow& row)
{
    row.rowid = st.int64(0);
    row.uid = st.text(1);
    row.title = st.text(2);
    row.cardB = st.blob(3);
    row.cardT = st.text(4);
    row.cardX = st.text(5);
    row.created = st.text(6);
    row.modified = st.text(7);
    row.phoneNr = st.text(8);
    row.iconID = st.optionalInt(9);
    row.locked = st.optionalInt(10);
    row.location = st.text(11);
    row.settings = st.text(12);
    row.c_size = 0;
    for (int c = 1; c <= 12; ++c)
        row.c_size += st.renderedLength(c);
    row.c_color = cardColorOf(row.settings);
}

// Fast path: row id 5 is used only if it still holds uid, which is compared on the view before
// anything is copied. A rowid of 0 or less, or a row holding another card, falls back to the
// lookup by uid.
bool CardFile::readCard(qint64 rowid, const QString& uid, CardRow& row)
{
    if (rowid > 0) {
        // Cached: exports and searches read every card this way.
        Statement st = m_db.prepareCached("SELECT " + kCardColumns + " FROM cards WHERE rowid = ?");
        st.bind(1, rowid);
        if (st.step() && st.textView(1) == QStringView(uid)) {
            readRow(st, row);
            return true;
        }
    }
    return readCardByUid(uid, row);
}

bool CardFile::readCardByUid(const QString& uid, CardRow& row)
{
    // With duplicate uids, the one row the engine returns first is read.
    Statement st = m_db.prepareCached("SELECT " + kCardColumns + " FROM cards WHERE uid = ? LIMIT 1");
    st.bind(1, uid);
    if (!st.step())
        return false;
    readRow(st, row);
    return true;
}

bool CardFile::readCardByTitle(const QString& title, CardRow& row)
{
    // Exact match on the title as stored; the text is bound as given.
    Statement st = m_db.prepare("SELECT " + kCardColumns + " FROM cards WHERE title = ? LIMIT 1");
    st.bind(1, title);
    if (!st.step())
        return false;
    readRow(st, row);
    return true;
}

// 0 when no card has uid, which storeCard reads as "insert".
qint64 CardFile::rowidOfUid(const QString& uid)
{
    Statement st = m_db.prepareCached("SELECT rowid FROM cards WHERE uid = ? LIMIT 1");
    st.bind(1, uid);
    return st.step() ? st.int64(0) : 0;
}

qint64 CardFile::cardCount()
{
    return m_db.scalar("SELECT count(*) FROM cards").toLongLong();
}

void CardFile::deleteCard(const QString& uid, qint64 rowid)
{
    requireWritable();
    Transaction tx(m_db);
    // Memberships go first, in the same transaction, so no membership outlives its card.
    m_db.prepareCached("DELETE FROM groupscards WHERE cuid = ?").bind(1, uid).run();
    bool done = false;
    if (rowid > 0) {
        // Both rowid and uid must match, so a rowid now holding another card deletes nothing.
        m_db.prepareCached("DELETE FROM cards WHERE rowid = ? AND uid = ?").bind(1, rowid).bind(2, uid).run();
        done = m_db.changes() > 0;
    }
    // The row id no longer holds the card (another program rewrote the
    // table): the card is looked for by its uid.
    if (!done)
        m_db.prepareCached("DELETE FROM cards WHERE uid = ?").bind(1, uid).run();
    tx.commit();
}

void CardFile::forEachListRow(const std::function<void(const CardListRow&)>& callback, bool withStamps,
                              const QString& groupUid)
{
    // Without stamps, created and modified stay empty views in every row.
    QString sql = withStamps ? QStringLiteral("SELECT cards.rowid, cards.uid, cards.title, cards.iconID, "
                                              "cards.created, cards.modified FROM cards")
                             : QStringLiteral("SELECT cards.rowid, cards.uid, cards.title, cards.iconID FROM cards");
    if (!groupUid.isEmpty())
        sql += QStringLiteral(" INNER JOIN groupscards ON cards.uid = groupscards.cuid WHERE groupscards.guid = ?");
    Statement st = m_db.prepare(sql);
    if (!groupUid.isEmpty())
        st.bind(1, groupUid);
    CardListRow row;
    while (st.step()) {
        row.rowid = st.int64(0);
        row.uid = st.textView(1);
        row.title = st.textView(2);
        // A NULL iconID is reported as -1, the value applyStoreRule gives a missing one.
        row.iconID = st.isNull(3) ? -1 : int(st.int64(3));
        if (withStamps) {
            row.created = st.textView(4);
            row.modified = st.textView(5);
        }
        callback(row);
    }
}

// A missing key and a NULL value both give an empty string.
QString CardFile::getFileSetting(const QString& key)
{
    Statement st = m_db.prepare("SELECT value FROM fileSettings WHERE key = ? LIMIT 1");
    st.bind(1, key);
    if (!st.step())
        return QString(QLatin1String(""));
    const QString value = st.text(0);
    return value.isNull() ? QString(QLatin1String("")) : value;
}

void CardFile::setFileSetting(const QString& key, const QString& value)
{
    // On a read-only file the call does nothing and throws nothing, unlike the card and group
    // writes.
    if (m_readOnly)
        return;
    Statement update = m_db.prepare("UPDATE fileSettings SET value = ? WHERE key = ?");
    update.bind(1, value).bind(2, key).run();
    // changes() counts the rows matched by the UPDATE, so a key already stored is never inserted
    // again, even when its value is the same.
    if (m_db.changes() == 0)
        m_db.prepare("INSERT INTO fileSettings (key, value) VALUES (?, ?)").bind(1, key).bind(2, value).run();
}

QList<CardFile::Group> CardFile::groups()
{
    QList<Group> list;
    // Rows come in table order; nothing sorts them.
    Statement st = m_db.prepare("SELECT rowid, uid, title, notes FROM groups");
    while (st.step())
        list.append({st.int64(0), st.text(1), st.text(2), st.text(3)});
    return list;
}

bool CardFile::readGroup(const QString& uid, Group& group)
{
    Statement st = m_db.prepare("SELECT rowid, uid, title, notes FROM groups WHERE uid = ? LIMIT 1");
    st.bind(1, uid);
    if (!st.step())
        return false;
    group = {st.int64(0), st.text(1), st.text(2), st.text(3)};
    return true;
}

bool CardFile::readGroupByTitle(const QString& title, Group& group)
{
    Statement st = m_db.prepare("SELECT rowid, uid, title, notes FROM groups WHERE title = ? LIMIT 1");
    // The title is guarded the same way addGroup and updateGroup store it, so a typed title finds
    // its stored form.
    st.bind(1, guardText(title));
    if (!st.step())
        return false;
    group = {st.int64(0), st.text(1), st.text(2), st.text(3)};
    return true;
}

void CardFile::addGroup(Group& group)
{
    requireWritable();
    // uid, title and notes are written back into group, and so is the new rowid after the insert.
    if (isBlank(group.uid))
        group.uid = newGuid();
    group.title = guardText(group.title);
    group.notes = guardText(group.notes);
    m_db.prepare("INSERT INTO groups (uid, title, notes) VALUES (?, ?, ?)")
        .bind(1, group.uid)
        .bind(2, group.title)
        .bind(3, group.notes)
        .run();
    group.rowid = m_db.lastInsertRowId();
}

void CardFile::updateGroup(const Group& group)
{
    requireWritable();
    // Matched by uid; an unknown uid updates nothing and raises no error.
    m_db.prepare("UPDATE groups SET title = ?, notes = ? WHERE uid = ?")
        .bind(1, guardText(group.title))
        .bind(2, guardText(group.notes))
        .bind(3, group.uid)
        .run();
}

void CardFile::deleteGroup(const QString& uid)
{
    requireWritable();
    Transaction tx(m_db);
    // Memberships of the group go first; the cards themselves are kept.
    m_db.prepare("DELETE FROM groupscards WHERE guid = ?").bind(1, uid).run();
    m_db.prepare("DELETE FROM groups WHERE uid = ?").bind(1, uid).run();
    tx.commit();
}

bool CardFile::membershipExists(const QString& groupUid, const QString& cardUid)
{
    Statement st = m_db.prepareCached("SELECT 1 FROM groupscards WHERE guid = ? AND cuid = ? LIMIT 1");
    st.bind(1, groupUid).bind(2, cardUid);
    return st.step();
}

bool CardFile::addMembership(const QString& groupUid, const QString& cardUid)
{
    requireWritable();
    // An empty group uid and a pair already stored both give false, and nothing is written.
    if (groupUid.isEmpty() || membershipExists(groupUid, cardUid))
        return false;
    insertMembership(groupUid, cardUid);
    return true;
}

// No duplicate check, unlike addMembership.
void CardFile::insertMembership(const QString& groupUid, const QString& cardUid)
{
    requireWritable();
    m_db.prepareCached("INSERT INTO groupscards (cuid, guid) VALUES (?, ?)").bind(1, cardUid).bind(2, groupUid).run();
}

QMultiHash<QString, QString> CardFile::memberships()
{
    // Keyed by card uid with group uids as values; a card in three groups gives three entries.
    QMultiHash<QString, QString> pairs;
    Statement st = m_db.prepare("SELECT cuid, guid FROM groupscards");
    while (st.step())
        pairs.insert(st.text(0), st.text(1));
    return pairs;
}

bool CardFile::removeMembership(const QString& groupUid, const QString& cardUid)
{
    requireWritable();
    m_db.prepare("DELETE FROM groupscards WHERE guid = ? AND cuid = ?").bind(1, groupUid).bind(2, cardUid).run();
    // True when at least one row was removed; duplicate rows of the pair all go.
    return m_db.changes() > 0;
}

QStringList CardFile::groupsOfCard(const QString& cardUid)
{
    QStringList list;
    // Sorted by group uid, so the order is the same on every call.
    Statement st = m_db.prepare("SELECT guid FROM groupscards WHERE cuid = ? ORDER BY guid");
    st.bind(1, cardUid);
    while (st.step())
        list.append(st.text(0));
    return list;
}

int CardFile::memberCount(const QString& groupUid)
{
    // Only cards that exist count, as in the group's list: a membership row
    // left behind by another program must not inflate the number.
    Statement st = m_db.prepare(
        "SELECT count(DISTINCT groupscards.cuid) FROM groupscards INNER JOIN cards ON cards.uid = groupscards.cuid "
        "WHERE groupscards.guid = ?");
    st.bind(1, groupUid);
    st.step();
    return int(st.int64(0));
}

void CardFile::writeBookmark(int acNr, const QString& uid, const QString& checkpoint)
{
    // Only updates, so it relies on ensureBookmarks having made the rows 0 to 9; any other acNr
    // changes nothing.
    m_db.prepare("UPDATE bookmarks SET uid = ?, checkpoint = ? WHERE acNr = ?")
        .bind(1, uid)
        .bind(2, checkpoint)
        .bind(3, acNr)
        .run();
}

QList<CardFile::Bookmark> CardFile::bookmarks()
{
    QList<Bookmark> list;
    // Ordered by acNr, so index n of the list is bookmark n when the table is whole.
    Statement st = m_db.prepare("SELECT acNr, uid, checkpoint FROM bookmarks ORDER BY acNr");
    while (st.step())
        list.append({int(st.int64(0)), st.text(1), st.text(2)});
    return list;
}

// ---- whole-table scans

void CardFile::forEachRow(const std::function<void(CardRow&)>& callback)
{
    Statement st = m_db.prepare("SELECT " + kCardColumns + " FROM cards");
    // One row object is filled for every card. Changes the callback makes to it are not written
    // back.
    CardRow row;
    while (st.step()) {
        readRow(st, row);
        callback(row);
    }
}

// Walks the cards one by one in rowid order. Start with after 0 and last from lastRowid(), then
// pass each row's rowid as the next after. Cards inserted above last during the walk are not
// visited.
bool CardFile::readRowAfter(qint64 after, qint64 last, CardRow& row)
{
    Statement st = m_db.prepareCached("SELECT " + kCardColumns
                                      + " FROM cards WHERE rowid > ? AND rowid <= ? ORDER BY rowid LIMIT 1");
    st.bind(1, after).bind(2, last);
    if (!st.step())
        return false;
    readRow(st, row);
    return true;
}

qint64 CardFile::lastRowid()
{
    return m_db.scalar("SELECT max(rowid) FROM cards").toLongLong();
}

bool CardFile::hasTable(const QString& name)
{
    // The name is compared without regard to case.
    Statement st = m_db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    st.bind(1, name);
    return st.step();
}

void CardFile::forEachMembership(const std::function<void(const QString& groupUid, const QString& cardUid)>& callback)
{
    // Ordered by group uid, then by card uid.
    Statement st = m_db.prepare("SELECT guid, cuid FROM groupscards ORDER BY guid, cuid");
    while (st.step())
        callback(st.text(0), st.text(1));
}

// Makes only the cards, groups and groupscards tables, without a schema check, indexes or a
// read-only check.
void CardFile::createTransferTables()
{
    for (int i = 0; i < 3; ++i)
        m_db.exec(QString::fromLatin1(kCreateTableStatements[i]));
}

// Bypasses applyStoreRule: the values are bound as the row holds them, the engine picks the rowid,
// and the row's rowid and computed fields are ignored. The copy-length limit still applies.
void CardFile::insertRowAsIs(const CardRow& row)
{
    requireWritable();
    requireCopiesWithinLimit(row);
    Statement st = m_db.prepareCached("INSERT INTO cards (uid, title, cardB, cardT, cardX, created, modified, "
                                      "phoneNr, iconID, locked, location, settings) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    st.bind(1, row.uid).bind(2, row.title).bind(3, row.cardB).bind(4, row.cardT);
    st.bind(5, row.cardX).bind(6, row.created).bind(7, row.modified).bind(8, row.phoneNr);
    st.bind(9, row.iconID).bind(10, row.locked).bind(11, row.location).bind(12, row.settings);
    st.run();
}

bool CardFile::compactionPays()
{
    const qint64 pages = m_db.scalar("PRAGMA page_count").toLongLong();
    const qint64 free = m_db.scalar("PRAGMA freelist_count").toLongLong();
    const qint64 pageSize = m_db.scalar("PRAGMA page_size").toLongLong();
    // Compaction pays when a quarter or more of the pages are free, or when the free space exceeds
    // 64 MiB. E.g. 250 free of 1000 pages passes (250 × 4 = 1000). 20000 free pages of 4096 bytes
    // are 81,920,000 bytes and pass at any ratio.
    return free > 0 && (free * 4 >= pages || free * pageSize > 64ll * 1024 * 1024);
}

void CardFile::writeAsPrivateCopy()
{
    requireWritable();
    // No journal at all: one kept in memory would hold the original of
    // every page the run changes, as much as the whole file.
    m_db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
}

void CardFile::compact(const std::function<void()>& tick)
{
    requireWritable();
    // The overload taking tick is used only when one is given.
    if (tick)
        m_db.exec("VACUUM", tick);
    else
        m_db.exec("VACUUM");
}

}  // namespace brevann
