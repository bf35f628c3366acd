// brevann-cli asking for a password on a terminal, as a person at the
// keyboard would answer it: what is typed is never shown.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include "store/FileCipher.h"
#include "support/CliRunner.h"
#include "support/Terminal.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

const QByteArray kPassword = "tide pool";

TEST(CliCipherTerminal, PasswordsTypedOnATerminal)
{
    struct Case {
        const char* name;
        QString key;                               // the file's password text before the run; empty: plain
        QStringList args;                          // after the command word and FILE
        QList<QPair<QString, QByteArray>> typing;  // each prompt, and the line typed after it shows
        int code;
        QString out;                      // the whole of stdout; null: not asked
        QString message;                  // on stderr exactly once; empty: not asked
        std::optional<QString> keyAfter;  // opens with this afterwards (empty: plain); unset: unchanged bytes
    };
    const QString fast = QString(FileCipher::kFastModePrefix) + kPassword;
    const QByteArray line = kPassword + "\n";
    const QList<Case> cases{
        {"encrypt, typed and confirmed",
         "",
         {"encrypt"},
         {{"Enter password:", line}, {"Confirm password:", line}},
         0,
         {},
         "File protected with password",
         QString(kPassword)},
        {"encrypt in the fast mode",
         "",
         {"encrypt", "--fast"},
         {{"Enter password:", line}, {"Confirm password:", line}},
         0,
         {},
         "File protected with password",
         fast},
        {"encrypt, confirmation differs",
         "",
         {"encrypt"},
         {{"Enter password:", line}, {"Confirm password:", "tide Pool\n"}},
         1,
         {},
         "The passwords you typed do not match. Please type and confirm password again.",
         std::nullopt},
        {"list, typed once",
         kPassword,
         {"list"},
         {{"Enter password: ", line}},
         0,
         "Harbour\nMarket\n",
         "",
         QString(kPassword)},
        {"list a fast-mode file with the password alone",
         fast,
         {"list"},
         {{"Enter password: ", line}},
         0,
         "Harbour\nMarket\n",
         "",
         fast},
        {"list, wrong password",
         kPassword,
         {"list"},
         {{"Enter password: ", "tide\n"}},
         1,
         "",
         "Invalid password",
         std::nullopt},
        // The open and the decrypt both need it: typed once serves both.
        {"decrypt", kPassword, {"decrypt"}, {{"Enter password: ", line}}, 0, {}, "Password removed", QString()},
    };

    test::CliRunner cli;
    ASSERT_TRUE(cli.isValid());
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = files.filePath(QString("cards%1.qvmdb").arg(n++));
        ASSERT_EQ(cli.run({"new", file}).code, 0);
        ASSERT_EQ(cli.run({"add", file, "Harbour"}).code, 0);
        ASSERT_EQ(cli.run({"add", file, "Market"}).code, 0);
        if (!c.key.isEmpty())
            FileCipher::encryptFile(file, c.key);
        const QByteArray before = test::readAll(file);

        test::Terminal terminal;
        ASSERT_TRUE(terminal.isValid());
        QByteArray shown;
        const test::CliResult r = cli.run(QStringList{c.args.first(), file} + c.args.mid(1), files.path(),
                                          terminal.slavePath(), [&](QProcess& process) {
                                              // Typing before the prompt shows would be thrown away
                                              // as the echo goes off.
                                              for (const auto& [prompt, keys] : c.typing) {
                                                  ASSERT_TRUE(test::waitForErr(process, prompt))
                                                      << prompt.toStdString();
                                                  terminal.type(keys);
                                              }
                                              ASSERT_TRUE(process.waitForFinished(60000));
                                              shown = terminal.shown();
                                          });
        EXPECT_EQ(r.code, c.code) << r;
        if (!c.out.isNull()) {
            EXPECT_EQ(r.out, c.out) << r;
        }
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r.err.count(c.message), 1) << r;
        }
        // Each question once: one line typed answers every later need of it.
        for (const auto& typed : c.typing)
            EXPECT_EQ(r.err.count(typed.first), 1) << r;
        // Neither the terminal nor any output shows what was typed.
        EXPECT_FALSE(shown.contains(kPassword)) << shown.toStdString();
        EXPECT_FALSE(r.err.contains(QString::fromUtf8(kPassword))) << r;
        EXPECT_FALSE(r.out.contains(QString::fromUtf8(kPassword))) << r;
        if (c.keyAfter) {
            EXPECT_EQ(FileCipher::isEncrypted(file), !c.keyAfter->isEmpty());
            EXPECT_TRUE(FileCipher::opensWith(file, *c.keyAfter));
        } else {
            EXPECT_EQ(test::readAll(file), before);
        }
    }
}

}  // namespace
