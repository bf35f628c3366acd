// brevann-cli on password-protected card files: the real executable, run
// with a fresh home and standard input that is no terminal.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "store/Database.h"
#include "store/FileCipher.h"
#include "support/CliFixture.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

using Result = test::CliResult;

// The password used throughout; after all cases, neither stderr nor any file but pw.txt may
// contain it.
const QByteArray kPassword = "harbour light";
// A distinctive text placed in the Harbour card, so the raw file bytes can be searched for it.
const QString kCardText = QStringLiteral("Zanzibar-harbour-7731");

class CliCipherTest : public test::CliFixture {
protected:
    // Two cards, written by the command line itself; protected with key
    // when one is given.
    QString cardFile(const QString& name, const QString& key = {})
    {
        const QString file = path(name);
        EXPECT_EQ(cli({"new", file}).code, 0);
        EXPECT_EQ(cli({"add", file, "Harbour", "--text", kCardText}).code, 0);
        EXPECT_EQ(cli({"add", file, "Market"}).code, 0);
        // FileCipher encrypts the file directly, so only the command under test runs through the
        // command line.
        if (!key.isEmpty())
            FileCipher::encryptFile(file, key);
        return file;
    }

    // Every file under the home folder (settings, backups, the transfer
    // file) and the work folder that holds the text.
    QStringList filesHolding(const QByteArray& text) const
    {
        // Both the fixture's home and the work folder are walked, with hidden files and subfolders
        // included; every file is read whole and kept when it holds the text.
        QStringList found;
        for (const QString& root : {homePath(), files.path()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                if (test::readAll(file).contains(text))
                    found << file;
            }
        }
        return found;
    }
};

