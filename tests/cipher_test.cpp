#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "session/ImportRun.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/FileCipher.h"
#include "support/SessionFixture.h"

using namespace brevann;

namespace {

const QString kSecretText = QStringLiteral("Zanzibar-harbour-7731");

QString str(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.left(16).toHex());
}

// Whether the bytes show the text to `strings`: in UTF-8 or in the UTF-16
// a new card file stores.
bool showsText(const QByteArray& bytes, const QString& text)
{
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes.contains(text.toUtf8()) || bytes.contains(utf16);
}

QStringList titlesWith(const QString& path, const QString& key)
{
    Database db;
    Database::OpenOptions options;
    options.create = false;
    options.readOnly = true;
    db.open(path, options, key);
    return test::titlesInStorageOrder(db);
}

QVariant newPassword(const QString& password, bool alternative = false)
{
    return QVariantMap{{"password", password}, {"alternative", alternative}};
}

class CipherTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        test::SessionFixture::SetUp();
        QObject::connect(&session, &CardFileSession::encryptStateChanged,
                         [this](bool isProtected) { states.append(isProtected); });
    }

    // A plain card file with two cards, one holding the secret text.
    QString plainFile(const QString& name = "cards.qvmdb")
    {
        return newFile(name).cards({{.title = "Harbour", .body = kSecretText}, {.title = "Market"}}).write();
    }
    QString encryptedFile(const QString& key, const QString& name = "cards.qvmdb")
    {
        const QString path = plainFile(name);
        FileCipher::encryptFile(path, key);
        return path;
    }
    QStringList folderEntries(const QString& path) const
    {
        return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    }

    // The messages shown, without the password questions.
    QStringList shown() const
    {
        QStringList list = prompts.messages();
        list.removeIf([](const QString& m) { return m.startsWith("password:") || m.startsWith("newPassword:"); });
        return list;
    }

    // What the Encrypt command's caption was told, in order.
    QList<bool> states;
};

