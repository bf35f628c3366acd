/*
 * Test helpers that run the command-line program through `runner`, in the temporary `files`
 * folder, and check its exit code. `cli` is the single path the other helpers take. `outputLines`
 * splits the captured output.
 */
#include "support/CliFixture.h"

namespace brevann::test {

// Drops just one empty last piece, the one left by a final newline. For example, "a\nb\n" gives
// ["a", "b"], and "" gives an empty list.
QStringList outputLines(const QString& out)
{
    QStringList list = out.split('\n');
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    return list;
}

void CliFixture::SetUp()
{
    ASSERT_TRUE(runner.isValid());
    ASSERT_TRUE(files.isValid());
}

CliResult CliFixture::cli(const QStringList& args, const QString& workingDir, const QString& stdinPath,
                          const std::function<void(QProcess&)>& meanwhile)
{
    // An empty working folder means the fixture's own temporary folder.
    return runner.run(args, workingDir.isEmpty() ? files.path() : workingDir, stdinPath, meanwhile);
}

void CliFixture::newFile(const QString& file)
{
    const CliResult r = cli({"new", file});
    ASSERT_EQ(r.code, 0) << r;
}

QString CliFixture::add(const QString& file, const QString& title, const QString& text)
{
    QStringList args{"add", file, title};
    if (!text.isEmpty())
        args << "--text" << text;
    const CliResult r = cli(args);
    EXPECT_EQ(r.code, 0) << r;
    // The trimmed output is returned even when the exit code check has failed.
    return r.out.trimmed();
}

QStringList CliFixture::ok(const QStringList& args)
{
    const CliResult r = cli(args);
    EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << "\n" << r;
    return outputLines(r.out);
}

}  // namespace brevann::test