// Each case runs one command on a fresh file and checks the exit code, stdout, one stderr message
// and the file's key or bytes afterwards, and that no partial copy is left.
TEST_F(CliCipherTest, CommandsOnProtectedFiles)
{
    struct Case {
        const char* name;
        QString key;              // the file's password text before the run; empty: plain
        QStringList args;         // after the command word and FILE
        QByteArray passwordFile;  // written to pw.txt when not null
        int code = 0;
        QString out;                      // the whole of stdout
        QString message;                  // on stderr exactly once; empty: not asked
        std::optional<QString> keyAfter;  // opens with this afterwards (empty: plain); unset: unchanged bytes
    };
    // A fast-mode file's key is kFastModePrefix followed by the password; the cases give only the
    // bare password, and keyAfter uses this form to check the mode.
    const QString fast = QString(FileCipher::kFastModePrefix) + kPassword;
    // "{pw}" in args stands for the password file's path; a trailing newline in that file is not
    // part of the password, as the first case expects kPassword, and "\n" alone counts as empty.
    const QList<Case> cases{
        {"encrypt",
         "",
         {"encrypt", "--password-file", "{pw}"},
         kPassword + "\n",
         0,
         "",
         "File protected with password",
         QString(kPassword)},
        {"encrypt in the fast mode",
         "",
         {"encrypt", "--password-file", "{pw}", "--fast"},
         kPassword,
         0,
         "",
         "File protected with password",
         fast},
        {"encrypt with an empty password",
         "",
         {"encrypt", "--password-file", "{pw}"},
         "\n",
         1,
         "",
         "The password can not be empty. Please type and confirm password again.",
         std::nullopt},
        {"encrypt with an 81-character password",
         "",
         {"encrypt", "--password-file", "{pw}"},
         QByteArray(81, 'x'),
         1,
         "",
         "cannot be longer than 80 characters",
         std::nullopt},
        {"encrypt without a password and no terminal",
         "",
         {"encrypt"},
         {},
         1,
         "",
         "A password is needed: give --password-file F, or run on a terminal.",
         std::nullopt},
        {"encrypt a protected file",
         kPassword,
         {"encrypt", "--password-file", "{pw}"},
         "other",
         1,
         "",
         "is protected with a password already",
         std::nullopt},
        {"decrypt", kPassword, {"decrypt", "--password-file", "{pw}"}, kPassword, 0, "", "Password removed", QString()},
        {"decrypt a fast-mode file with the password alone",
         fast,
         {"decrypt", "--password-file", "{pw}"},
         kPassword,
         0,
         "",
         "Password removed",
         QString()},
        {"decrypt with a wrong password",
         kPassword,
         {"decrypt", "--password-file", "{pw}"},
         "harbour Light",
         1,
         "",
         "Invalid password",
         std::nullopt},
        {"decrypt a plain file",
         "",
         {"decrypt", "--password-file", "{pw}"},
         kPassword,
         1,
         "",
         "is not protected with a password",
         std::nullopt},
        {"list with the password",
         kPassword,
         {"list", "--password-file", "{pw}"},
         kPassword,
         0,
         "Harbour\nMarket\n",
         "",
         QString(kPassword)},
        {"list a fast-mode file",
         fast,
         {"list", "--password-file", "{pw}"},
         kPassword,
         0,
         "Harbour\nMarket\n",
         "",
         fast},
        {"list without a password", kPassword, {"list"}, {}, 1, "", "Need valid password for this file", std::nullopt},
        {"list with a wrong password",
         kPassword,
         {"list", "--password-file", "{pw}"},
         "wrong",
         1,
         "",
         "Invalid password",
         std::nullopt},
        {"a card added to a protected file",
         kPassword,
         {"add", "--password-file", "{pw}", "Bazaar"},
         kPassword,
         0,
         {},
         "",
         QString(kPassword)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own numbered file, cards0.qvmdb, cards1.qvmdb and so on, built fresh
        // and protected with c.key.
        const QString file = cardFile(QString("cards%1.qvmdb").arg(n++), c.key);
        const QString pw = path("pw.txt");
        // Removing pw.txt each round means a case without passwordFile has no password file on
        // disk at all.
        QFile::remove(pw);
        if (!c.passwordFile.isNull())
            test::writeAll(pw, c.passwordFile);
        const QByteArray before = test::readAll(file);
        QStringList args{c.args.first(), file};
        // QString(arg) copies the constant element so that replace can run on the copy.
        for (const QString& arg : c.args.mid(1))
            args << QString(arg).replace("{pw}", pw);

        const Result r = cli(args);
        EXPECT_EQ(r.code, c.code) << r;
        // "" demands an empty stdout, while a null out, as in the add case, leaves stdout
        // unchecked; failed runs are never checked here.
        if (c.code == 0 && !c.out.isNull()) {
            EXPECT_EQ(r.out, c.out) << r;
        }
        if (!c.message.isEmpty()) {
            // A count of exactly 1 also catches a message printed twice.
            EXPECT_EQ(r.err.count(c.message), 1) << r;
        }
        EXPECT_FALSE(r.err.contains(QString::fromUtf8(kPassword))) << r;
        if (c.keyAfter) {
            EXPECT_EQ(FileCipher::isEncrypted(file), !c.keyAfter->isEmpty());
            // An encrypted result must not hold the card text in UTF-8 or in UTF-16 bytes, the
            // latter being two bytes for each unit of kCardText.
            if (!c.keyAfter->isEmpty()) {
                const QByteArray bytes = test::readAll(file);
                EXPECT_FALSE(bytes.contains(kCardText.toUtf8()));
                EXPECT_FALSE(
                    bytes.contains(QByteArray(reinterpret_cast<const char*>(kCardText.utf16()), kCardText.size() * 2)));
            }
            // With an empty keyAfter this checks that the file opens as plain.
            EXPECT_TRUE(FileCipher::opensWith(file, *c.keyAfter));
        } else {
            // A failed command must leave the file byte for byte as it was.
            EXPECT_EQ(test::readAll(file), before);
        }
        // Nothing beside the file: no partial copy left behind.
        EXPECT_TRUE(QDir(files.path()).entryList({"*rewrite*", "*-journal"}, QDir::Files | QDir::Hidden).isEmpty());
    }
    // The password reached no file (settings, backups, logs) but the one
    // the test wrote it to.
    QStringList leaks = filesHolding(kPassword);
    // pw.txt is dropped from the list because the test wrote the password there itself.
    leaks.removeAll(path("pw.txt"));
    EXPECT_TRUE(leaks.isEmpty()) << leaks.join(' ').toStdString();
}

// The README's way into a protected file with the standard shell: the key,
// the page size and, for the fast mode, its two pragmas.
TEST_F(CliCipherTest, TheSqlcipherShellOpensAProtectedFile)
{
    // The shell is looked for at this fixed path only; without it the test is skipped rather than
    // failed.
    const QString shell = QStringLiteral("/usr/bin/sqlcipher");
    if (!QFileInfo(shell).isExecutable())
        GTEST_SKIP() << "the sqlcipher shell is not installed (scripts/deps.sh installs it)";
    struct Case {
        const char* name;
        QStringList encryptArgs;
        QByteArray pragmas;
    };
    const QList<Case> cases{
        {"default", {}, "PRAGMA cipher_page_size=4096;\n"},
        {"fast",
         {"--fast"},
         "PRAGMA cipher_page_size=4096;\nPRAGMA cipher='aes-128-cbc';\nPRAGMA cipher_use_hmac=OFF;\n"},
    };
    // A quote in the password is doubled in the shell's string literal.
    test::writeAll(path("pw.txt"), "it's mine\n");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = cardFile(QString("shell%1.qvmdb").arg(n++));
        // The command line encrypts the file with "it's mine" from pw.txt, and --fast is added in
        // the fast case.
        const Result r = cli(QStringList{"encrypt", file, "--password-file", path("pw.txt")} + c.encryptArgs);
        ASSERT_EQ(r.code, 0) << r;
        QProcess process;
        process.start(shell, {file});
        ASSERT_TRUE(process.waitForStarted(10000));
        process.write("PRAGMA key='it''s mine';\n" + c.pragmas + "SELECT title FROM cards ORDER BY title;\n");
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(out.endsWith("Harbour\nMarket\n"))
            << out.toStdString() << process.readAllStandardError().toStdString();
    }
}

}  // namespace
