// brevann-cli find and replace: the real executable on a real card file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/CardRender.h"
#include "support/CardFileBuilder.h"
#include "support/StoredFile.h"

using namespace brevann;

namespace {

const QString kCli = QStringLiteral(BREVANN_PROGRAM_DIR "/brevann-cli");

struct Result {
    int code = -1;
    QString out;
    QString err;
};

std::ostream& operator<<(std::ostream& os, const Result& r)
{
    return os << "exit " << r.code << "\nstdout: " << r.out.toStdString() << "\nstderr: " << r.err.toStdString();
}

class CliFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(kCli).isExecutable()) << "build the brevann-cli target first";
        ASSERT_TRUE(home.isValid());
        QDir().mkpath(home.path() + "/.runtime");
        QFile::setPermissions(home.path() + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path = test::CardFileBuilder(home.path() + "/cards.qvmdb")
                   .cards({{.title = "a", .body = "Cat cat\nconcat"},
                           {.title = "b", .body = "50% off_ \\o/"},
                           {.title = "c", .body = "a cat", .locked = true},
                           {.title = "d", .body = "nothing"}})
                   .write();
    }

    Result cli(const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString h = home.path();
        env.insert("HOME", h);
        env.insert("XDG_CONFIG_HOME", h + "/.config");
        env.insert("XDG_DATA_HOME", h + "/.local/share");
        env.insert("XDG_CACHE_HOME", h + "/.cache");
        env.insert("XDG_RUNTIME_DIR", h + "/.runtime");
        QProcess process;
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(kCli, args);
        Result r;
        if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "brevann-cli " << args.join(' ').toStdString() << " did not run";
            return r;
        }
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        if (process.exitStatus() == QProcess::NormalExit)
            r.code = process.exitCode();
        return r;
    }

    QString stored(const QString& title) { return renderCardText(test::StoredFile(path).cardByTitle(title).cardB); }

    QTemporaryDir home;
    QString path;
};

TEST_F(CliFindTest, FindPrintsEveryOccurrenceInListOrder)
{
    const struct {
        QStringList args;
        QString out;
    } cases[] = {
        {{"cat"}, "a\t0\na\t4\na\t11\nc\t2\n"},
        {{"cat", "--match-case"}, "a\t4\na\t11\nc\t2\n"},
        {{"cat", "--whole-word"}, "a\t0\na\t4\nc\t2\n"},
        {{"Cat", "--match-case", "--whole-word"}, "a\t0\n"},
        {{"%"}, "b\t2\n"},
        {{"_"}, "b\t7\n"},
        {{"\\o/"}, "b\t9\n"},
        {{"zebra"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = cli(QStringList{"find", path} + c.args);
        EXPECT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(cli({"find", path}).code, 2);
}

TEST_F(CliFindTest, ReplaceChangesEveryCardButReportsALockedOneOnce)
{
    const Result r = cli({"replace", path, "cat", "dog"});
    EXPECT_EQ(r.out, "3 replacements in 1 cards\n") << r;
    EXPECT_EQ(r.err.count("Card locked"), 1) << r;
    EXPECT_TRUE(r.err.contains("\"c\"")) << r;
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(stored("a"), "dog dog\ncondog");
    EXPECT_EQ(stored("c"), "a cat");
    EXPECT_EQ(stored("d"), "nothing");

    const Result word = cli({"replace", path, "DOG", "cat", "--whole-word", "--match-case"});
    EXPECT_EQ(word.out, "0 replacements in 0 cards\n") << word;
    EXPECT_EQ(stored("a"), "dog dog\ncondog");

    const Result literal = cli({"replace", path, "% off_", "%_"});
    EXPECT_EQ(literal.out, "1 replacements in 1 cards\n") << literal;
    EXPECT_EQ(stored("b"), "50%_ \\o/");

    EXPECT_EQ(cli({"replace", path, "cat"}).code, 2);
}

}  // namespace
