#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "store/DbError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace brevann {

class Database;

// A prepared statement. Values reach SQL only through bind(); texts travel
// as UTF-16, which is the encoding new card files use.
class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters are numbered from 1. A null QString / QByteArray binds NULL.
    Statement& bind(int index, const QString& text);
    Statement& bind(int index, const QByteArray& blob);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, qint64(value)); }
    Statement& bind(int index, std::optional<qint64> value);
    Statement& bindNull(int index);

    // Runs one step: true while a row is available.
    bool step();
    // Runs to completion (for statements without result rows).
    void run();
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    // The column rendered as text (numbers in the engine's text form); null when NULL.
    QString text(int column) const;
    // The text without copying: valid until the next step/reset.
    QStringView textView(int column) const;
    QByteArray blob(int column) const;
    qint64 int64(int column) const;
    std::optional<qint64> optionalInt(int column) const;
    // The length of the column's value rendered as text: bytes for a blob,
    // characters (UTF-16 units) for text, digits and sign for numbers, 0 for NULL.
    qint64 renderedLength(int column) const;

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt, bool cached = false) : m_db(db), m_stmt(stmt), m_cached(cached) { }
    void check(int rc) const;
    // Finalises the statement, or hands a cached one back to its connection.
    void drop();

    Database* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_cached = false;
};

// One connection to a card file (SQLCipher through the sqlite3 API).
class Database {
public:
    struct OpenOptions {
        bool create = true;  // create a missing file (in UTF-16)
        bool readOnly = false;
        int busyTimeoutMs = 5000;
    };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens path; throws DbError naming the file when it cannot be opened or
    // is not a database. Closes a previously open file first. A file whose
    // folder cannot be written is opened read-only (see isReadOnly()).
    // key: the password text of a protected file (FileCipher::kFastModePrefix
    // in front selects the fast mode); empty for a plain file.
    void open(const QString& path, const OpenOptions& options, const QString& key = QString());
    void open(const QString& path) { open(path, OpenOptions{}); }
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    const QString& path() const { return m_path; }
    // How long a statement waits for another process's lock before it fails.
    int busyTimeout() const { return m_busyTimeoutMs; }
    void setBusyTimeout(int ms);

    Statement prepare(const QString& sql);
    // The same, kept prepared for the next call with the same SQL: for
    // statements run once per card in long runs. The statement must not
    // outlive the connection; a second one of the same SQL while the first
    // is in use is prepared afresh.
    Statement prepareCached(const QString& sql);
    // Runs one or more statements without parameters (fixed SQL only).
    void exec(const QString& sql);
    // The same, calling tick now and then while the engine works (a long
    // VACUUM keeps the progress window painted this way). tick must not
    // use this connection.
    void exec(const QString& sql, const std::function<void()>& tick);

    // Runs hook once, just before the first statement that would change the
    // file; close() forgets it. A copy taken by the hook holds the file as
    // it was before this connection wrote anything.
    void setBeforeFirstWrite(std::function<void()> hook) { m_beforeFirstWrite = std::move(hook); }
    bool watchesFirstWrite() const { return bool(m_beforeFirstWrite); }
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    // Rows inserted, changed or deleted through this connection since it opened.
    qint64 totalChanges() const;
    // True also while a write transaction waits for its first statement
    // (see beginWriteOnFirstUse).
    bool inTransaction() const;
    // Opens a write transaction (BEGIN IMMEDIATE) just before the next
    // statement runs, not now: a run may still ask a question (a source's
    // password) before it touches the file, and holds no lock meanwhile.
    void beginWriteOnFirstUse();
    // Drops a write transaction that beginWriteOnFirstUse() put off and no
    // statement began: true when there was one (there is nothing to end).
    bool dropPendingWrite();

    // The engine's text encoding of the open file: "UTF-16le", "UTF-8", ...
    QString encoding();

    // A handle of the open file for reading its bytes (a plain copy), opened
    // at the first call and kept open as long as the connection: closing any
    // handle of the file would drop every lock this process holds on it, and
    // another program could then write into the middle of a transaction. Only
    // the connection that is the file's one user in this process asks for it
    // (the session's); -1 when there is none.
    int fileHandle();

    // Copies the open database to target through the engine's online backup;
    // the copy of a protected file is protected with the same key.
    void backupTo(const QString& targetPath);

