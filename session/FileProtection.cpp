#include "session/FileProtection.h"

#include "session/CardFileSession.h"
#include "session/CardViewState.h"
#include "session/FileLifecycle.h"
#include "session/Prompts.h"
#include "session/SessionContext.h"
#include "store/DbError.h"
#include "store/FileCipher.h"

namespace brevann {

namespace {

constexpr int kEngineNotADatabase = 26;

// False (the reason shown) when the open file's protection cannot be
// changed: a read-only file, or a folder that cannot be written. Told before
// a password is asked for that could not be used.
bool rewritable(SessionContext& ctx)
{
    const QString why = FileCipher::whyNotRewritable(ctx.dbFile);
    if (why.isEmpty())
        return true;
    ctx.lastError = why;
    ctx.prompts.showError(why);
    return false;
}

}  // namespace

bool FileProtection::isEncrypted() const
{
    // The open file is protected exactly when it was opened with a key;
    // reading its header through a handle of our own would, on closing it,
    // drop the locks the engine holds on the file.
    if (m_ctx.db.isOpen() && m_ctx.db.path() == m_ctx.dbFile)
        return !m_ctx.db.key().isEmpty();
    return FileCipher::isEncrypted(m_ctx.dbFile);
}

bool FileProtection::connectWithPassword(const QString& path, const QString& key, bool showErrors)
{
    m_ctx.db.close();
    Database::OpenOptions options;
    options.create = false;
    try {
        m_ctx.db.open(path, options, key);
    } catch (const DbError& e) {
        if (showErrors) {
            // A key that decrypts nothing reads as "not a database".
            if (FileCipher::secretOf(key).isEmpty())
                m_ctx.lastError = "Need valid password for this file";
            else if (e.code() == kEngineNotADatabase)
                m_ctx.lastError = "Invalid password";
            else
                m_ctx.lastError = e.text();
        }
        return false;
    }
    m_ctx.password = key;
    return true;
}

bool FileProtection::askPasswordIfEncrypted(const QString& path, bool trySessionPassword)
{
    const QString held = m_ctx.password;
    m_ctx.password.clear();
    m_ctx.lastError.clear();
    bool result = true;
    if (FileCipher::isEncrypted(path)) {
        if (trySessionPassword && !held.isEmpty() && connectWithPassword(path, held, false))
            result = true;
        else if (const std::optional<QString> typed = m_ctx.prompts.password("Password Dialog", "Enter password:"))
            result = connectWithPassword(path, *typed, false)
                || connectWithPassword(path, FileCipher::kFastModePrefix + *typed, true);
        else
            result = false;
    }
    updateEncryptCommand(FileCipher::isEncrypted(path));
    return result;
}

QString FileProtection::keyFor(const QString& path)
{
    if (!FileCipher::isEncrypted(path))
        return {};
    if (!m_ctx.password.isEmpty() && FileCipher::opensWith(path, m_ctx.password))
        return m_ctx.password;
    const std::optional<QString> typed = m_ctx.prompts.password("Password Dialog", "Enter password:");
    if (!typed || typed->isEmpty())
        throw DbError(path + "\r\nNeed valid password for this file");
    if (FileCipher::opensWith(path, *typed))
        return *typed;
    if (FileCipher::opensWith(path, FileCipher::kFastModePrefix + *typed))
        return FileCipher::kFastModePrefix + *typed;
    throw DbError(path + "\r\nInvalid password");
}

bool FileProtection::rewriteOpenFile(const QString& oldKey, const QString& newKey)
{
    const QString path = m_ctx.dbFile;
    const QString uid = m_view.currentUid();
    const bool readOnly = m_ctx.isReadOnly();
    m_ctx.front.postPendingEdit();
    // A backup due before the first write holds the file as it was; the
    // rewrite changes only how it is stored, so none is taken for it.
    m_ctx.front.dropPendingBackup();
    m_lifecycle.closeTables();
    m_ctx.db.close();
    QString failure;
    try {
        FileCipher::rewrite(path, oldKey, newKey);
    } catch (const DbError& e) {
        failure = e.text();
    }
    const QString key = failure.isEmpty() ? newKey : oldKey;
    const bool reopened = m_ctx.reportDbError([&] {
        Database::OpenOptions options;
        options.create = false;
        options.readOnly = readOnly;
        m_ctx.db.open(path, options, key);
        m_ctx.password = key;
        m_lifecycle.createAndOpenTables(readOnly);
        if (uid.isEmpty() || !m_view.goToCardByUid(uid))
            m_view.goToRow(0);
    });
    if (!failure.isEmpty()) {
        m_ctx.lastError = failure;
        m_ctx.prompts.showError(failure);
    }
    updateEncryptCommand(FileCipher::isEncrypted(path));
    return failure.isEmpty() && reopened;
}

bool FileProtection::encryptFile()
{
    if (!m_ctx.isOpen() || !rewritable(m_ctx))
        return false;
    const std::optional<Prompts::NewPassword> typed = m_ctx.prompts.newPassword();
    if (!typed || typed->password.isEmpty())
        return false;
    const QString key = (typed->alternativeMode ? QString(FileCipher::kFastModePrefix) : QString()) + typed->password;
    return rewriteOpenFile(QString(), key);
}

bool FileProtection::decryptFile()
{
    if (!m_ctx.isOpen())
        return false;
    const QString path = m_ctx.dbFile;
    const QString held = m_ctx.password;
    // The user proves the password again; the open connection stays as it
    // is until one is accepted.
    if (!FileCipher::isEncrypted(path) || !rewritable(m_ctx))
        return false;
    const std::optional<QString> typed = m_ctx.prompts.password("Password Dialog", "Enter password:");
    if (!typed)
        return false;
    QString accepted;
    if (FileCipher::opensWith(path, *typed))
        accepted = *typed;
    else if (FileCipher::opensWith(path, FileCipher::kFastModePrefix + *typed))
        accepted = FileCipher::kFastModePrefix + *typed;
    if (accepted.isEmpty()) {
        m_ctx.lastError = typed->isEmpty() ? "Need valid password for this file" : "Invalid password";
        m_ctx.prompts.showError(m_ctx.lastError);
        m_ctx.password = held;
        return false;
    }
    return rewriteOpenFile(accepted, QString());
}

bool FileProtection::FileEncrypt()
{
    if (!m_ctx.isOpen())
        return false;
    if (isEncrypted()) {
        if (!decryptFile())
            return false;
        m_ctx.prompts.showInfo("Password removed");
        return true;
    }
    if (!encryptFile())
        return false;
    m_ctx.prompts.showInfo("File protected with password");
    return true;
}

void FileProtection::updateEncryptCommand(bool isProtected)
{
    emit m_ctx.front.encryptStateChanged(isProtected);
}

}  // namespace brevann