// Both modes: the file shows no card text, opens with its password text
// alone, and turns back into an ordinary file.
TEST_F(CipherTest, ProtectsAndUnprotectsInBothModes)
{
    struct Case {
        const char* name;
        QString key;
        QStringList refused;  // password texts that must not open it
    };
    const QList<Case> cases{
        {"default", "s3cret pass", {"", "S3cret pass", "kkx-pfe-360:s3cret pass"}},
        {"fast", "kkx-pfe-360:s3cret pass", {"", "s3cret pass", "kkx-pfe-360:S3cret pass"}},
        // A password is bytes to the engine, never SQL.
        {"quotes", "it's'; DROP TABLE cards; --", {"it''s'; DROP TABLE cards; --"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = plainFile(QString("cards%1.qvmdb").arg(n++));
        ASSERT_TRUE(showsText(test::readAll(path), kSecretText)) << "the fixture must show the text in the clear";

        FileCipher::encryptFile(path, c.key);
        const QByteArray bytes = test::readAll(path);
        EXPECT_FALSE(showsText(bytes, kSecretText));
        EXPECT_FALSE(bytes.startsWith("SQLite format 3")) << str(bytes).toStdString();
        EXPECT_TRUE(FileCipher::isEncrypted(path));
        EXPECT_EQ(titlesWith(path, c.key), QStringList({"Harbour", "Market"}));
        for (const QString& wrong : c.refused)
            EXPECT_FALSE(FileCipher::opensWith(path, wrong)) << wrong.toStdString();
        // No private copy is left beside the file.
        EXPECT_TRUE(folderEntries(path).filter("rewrite").isEmpty()) << folderEntries(path).join(' ').toStdString();

        FileCipher::decryptFile(path, c.key);
        EXPECT_FALSE(FileCipher::isEncrypted(path));
        EXPECT_TRUE(test::readAll(path).startsWith(QByteArray("SQLite format 3", 16)));
        EXPECT_EQ(titlesWith(path, QString()), QStringList({"Harbour", "Market"}));
        EXPECT_TRUE(folderEntries(path).filter("rewrite").isEmpty()) << folderEntries(path).join(' ').toStdString();
    }
}

TEST_F(CipherTest, EmptyAndMissingFilesAreNotProtected)
{
    const QString empty = dir.path() + "/empty.qvmdb";
    test::writeAll(empty, QByteArray());
    EXPECT_FALSE(FileCipher::isEncrypted(empty));
    EXPECT_FALSE(FileCipher::isEncrypted(dir.path() + "/none.qvmdb"));
    EXPECT_FALSE(FileCipher::isEncrypted(plainFile()));
}

// A rewrite that cannot be done leaves the file byte for byte as it was,
// and nothing beside it.
TEST_F(CipherTest, AFailedRewriteLeavesTheFileWhole)
{
    struct Case {
        const char* name;
        QString oldKey;  // the file is protected with "right" when set
        QString triedKey;
        QString newKey;
        std::function<void(const QString& path)> prepare;
        QString message;
    };
    const auto readOnlyFolder = [](const QString& path) {
        QFile::setPermissions(QFileInfo(path).absolutePath(), QFile::ReadOwner | QFile::ExeOwner);
    };
    const auto readOnlyFile = [](const QString& path) { QFile::setPermissions(path, QFile::ReadOwner); };
    const QList<Case> cases{
        {"decrypt with a wrong key", "right", "wrong", "", {}, "file is encrypted or is not a database"},
        {"a new key for a file already protected", "right", "", "other", {}, "file is encrypted or is not a database"},
        {"encrypt in a folder that cannot be written", "", "", "pw", readOnlyFolder, "folder can not be written"},
        {"encrypt a read-only file", "", "", "pw", readOnlyFile, "is read only"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sub = QString("case%1/cards.qvmdb").arg(n++);
        const QString path = c.oldKey.isEmpty() ? plainFile(sub) : encryptedFile(c.oldKey, sub);
        if (c.prepare)
            c.prepare(path);
        const QByteArray before = test::readAll(path);
        try {
            FileCipher::rewrite(path, c.triedKey, c.newKey);
            ADD_FAILURE() << "the rewrite did not fail";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(c.message)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
        }
        EXPECT_EQ(test::readAll(path), before);
        EXPECT_EQ(folderEntries(path), QStringList({"cards.qvmdb"}));
        QFile::setPermissions(QFileInfo(path).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Another program that had the file open before its password was set (or
// removed) must not write into the old file, which the rename threw away: its
// write fails and says so, and what it tried is nowhere but in the message.
TEST_F(CipherTest, AWriterOfTheReplacedFileIsRefused)
{
    struct Case {
        const char* name;
        QString before;  // the key before the rewrite
        QString after;
    };
    const QList<Case> cases{{"encrypt", "", "pw"}, {"decrypt", "pw", ""}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sub = QString("case%1/cards.qvmdb").arg(n++);
        const QString path = c.before.isEmpty() ? plainFile(sub) : encryptedFile(c.before, sub);
        Database writer;
        writer.open(path, Database::OpenOptions{}, c.before);
        FileCipher::rewrite(path, c.before, c.after);
        EXPECT_FALSE(writer.stillAtPath());
        try {
            writer.exec("UPDATE cards SET title = 'Lost' WHERE title = 'Market'");
            ADD_FAILURE() << "a write into the replaced file succeeded";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains("is in use by another program")) << e.text().toStdString();
            EXPECT_TRUE(e.isBusy());
        }
        EXPECT_EQ(titlesWith(path, c.after), QStringList({"Harbour", "Market"}));
        // A connection opened now writes into the new file.
        Database fresh;
        fresh.open(path, Database::OpenOptions{}, c.after);
        fresh.exec("UPDATE cards SET title = 'Kept' WHERE title = 'Market'");
        EXPECT_EQ(titlesWith(path, c.after), QStringList({"Harbour", "Kept"}));
    }
}

// While a new file is made from the old one, nobody may begin to write the
// old one; reading it goes on.
TEST_F(CipherTest, TheReplaceLockKeepsWritersOut)
{
    const QString path = plainFile();
    ReplaceLock lock(path, QString());
    Database other;
    Database::OpenOptions options;
    options.busyTimeoutMs = 0;
    other.open(path, options);
    EXPECT_EQ(test::titlesInStorageOrder(other), QStringList({"Harbour", "Market"}));
    try {
        other.exec("UPDATE cards SET title = 'Lost' WHERE title = 'Market'");
        ADD_FAILURE() << "a write went past the lock";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isBusy()) << e.text().toStdString();
    }
    // A second program that wants to replace the file is told it is in use.
    try {
        ReplaceLock second(path, QString());
        ADD_FAILURE() << "two locks at once";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("is in use by another program")) << e.text().toStdString();
    }
}

// The password step of an open: the user never says which mode the file
// uses, a wrong password gives exactly one error and changes nothing.
TEST_F(CipherTest, OpeningAProtectedFileAsksForItsPassword)
{
    struct Case {
        const char* name;
        QString key;     // the file's password text
        QVariant typed;  // the answer to the password dialog
        bool opens;
        QStringList messages;  // every message shown
    };
    const QList<Case> cases{
        {"default mode, right password", "pw", "pw", true, {}},
        {"fast mode, the password alone", "kkx-pfe-360:pw", "pw", true, {}},
        {"wrong password", "pw", "Pw", false, {"error: Invalid password"}},
        {"empty password", "pw", "", false, {"error: Need valid password for this file"}},
        {"cancelled", "pw", QVariant(), false, {}},
    };
    session.setSampleFallback(false);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = encryptedFile(c.key, QString("cards%1.qvmdb").arg(n++));
        const QByteArray before = test::readAll(path);
        prompts.clear();
        prompts.answer(c.typed);
        states.clear();
        EXPECT_EQ(session.Open_qvmdb(path, true, false), c.opens);
        EXPECT_EQ(prompts.texts("password"), QStringList({"Enter password:"}));
        EXPECT_EQ(shown(), c.messages) << shown().join(" | ").toStdString();
        if (c.opens) {
            EXPECT_EQ(session.view().count(), 2);
            ASSERT_FALSE(states.isEmpty());
            EXPECT_TRUE(states.last());
        } else {
            EXPECT_FALSE(session.isOpen());
            EXPECT_EQ(test::readAll(path), before);
        }
        session.closeFile();
    }
}

// The Encrypt command on the open file: protect, keep working on it,
// remove the password; the window stays on the same card throughout.
TEST_F(CipherTest, TheEncryptCommandProtectsAndUnprotectsTheOpenFile)
{
    const QString path = plainFile();
    ASSERT_TRUE(session.Open_qvmdb(path, true, false));
    ASSERT_TRUE(session.goToCardByTitle("Market"));
    states.clear();
    prompts.clear();
    prompts.answer(newPassword("pw", true));
    EXPECT_TRUE(session.FileEncrypt());
    EXPECT_EQ(shown(), QStringList({"info: File protected with password"})) << shown().join(" | ").toStdString();
    EXPECT_TRUE(FileCipher::isEncrypted(path));
    EXPECT_FALSE(showsText(test::readAll(path), kSecretText));
    ASSERT_FALSE(states.isEmpty());
    EXPECT_TRUE(states.last());
    EXPECT_EQ(session.currentUid(), test::cardByTitle(session.file(), "Market").uid);
    // Still a working file: a new card lands in the protected file.
    EXPECT_TRUE(session.AddNewCard("Bazaar"));
    session.closeFile();
    EXPECT_EQ(titlesWith(path, "kkx-pfe-360:pw"), QStringList({"Harbour", "Market", "Bazaar"}));

    // Opened again: the password the session holds opens it unasked. Decrypt
    // asks for it all the same.
    prompts.clear();
    ASSERT_TRUE(session.Open_qvmdb(path, true, false));
    EXPECT_TRUE(prompts.texts("password").isEmpty());
    prompts.answer("pw");
    EXPECT_TRUE(session.FileEncrypt());
    EXPECT_EQ(prompts.texts("password"), QStringList({"Enter password:"}));
    EXPECT_EQ(shown(), QStringList({"info: Password removed"})) << shown().join(" | ").toStdString();
    EXPECT_FALSE(states.last());
    EXPECT_FALSE(FileCipher::isEncrypted(path));
    session.closeFile();
    EXPECT_EQ(titlesWith(path, QString()), QStringList({"Harbour", "Market", "Bazaar"}));
}

TEST_F(CipherTest, AWrongPasswordOrCancelOnDecryptKeepsTheProtection)
{
    const QString path = encryptedFile("pw");
    prompts.answer("pw");
    ASSERT_TRUE(session.Open_qvmdb(path, true, false));
    struct Case {
        const char* name;
        QVariant typed;
        QStringList messages;
    };
    for (const Case& c : QList<Case>{{"wrong", "nope", {"error: Invalid password"}}, {"cancelled", QVariant(), {}}}) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        prompts.answer(c.typed);
        EXPECT_FALSE(session.FileEncrypt());
        EXPECT_EQ(shown(), c.messages) << shown().join(" | ").toStdString();
        EXPECT_TRUE(FileCipher::isEncrypted(path));
        // The open file still works under its password.
        EXPECT_EQ(session.view().count(), 2);
    }
    // Cancelling the Encrypt dialog of a plain file changes nothing either.
    session.closeFile();
    const QString plain = plainFile("plain.qvmdb");
    ASSERT_TRUE(session.Open_qvmdb(plain, true, false));
    const QByteArray before = test::readAll(plain);
    prompts.clear();
    prompts.answer(QVariant());
    EXPECT_FALSE(session.FileEncrypt());
    EXPECT_TRUE(shown().isEmpty()) << shown().join(" | ").toStdString();
    session.closeFile();
    EXPECT_FALSE(FileCipher::isEncrypted(plain));
}

// Copies of a protected file stay protected with its key: the byte copy of
// a backup, the engine's online backup, the transfer file of copied cards.
TEST_F(CipherTest, CopiesOfAProtectedFileStayProtected)
{
    const QString key = "kkx-pfe-360:pw";
    const QString path = encryptedFile(key);
    prompts.answer("pw");
    ASSERT_TRUE(session.Open_qvmdb(path, true, false));
    ASSERT_TRUE(session.Backup_qvmdb());
    const QString online = dir.path() + "/online.qvmdb";
    session.db().backupTo(online);
    ASSERT_TRUE(session.goToCardByTitle("Harbour"));
    ASSERT_TRUE(session.copySelectedCards());
    const QString transfer = session.transferFile();
    for (const QString& copy : {session.getBackupFile(QString()), online, transfer}) {
        SCOPED_TRACE(copy.toStdString());
        EXPECT_TRUE(FileCipher::isEncrypted(copy));
        EXPECT_FALSE(showsText(test::readAll(copy), kSecretText));
        EXPECT_FALSE(FileCipher::opensWith(copy, "pw"));
        EXPECT_TRUE(titlesWith(copy, key).contains("Harbour"));
    }
    // Pasting reads the transfer file with the open file's password, unasked.
    prompts.clear();
    prompts.answer(ScriptedPrompts::duplicateAnswer(Prompts::DuplicateDialog::AddAsNewCard));
    EXPECT_TRUE(session.pasteCards()) << shown().join(" | ").toStdString();
    EXPECT_TRUE(prompts.texts("password").isEmpty());
    EXPECT_EQ(session.view().count(), 3);
}

// Merging another protected card file asks for its password.
TEST_F(CipherTest, MergingAProtectedFileAsksForItsPassword)
{
    const QString other = newFile("other.qvmdb").titles({"Lighthouse"}).write();
    FileCipher::encryptFile(other, "sea");
    struct Case {
        const char* name;
        QVariant typed;
        bool merged;
    };
    for (const Case& c : QList<Case>{{"wrong password", "land", false}, {"right password", "sea", true}}) {
        SCOPED_TRACE(c.name);
        const QString path = plainFile(QString(c.name).replace(' ', '_') + ".qvmdb");
        ASSERT_TRUE(session.Open_qvmdb(path, true, false));
        prompts.clear();
        prompts.answer(c.typed);
        session.importer().ImportFile(other);
        EXPECT_EQ(prompts.texts("password"), QStringList({"Enter password:"}));
        EXPECT_EQ(session.view().count(), c.merged ? 3 : 2);
        if (!c.merged) {
            EXPECT_EQ(prompts.texts("error").size(), 1);
            EXPECT_TRUE(prompts.texts("error").value(0).contains("Invalid password"))
                << prompts.texts().join('|').toStdString();
        }
        session.closeFile();
    }
}

}  // namespace
