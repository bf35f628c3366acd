#include "store/Database.h"

#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

#include "store/FileCipher.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevann {

namespace {

QString engineText(sqlite3* db, int rc)
{
    // The engine's "database or disk is full" in the words every other
    // write of the program uses for a full disk.
    if ((rc & 0xff) == SQLITE_FULL)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// The engine writes its journal beside the file: in a folder it may not
// write, every change fails ("unable to open database file") however
// writable the file itself is. The owner's write bit counts as well as the
// system's answer, so the folder reads the same for every user.
bool folderRefusesWrites(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat st { };
    if (::stat(folder.constData(), &st) != 0)
        return false;
    return (st.st_mode & S_IWUSR) == 0 || ::access(folder.constData(), W_OK) != 0;
}

}  // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(Statement&& other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt), m_cached(other.m_cached)
{
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        drop();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_cached = other.m_cached;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    drop();
}

void Statement::drop()
{
    if (!m_stmt)
        return;
    if (m_cached)
        m_db->release(m_stmt);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        m_db->fail(rc, QString::fromUtf8(sqlite3_sql(m_stmt)));
}

Statement& Statement::bind(int index, const QString& text)
{
    if (text.isNull())
        return bindNull(index);
    check(sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& blob)
{
    if (blob.isNull())
        return bindNull(index);
    check(sqlite3_bind_blob64(m_stmt, index, blob.constData(), sqlite3_uint64(blob.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::optional<qint64> value)
{
    return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool Statement::step()
{
    if (m_db->m_beforeFirstWrite && !sqlite3_stmt_readonly(m_stmt))
        m_db->aboutToWrite();
    if (m_db->m_pendingWrite)
        m_db->beginPendingWrite();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const int code = rc;
    sqlite3_reset(m_stmt);
    m_db->fail(code, QString::fromUtf8(sqlite3_sql(m_stmt)));
}

void Statement::run()
{
    while (step()) { }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    if (isNull(column))
        return {};
    const auto* data = static_cast<const char16_t*>(sqlite3_column_text16(m_stmt, column));
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    if (!data)
        return QString(QLatin1String(""));
    return QString(reinterpret_cast<const QChar*>(data), bytes / 2);
}

QStringView Statement::textView(int column) const
{
    const auto* data = static_cast<const char16_t*>(sqlite3_column_text16(m_stmt, column));
    if (!data)
        return {};
    return QStringView(data, sqlite3_column_bytes16(m_stmt, column) / 2);
}

QByteArray Statement::blob(int column) const
{
    if (isNull(column))
        return {};
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    if (!data)
        return QByteArray("");
    return QByteArray(static_cast<const char*>(data), bytes);
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::optional<qint64> Statement::optionalInt(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_int64(m_stmt, column);
}

qint64 Statement::renderedLength(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_BLOB:
        return sqlite3_column_bytes(m_stmt, column);
    default:
        // Numbers are rendered by the engine; texts count UTF-16 units.
        sqlite3_column_text16(m_stmt, column);
        return sqlite3_column_bytes16(m_stmt, column) / 2;
    }
}

// ----------------------------------------------------------------- Database

Database::~Database()
{
    close();
}

void Database::fail(int rc, const QString& what) const
{
    // The engine notices a moved file itself before it writes; the commit
    // hook catches the rest.
    if (m_replaced || (m_db && sqlite3_extended_errcode(m_db) == SQLITE_READONLY_DBMOVED)) {
        m_replaced = false;
        throw DbError(fileInUseText(m_path) + "\r\nThe file was replaced while it was open: the change was not stored.",
                      SQLITE_BUSY);
    }
    // The file, the engine's reason, then what was being done: the reason
    // alone ("constraint failed") does not say which operation met it.
    QString text = engineText(m_db, rc);
    if (!m_path.isEmpty())
        text = m_path + "\r\n" + text;
    if (!what.isEmpty())
        text += "\r\n" + what;
    throw DbError(text, rc & 0xff);
}

void Database::open(const QString& path, const OpenOptions& options, const QString& key)
{
    close();
    // The file is named again after it was opened: a program that put a new
    // file in its place meanwhile would leave this connection on the old one.
    for (int attempt = 0;; ++attempt) {
        const std::optional<FileId> before = fileIdOf(path);
        openOnce(path, options, key);
        m_fileId = fileIdOf(path);
        if (before == m_fileId || attempt == 2)
            break;
        close();
    }
    if (m_fileId && !m_readOnly)
        sqlite3_commit_hook(m_db, &Database::refuseCommitIfReplaced, this);
}

int Database::fileHandle()
{
    if (m_fileHandle < 0 && m_fileId && stillAtPath())
        m_fileHandle = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    return m_fileHandle;
}

std::optional<Database::FileId> Database::fileIdOf(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

bool Database::stillAtPath() const
{
    return !m_fileId || fileIdOf(m_path) == m_fileId;
}

int Database::refuseCommitIfReplaced(void* self)
{
    auto* db = static_cast<Database*>(self);
    // Called with the file's write lock held: a program that replaces the
    // file holds that lock until its new file is in place, so the check
    // cannot miss a replacement that the commit would race with.
    if (db->stillAtPath())
        return 0;
    db->m_replaced = true;
    return 1;
}

void Database::openOnce(const QString& path, const OpenOptions& options, const QString& key)
{
    const bool existed = QFileInfo(path).size() > 0;
    const bool readOnly = options.readOnly || (QFileInfo::exists(path) && folderRefusesWrites(path));
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = path + "\r\n" + engineText(db, rc);
        sqlite3_close(db);
        throw DbError(text, rc);
    }
    m_db = db;
    m_path = path;
    m_readOnly = readOnly;
    sqlite3_extended_result_codes(m_db, 0);
    setBusyTimeout(options.busyTimeoutMs);
    try {
        // The key goes first: the cipher settings and every read after it
        // depend on it, and pragmas given before it are ignored.
        if (!FileCipher::secretOf(key).isEmpty()) {
            keyConnection(m_db, key);
            applyCipherSettings(m_db, QString(), key);
            m_key = key;
        }
        // Normal locking: other processes may read and copy the file while
        // it is open. The rollback journal keeps a plain copy complete.
        exec("PRAGMA locking_mode=NORMAL");
        // A cache of 32 MB instead of the engine's 2 MB keeps the pages of a
        // run of thousands of changed cards in memory until the commit,
        // rather than writing and reading them again in between.
        exec("PRAGMA cache_size=-32768");
        if (!existed && !readOnly)
            exec("PRAGMA encoding=\"UTF-16\"");
        // Reading the schema proves the file is a database (a wrong file or
        // a wrong key fails here rather than at the first card).
        scalar("SELECT count(*) FROM sqlite_master");
    } catch (...) {
        close();
        throw;
    }
}

void Database::setBusyTimeout(int ms)
{
    m_busyTimeoutMs = ms;
    if (m_db)
        sqlite3_busy_timeout(m_db, ms);
}

void Database::close()
{
    for (sqlite3_stmt* stmt : std::as_const(m_cache)) {
        if (m_inUse.contains(stmt))
            m_orphans.insert(stmt);
        else
            sqlite3_finalize(stmt);
    }
    m_cache.clear();
    m_inUse.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    // Only now: while the engine held a lock, closing this would drop it.
    if (m_fileHandle >= 0) {
        ::close(m_fileHandle);
        m_fileHandle = -1;
    }
    m_path.clear();
    m_key.clear();
    m_readOnly = false;
    m_fileId.reset();
    m_replaced = false;
    m_beforeFirstWrite = nullptr;
    m_pendingWrite = false;
}

void Database::keyConnection(sqlite3* db, const QString& key)
{
    // The key reaches the engine as bytes, never as SQL text: no password
    // can change a statement.
    QByteArray secret = FileCipher::secretOf(key);
    const int rc = sqlite3_key(db, secret.constData(), int(secret.size()));
    secret.fill('\0');
    if (rc != SQLITE_OK)
        throw DbError(engineText(db, rc), rc);
}

void Database::applyCipherSettings(sqlite3* db, const QString& schema, const QString& key)
{
    const QByteArray prefix = schema.isEmpty() ? QByteArray() : schema.toUtf8() + ".";
    // 4 KB pages: the engine's default of 1 KB makes a card of 2 KB span
    // three pages, each decrypted on its own.
    QList<QByteArray> pragmas{"PRAGMA " + prefix + "cipher_page_size=4096"};
    if (FileCipher::isFastMode(key)) {
        pragmas << "PRAGMA " + prefix + "cipher='aes-128-cbc'";
        pragmas << "PRAGMA " + prefix + "cipher_use_hmac=OFF";
    }
    for (const QByteArray& pragma : pragmas) {
        const int rc = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(engineText(db, rc) + "\r\n" + QString::fromUtf8(pragma), rc);
    }
}

void Database::attachKeyed(const QString& path, const QString& schema, const QString& key)
{
    if (!m_db)
        throw DbError("No card file is open.");
    const QString sql = "ATTACH DATABASE ?1 AS " + schema + " KEY ?2";
    sqlite3_stmt* stmt = compile(sql);
    const QByteArray file = QFile::encodeName(path);
    QByteArray secret = FileCipher::secretOf(key);
    sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
    // An empty blob, not NULL: a NULL key would give the attached file the
    // main file's key.
    if (secret.isEmpty())
        sqlite3_bind_zeroblob(stmt, 2, 0);
    else
        sqlite3_bind_blob(stmt, 2, secret.constData(), int(secret.size()), SQLITE_TRANSIENT);
    secret.fill('\0');
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail(rc, "ATTACH DATABASE " + path);
    if (!FileCipher::secretOf(key).isEmpty())
        applyCipherSettings(m_db, schema, key);
}

sqlite3_stmt* Database::compile(const QString& sql)
{
    if (!m_db)
        throw DbError("No card file is open.");
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * sizeof(char16_t)), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    return stmt;
}

Statement Database::prepare(const QString& sql)
{
    return Statement(this, compile(sql));
}

Statement Database::prepareCached(const QString& sql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end())
        it = m_cache.insert(sql, compile(sql));
    else if (m_inUse.contains(*it))
        return prepare(sql);
    m_inUse.insert(*it);
    return Statement(this, *it, true);
}

void Database::release(sqlite3_stmt* stmt)
{
    if (m_orphans.remove(stmt)) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_inUse.remove(stmt);
}

void Database::exec(const QString& sql)
{
    if (!m_db)
        throw DbError("No card file is open.");
    const QByteArray text = sql.toUtf8();
    if (m_beforeFirstWrite && writesFile(text))
        aboutToWrite();
    if (m_pendingWrite)
        beginPendingWrite();
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &err);
    if (err)
        sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(rc, sql);
}

namespace {

int callTick(void* tick)
{
    try {
        (*static_cast<const std::function<void()>*>(tick))();
    } catch (...) {
        // The engine's work goes on; a failing tick only misses a repaint.
    }
    return 0;
}

}  // namespace

void Database::exec(const QString& sql, const std::function<void()>& tick)
{
    if (!m_db)
        throw DbError("No card file is open.");
    sqlite3_progress_handler(m_db, 1000, callTick, const_cast<std::function<void()>*>(&tick));
    try {
        exec(sql);
    } catch (...) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

bool Database::writesFile(const QByteArray& sql)
{
    const char* next = sql.constData();
    while (next && *next) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        // A statement that does not compile here (it may need an earlier
        // one to have run) counts as a write: a copy too many is harmless.
        if (sqlite3_prepare_v2(m_db, next, -1, &stmt, &tail) != SQLITE_OK)
            return true;
        const bool writes = stmt && !sqlite3_stmt_readonly(stmt);
        sqlite3_finalize(stmt);
        if (writes)
            return true;
        next = tail;
    }
    return false;
}

void Database::beginWriteOnFirstUse()
{
    if (!m_db)
        throw DbError("No card file is open.");
    if (!inTransaction())
        m_pendingWrite = true;
}

bool Database::dropPendingWrite()
{
    const bool pending = m_pendingWrite;
    m_pendingWrite = false;
    return pending;
}

void Database::beginPendingWrite()
{
    m_pendingWrite = false;
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::aboutToWrite()
{
    // Taken out first: the hook reads through this connection.
    const std::function<void()> hook = std::move(m_beforeFirstWrite);
    m_beforeFirstWrite = nullptr;
    hook();
}

QVariant Database::scalar(const QString& sql)
{
    Statement st = prepare(sql);
    if (!st.step())
        return {};
    if (st.isNull(0))
        return QVariant();
    return st.text(0);
}

qint64 Database::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

qint64 Database::totalChanges() const
{
    return m_db ? sqlite3_total_changes(m_db) : 0;
}

bool Database::inTransaction() const
{
    return m_db && (m_pendingWrite || !sqlite3_get_autocommit(m_db));
}

QString Database::encoding()
{
    return scalar("PRAGMA encoding").toString();
}

void Database::backupTo(const QString& targetPath)
{
    if (!m_db)
        throw DbError("No card file is open.");
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(targetPath).constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = targetPath + "\r\n" + engineText(target, rc);
        sqlite3_close(target);
        throw DbError(text, rc);
    }
    if (!m_key.isEmpty()) {
        // The copy of a protected file is protected with the same key, in
        // the same mode: the engine copies pages, which must match.
        try {
            keyConnection(target, m_key);
            applyCipherSettings(target, QString(), m_key);
        } catch (const DbError& e) {
            sqlite3_close(target);
            throw DbError(targetPath + "\r\n" + e.text(), e.code());
        }
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", m_db, "main");
    if (!backup) {
        const QString text = targetPath + "\r\n" + engineText(target, sqlite3_errcode(target));
        sqlite3_close(target);
        throw DbError(text);
    }
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    const int finalCode = sqlite3_errcode(target);
    const QString text = targetPath + "\r\n" + engineText(target, finalCode);
    sqlite3_close(target);
    if (rc != SQLITE_DONE)
        throw DbError(text, rc);
}

QString Database::cipherVersion()
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    QString version;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK) {
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return version;
}

// ------------------------------------------------------ Transaction, ReadLock

Transaction::Transaction(Database& db, Kind kind) : m_db(db)
{
    if (!m_db.inTransaction()) {
        m_write = kind == Kind::Write && !m_db.isReadOnly();
        m_changesAtStart = m_db.totalChanges();
        if (m_write)
            m_db.beginWriteOnFirstUse();
        else
            m_db.exec("BEGIN");
        m_owner = true;
    }
}

const char* Transaction::endStatement() const
{
    return m_write && m_db.totalChanges() == m_changesAtStart ? "ROLLBACK" : "COMMIT";
}

Transaction::~Transaction()
{
    if (m_owner && !m_db.dropPendingWrite() && m_db.inTransaction()) {
        try {
            m_db.exec(endStatement());
        } catch (...) {
            try {
                m_db.exec("ROLLBACK");
            } catch (...) {
            }
        }
    }
}

void Transaction::commit()
{
    if (m_owner && !m_db.dropPendingWrite() && m_db.inTransaction())
        m_db.exec(endStatement());
    m_owner = false;
}

ReadLock::ReadLock(Database& db) : m_db(db)
{
    if (!m_db.isOpen())
        return;
    if (!m_db.inTransaction()) {
        m_db.exec("BEGIN");
        m_owner = true;
    }
    // A transaction holds the engine's lock only from its first read on.
    m_db.scalar("SELECT count(*) FROM sqlite_master");
}

ReadLock::~ReadLock()
{
    if (m_owner && m_db.inTransaction()) {
        try {
            m_db.exec("COMMIT");
        } catch (...) {
        }
    }
}

QString fileInUseText(const QString& path)
{
    return path + "\r\nis in use by another program.";
}

ReplaceLock::ReplaceLock(const QString& path, const QString& key)
{
    Database::OpenOptions options;
    options.create = false;
    m_db.open(path, options, key);
    try {
        // A reserved lock: others may still read (the copy is read through
        // a second connection), nobody else may begin to write.
        m_db.exec("BEGIN IMMEDIATE");
    } catch (const DbError& e) {
        if (e.isBusy())
            throw DbError(fileInUseText(path), e.code());
        throw;
    }
}

ReplaceLock::~ReplaceLock()
{
    try {
        if (m_db.inTransaction())
            m_db.exec("ROLLBACK");
    } catch (...) {
        // Closing the connection ends the transaction anyway.
    }
    m_db.close();
}

}  // namespace brevann
