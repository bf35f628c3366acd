#pragma once

#include <QByteArray>
#include <QString>

namespace brevann {

// Protection of a whole card file by a password. The password text is the
// password as typed, or kFastModePrefix + the password for the fast mode
// (AES-128-CBC without the HMAC: quicker to read, no tamper check).
class FileCipher {
public:
    static constexpr const char* kFastModePrefix = "kkx-pfe-360:";

    static bool isFastMode(const QString& key);
    // The bytes the engine is keyed with: the password without the mode
    // prefix, in UTF-8 (as the sqlcipher shell's PRAGMA key reads it).
    static QByteArray secretOf(const QString& key);

    // Whether the file is not a plain SQLite file by its header and is
    // made of whole pages. A missing or empty file is not protected.
    static bool isEncrypted(const QString& path);
    // Whether the file opens with this password text.
    static bool opensWith(const QString& path, const QString& key);

    // Why rewrite would refuse the file before touching it (missing, read
    // only, in a folder that cannot be written); empty when it would not.
    static QString whyNotRewritable(const QString& path);

    // Rewrites the file under newKey (empty: plain) from its contents
    // under oldKey (empty: plain). The new file is written beside it under
    // a private name, synced, checked and only then renamed over the file:
    // any failure (wrong key, full disk, a folder or file that may not be
    // written) leaves the file whole and removes the partial one. Throws
    // DbError naming the file and the reason.
    static void rewrite(const QString& path, const QString& oldKey, const QString& newKey);
    static void encryptFile(const QString& path, const QString& key) { rewrite(path, QString(), key); }
    static void decryptFile(const QString& path, const QString& key) { rewrite(path, key, QString()); }
};

}  // namespace brevann