    // The password text the open file was opened with; empty when plain.
    const QString& key() const { return m_key; }
    // Attaches path as schema (a fixed name from the program, never user
    // input) with the password text key, the cipher settings of its mode
    // applied; an empty key attaches a plain file.
    void attachKeyed(const QString& path, const QString& schema, const QString& key);

    // SQLCipher's version text, empty when the linked engine cannot encrypt
    // (then the program must not run: keys would silently be ignored).
    static QString cipherVersion();

    // Whether the path still names the file this connection opened. Another
    // program that puts a new file in its place (a password set or removed)
    // leaves this connection on the old one, where a write would be lost.
    bool stillAtPath() const;

    sqlite3* handle() const { return m_db; }
    // Throws DbError with the file name, the engine's text for rc and what
    // was being done (the statement text), one per line.
    [[noreturn]] void fail(int rc, const QString& what) const;

private:
    friend class Statement;
    void release(sqlite3_stmt* stmt);
    void openOnce(const QString& path, const OpenOptions& options, const QString& key);
    sqlite3_stmt* compile(const QString& sql);
    // Whether any statement of sql would change the file.
    bool writesFile(const QByteArray& sql);
    void aboutToWrite();
    // Runs the write transaction beginWriteOnFirstUse() put off.
    void beginPendingWrite();
    // Keys the connection, or the attached schema, and applies the cipher
    // settings the password text's mode asks for.
    static void keyConnection(sqlite3* db, const QString& key);
    static void applyCipherSettings(sqlite3* db, const QString& schema, const QString& key);
    // The engine's commit hook: a commit into a file that is no longer at
    // its path is turned into a rollback.
    static int refuseCommitIfReplaced(void* self);

    struct FileId {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileId&) const = default;
    };
    static std::optional<FileId> fileIdOf(const QString& path);

    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_key;
    bool m_readOnly = false;
    int m_busyTimeoutMs = 0;
    QHash<QString, sqlite3_stmt*> m_cache;
    // Cached statements handed out and not yet given back.
    QSet<sqlite3_stmt*> m_inUse;
    // Cached statements still in use when the connection closed.
    QSet<sqlite3_stmt*> m_orphans;
    std::function<void()> m_beforeFirstWrite;
    bool m_pendingWrite = false;
    int m_fileHandle = -1;
    // The file the connection opened; empty for one that is not a file.
    std::optional<FileId> m_fileId;
    // Set by the commit hook when it refused a commit.
    mutable bool m_replaced = false;
};

// Keeps a run of writes in one transaction: committed by commit() or when the
// run ends by an exception (what was written stays); nests by doing nothing
// when a transaction is already open.
class Transaction {
public:
    enum class Kind {
        // Locks the file from its first read or write on.
        Deferred,
        // Takes the write lock at its first statement, waiting for another
        // program's write to end: a long run that reads before it writes
        // would otherwise be refused the lock when it first writes beside
        // another writer.
        Write,
    };
    explicit Transaction(Database& db, Kind kind = Kind::Deferred);
    ~Transaction();
    void commit();

private:
    // How the owned transaction ends: COMMIT, or ROLLBACK for a write run
    // that changed no row (a commit would need the file to itself, which a
    // reading program refuses).
    const char* endStatement() const;

    Database& m_db;
    bool m_owner = false;
    bool m_write = false;
    qint64 m_changesAtStart = 0;
};

// Holds a read transaction, so that a plain copy of the file taken meanwhile
// is consistent: other processes cannot write until it ends.
class ReadLock {
public:
    explicit ReadLock(Database& db);
    ~ReadLock();

private:
    Database& m_db;
    bool m_owner = false;
};

// Keeps every other writer out of a card file while a new file is made from
// it and put in its place: from before the copy is read until after the
// rename. A writer that waited for it meets the new file (its commit into the
// old one is refused), so no card is written where the rename throws it away.
class ReplaceLock {
public:
    // Throws DbError when the file cannot be opened with key, or when another
    // program is writing it (then the text says it is in use).
    ReplaceLock(const QString& path, const QString& key);
    ~ReplaceLock();
    ReplaceLock(const ReplaceLock&) = delete;
    ReplaceLock& operator=(const ReplaceLock&) = delete;

private:
    Database m_db;
};

// path + CR LF + the text of a file another program holds or replaced.
QString fileInUseText(const QString& path);

}  // namespace brevann
