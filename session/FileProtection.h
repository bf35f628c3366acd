#pragma once

#include <QString>

namespace brevann {

class CardViewState;
class FileLifecycle;
struct SessionContext;

// The password of the open card file: asking for it when a protected file
// opens, protecting a plain file and removing the protection. The accepted
// password text stays in the session's memory only.
class FileProtection {
public:
    FileProtection(SessionContext& ctx, FileLifecycle& lifecycle, CardViewState& view)
        : m_ctx(ctx), m_lifecycle(lifecycle), m_view(view)
    {
    }

    // Whether the open file (dbFile) is protected.
    bool isEncrypted() const;
    // Opens path with the password text key; an engine error is kept in
    // lastError (mapped to the user's words when showErrors, so that a
    // caller shows it once) and the result is false.
    bool connectWithPassword(const QString& path, const QString& key, bool showErrors);
    // True when path is plain, or when a password opened it: first,
    // silently, the password the session holds (when trySessionPassword),
    // then the one the user types, as typed and then in the fast mode. A
    // failure leaves its message in lastError; a cancel leaves none.
    bool askPasswordIfEncrypted(const QString& path, bool trySessionPassword);
    // Asks for a new password and protects the open file with it.
    bool encryptFile();
    // Asks for the file's password and removes the protection.
    bool decryptFile();
    bool FileEncrypt();
    // The password text that opens another card file (one to merge, the
    // transfer file): none for a plain file, else silently the open file's,
    // else the one the user types (as typed or in the fast mode). Throws
    // DbError when the prompt was cancelled or the password fails.
    QString keyFor(const QString& path);
    void updateEncryptCommand(bool isProtected);

private:
    // Rewrites the open file from oldKey to newKey, with the file closed
    // meanwhile, and opens it again on the same card under the key it has
    // then. False (the error shown) when the rewrite failed.
    bool rewriteOpenFile(const QString& oldKey, const QString& newKey);

    SessionContext& m_ctx;
    FileLifecycle& m_lifecycle;
    CardViewState& m_view;
};

}  // namespace brevann
