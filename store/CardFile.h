#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

#include "store/CardRow.h"
#include "store/Database.h"

namespace brevann {

// The five tables of a card file. They are created with IF NOT EXISTS on
// every open, in this order, so a file lacking a table gains an empty one
// and existing tables are never altered.
extern const char* const kCreateTableStatements[5];
// The indexes that keep look-ups by card uid and group memberships from
// scanning the tables. A file may lack them: they are made when the file is
// opened writable, and nothing depends on them but speed.
extern const char* const kCreateIndexStatements[3];

// What the store rule needs to know about the operation in progress.
struct StoreOptions {
    // An import or an Android synchronisation runs: the incoming `modified`
    // stays (the current time is used only when it is blank).
    bool keepModified = false;
    // The caller knows that no stored card has the row's uid, so the
    // look-up is left out (it scans a file that lacks the indexes).
    bool newUid = false;
    QLocale locale = QLocale();
};

// One entry of the card list: the few columns the list needs.
struct CardListRow {
    qint64 rowid = 0;
    QStringView uid;
    QStringView title;
    int iconID = -1;
    QStringView created;
    QStringView modified;
};

// The card file's tables over an open connection: cards, groups'
// memberships (as far as card deletion needs them), bookmarks and the
// per-file settings. A file opened read-only refuses every write except to
// the bookmarks.
class CardFile {
public:
    explicit CardFile(Database& db) : m_db(db) { }

    Database& db() { return m_db; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The longest plain-text (cardT) or HTML (cardX) copy a write accepts,
    // in characters; 0: no limit. A longer copy is refused with a message
    // rather than cut, since a cut copy would silently lose the card's end.
    // Reads are never cut.
    void setMaxCopyLength(qsizetype characters) { m_maxCopyLength = characters; }
    qsizetype maxCopyLength() const { return m_maxCopyLength; }
    // Throws DbError naming the card when its cardT or cardX is longer than
    // the limit.
    void requireCopiesWithinLimit(const CardRow& row) const;

    // Throws DbError ("... is not a card file: ...") unless the database
    // has a cards table and every one of the five tables it has holds the
    // columns the program uses. A database without any table passes when
    // emptyAllowed (it becomes a new card file). Reads only.
    void requireCardFile(bool emptyAllowed);
    // Checks the file as requireCardFile(true) does, then runs the five
    // CREATE TABLE statements (on a read-only file, a missing table is made
    // as a temporary one instead, so nothing is written) and, on a writable
    // file, makes the indexes when it can.
    void createTables();
    // Makes the indexes; one that cannot be made now is left out.
    void createIndexes();
    // Exactly ten bookmark rows, acNr 0 to 9; anything else is replaced by
    // ten free bookmarks.
    void ensureBookmarks();

    // The store rule's eight steps on row, in order; no write.
    static void applyStoreRule(CardRow& row, const StoreOptions& options);
    // Applies the store rule and writes the row (insert when rowid is 0 and
    // no row with its uid exists, else update). Throws DbError.
    void storeCard(CardRow& row, const StoreOptions& options = {});
    // Reads one card by its row id, checking the uid; falls back to a search
    // by uid when the row id no longer holds that card. False when missing.
    bool readCard(qint64 rowid, const QString& uid, CardRow& row);
    bool readCardByUid(const QString& uid, CardRow& row);
    bool readCardByTitle(const QString& title, CardRow& row);
    qint64 rowidOfUid(const QString& uid);
    bool cardExists(const QString& uid) { return rowidOfUid(uid) != 0; }
    qint64 cardCount();
    // Deletes the card and, first, its group memberships. A known rowid
    // spares the search by uid.
    void deleteCard(const QString& uid, qint64 rowid = 0);

    // Streams the list columns of the cards in view in the engine's order:
    // every card, or the members of group groupUid. The views in
    // CardListRow are valid only during the callback.
    void forEachListRow(const std::function<void(const CardListRow&)>& callback, bool withStamps,
                        const QString& groupUid = {});

    QString getFileSetting(const QString& key);
    // Nothing is written on a read-only file. One row per key.
    void setFileSetting(const QString& key, const QString& value);

    // ---- groups and memberships
    struct Group {
        qint64 rowid = 0;
        QString uid;
        QString title;  // as stored (a number title keeps its U+00A0)
        QString notes;
    };
    // Every group in storage order.
    QList<Group> groups();
    bool readGroup(const QString& uid, Group& group);
    // The group whose stored title equals title (after the number guard).
    bool readGroupByTitle(const QString& title, Group& group);
    // Appends a group with a new uid (title and notes guarded); the row
    // gets its uid and rowid.
    void addGroup(Group& group);
    // Writes title and notes of the group with this uid.
    void updateGroup(const Group& group);
    // Deletes the group's memberships first, then the group.
    void deleteGroup(const QString& uid);
    bool membershipExists(const QString& groupUid, const QString& cardUid);
    // False when the group uid is empty or the pair exists already.
    bool addMembership(const QString& groupUid, const QString& cardUid);
    // Writes the pair without looking: for callers that know every pair.
    void insertMembership(const QString& groupUid, const QString& cardUid);
    // Every pair, card uid -> group uid.
    QMultiHash<QString, QString> memberships();
    // Whether there was such a row.
    bool removeMembership(const QString& groupUid, const QString& cardUid);
    // The uids of the groups the card belongs to.
    QStringList groupsOfCard(const QString& cardUid);
    // The number of existing cards in the group.
    int memberCount(const QString& groupUid);

    // Bookmark rows: uid and checkpoint of bookmark acNr (null when free).
    struct Bookmark {
        int acNr = 0;
        QString uid;
        QString checkpoint;
    };
    QList<Bookmark> bookmarks();
    // Bookmarks may be written also on a read-only file.
    void writeBookmark(int acNr, const QString& uid, const QString& checkpoint);

    // ---- whole-table scans, each one statement whose rows are streamed
    // Every card row in the engine's order, with the values computed on
    // read; the callback may take the row's contents.
    void forEachRow(const std::function<void(CardRow&)>& callback);
    // The card with the lowest row id above after and not above last: a
    // table read row by row, each row in a statement of its own, so no lock
    // is held between rows. False when there is none.
    bool readRowAfter(qint64 after, qint64 last, CardRow& row);
    // The highest row id of the cards, 0 without cards.
    qint64 lastRowid();
    bool hasTable(const QString& name);
    // Every membership pair, ordered by group uid, then card uid.
    void forEachMembership(const std::function<void(const QString& groupUid, const QString& cardUid)>& callback);

    // ---- the transfer file of copied cards, compaction
    // A transfer file holds the cards, groups and memberships tables only.
    void createTransferTables();
    // Writes the row as it is, uid and stamps included, without the store
    // rule: a card copied between files stays the same card.
    void insertRowAsIs(const CardRow& row);
    // Whether rebuilding the file pays: its free pages make at least a
    // quarter of it, or more than 64 MB.
    bool compactionPays();
    // Rebuilds the file without its free pages; tick is called now and then
    // while the engine works.
    void compact(const std::function<void()>& tick = {});
    // For a file nobody else sees until it is complete, and that is thrown
    // away when anything fails: no rollback journal and no waiting for the
    // disk at each commit. The caller syncs the finished file.
    void writeAsPrivateCopy();

private:
    void requireWritable() const;
    static void readRow(const Statement& st, CardRow& row);

    Database& m_db;
    bool m_readOnly = false;
    qsizetype m_maxCopyLength = 0;
};

}  // namespace brevann
