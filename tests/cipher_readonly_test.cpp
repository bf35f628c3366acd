// Protecting or unprotecting a file that cannot be rewritten: told at once,
// before any password is asked, and the file stays as it was and open.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <functional>

#include "store/FileCipher.h"
#include "support/CliRunner.h"
#include "support/SessionFixture.h"

using namespace brevann;

namespace {

// Owner read, write and execute; a folder needs execute to be entered, so this one value restores
// folders.
const QFile::Permissions kWritable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

void makeFileReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner);
}

void makeFolderReadOnly(const QString& path)
{
    // The folder can still be entered and its file read, but nothing can be created, renamed or
    // removed in it.
    QFile::setPermissions(QFileInfo(path).absolutePath(), QFile::ReadOwner | QFile::ExeOwner);
}

void makeWritableAgain(const QString& path)
{
    // Undoes either prepare step, the folder first and then the file.
    QFile::setPermissions(QFileInfo(path).absolutePath(), kWritable);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// Shared by the session test and the command-line test; reason is the exact text each must report.
struct Case {
    const char* name;
    QString key;  // the file's password text; empty: plain, so the run encrypts
    std::function<void(const QString& path)> prepare;
    QString reason;
};

// Both read-only setups, once for a plain file, which the run would encrypt, and once for a
// protected one, which it would decrypt.
const QList<Case> kCases{
    {"encrypt a read-only file", "", makeFileReadOnly, "The file is read only: its protection can not be changed."},
    {"encrypt in a read-only folder", "", makeFolderReadOnly,
     "Its folder can not be written: the file's protection can not be changed."},
    {"decrypt a read-only file", "pw", makeFileReadOnly, "The file is read only: its protection can not be changed."},
    {"decrypt in a read-only folder", "pw", makeFolderReadOnly,
     "Its folder can not be written: the file's protection can not be changed."},
};

class CipherReadOnlyTest : public test::SessionFixture { };

TEST_F(CipherReadOnlyTest, TheEncryptCommandRefusesBeforeAskingAndKeepsTheFileOpen)
{
    // Each case gets its own subfolder, so a folder made read-only in one case cannot affect the
    // next.
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = newFile(QString("case%1/cards.qvmdb").arg(n++)).titles({"Harbour", "Market"}).write();
        // The file is protected before its permissions are narrowed, while it can still be
        // rewritten.
        if (!c.key.isEmpty())
            FileCipher::encryptFile(path, c.key);
        c.prepare(path);
        const QByteArray before = test::readAll(path);
        if (!c.key.isEmpty())
            prompts.answer(c.key);
        ASSERT_TRUE(session.Open_qvmdb(path, true, false));
        prompts.clear();

        EXPECT_FALSE(session.FileEncrypt());
        // One error: the path, "\r\n", then the reason.
        EXPECT_EQ(prompts.messages(), QStringList{"error: " + path + "\r\n" + c.reason});
        EXPECT_FALSE(prompts.answersLeft());
        EXPECT_EQ(test::readAll(path), before);
        EXPECT_EQ(FileCipher::isEncrypted(path), !c.key.isEmpty());
        EXPECT_TRUE(session.isOpen());
        EXPECT_EQ(session.view().count(), 2);
        session.closeFile();
        makeWritableAgain(path);
    }
}

TEST(CliCipherReadOnly, EncryptAndDecryptRefuseBeforeAsking)
{
    test::CliRunner cli;
    ASSERT_TRUE(cli.isValid());
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = files.filePath(QString("case%1/cards.qvmdb").arg(n++));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // The "new" command makes the card file; exit code 0 means it succeeded.
        ASSERT_EQ(cli.run({"new", path}).code, 0);
        if (!c.key.isEmpty())
            FileCipher::encryptFile(path, c.key);
        // Holds the new password for an encrypt run, or the file's own key for a decrypt run, on
        // one line.
        test::writeAll(files.filePath("pw.txt"), c.key.isEmpty() ? "new pw\n" : c.key.toUtf8() + "\n");
        c.prepare(path);
        const QByteArray before = test::readAll(path);

        const test::CliResult r =
            cli.run({c.key.isEmpty() ? "encrypt" : "decrypt", path, "--password-file", files.filePath("pw.txt")});
        // Exit code 1, with the reason given exactly once in the error output.
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_EQ(r.err.count(c.reason), 1) << r;
        EXPECT_EQ(test::readAll(path), before);
        // Hidden files are counted too: the card file is the only entry, so the refused run left
        // nothing beside it.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"cards.qvmdb"});
        makeWritableAgain(path);
    }
}

}  // namespace
