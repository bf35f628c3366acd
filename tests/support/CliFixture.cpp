#include "support/CliFixture.h"

#include <QFile>
#include <QFileInfo>

#include <locale.h>

namespace brevann::test {

QString cliProgram()
{
    return QStringLiteral(BREVANN_PROGRAM_DIR "/brevann-cli");
}

std::ostream& operator<<(std::ostream& os, const CliResult& r)
{
    return os << "exit " << r.code << "\nstdout: " << r.out.toStdString() << "\nstderr: " << r.err.toStdString();
}

QStringList outputLines(const QString& out)
{
    QStringList list = out.split('\n');
    if (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    return list;
}

QByteArray childLocale()
{
    if (locale_t l = newlocale(LC_ALL_MASK, "en_US.UTF-8", locale_t(0))) {
        freelocale(l);
        return "en_US.UTF-8";
    }
    return "C.UTF-8";
}

void CliFixture::SetUp()
{
    ASSERT_TRUE(QFileInfo(cliProgram()).isExecutable())
        << "build the brevann-cli target first: " << cliProgram().toStdString();
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(files.isValid());
    QDir().mkpath(home.path() + "/.runtime");
    QFile::setPermissions(home.path() + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(home.path() + "/tmp");
}

QProcessEnvironment CliFixture::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString h = home.path();
    env.insert("HOME", h);
    env.insert("XDG_CONFIG_HOME", h + "/.config");
    env.insert("XDG_DATA_HOME", h + "/.local/share");
    env.insert("XDG_CACHE_HOME", h + "/.cache");
    env.insert("XDG_RUNTIME_DIR", h + "/.runtime");
    env.insert("XDG_DOCUMENTS_DIR", h + "/Documents");
    env.insert("TMPDIR", h + "/tmp");
    env.insert("LANG", QString::fromLatin1(childLocale()));
    env.insert("LC_ALL", QString::fromLatin1(childLocale()));
    env.remove("LANGUAGE");
    return env;
}

CliResult CliFixture::cli(const QStringList& args, const QString& workingDir, const QString& stdinPath,
                          const std::function<void(QProcess&)>& meanwhile)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(workingDir.isEmpty() ? files.path() : workingDir);
    // Without a terminal a question nobody can answer counts as cancelled.
    process.setStandardInputFile(stdinPath.isEmpty() ? QProcess::nullDevice() : stdinPath);
    process.start(cliProgram(), args);
    CliResult r;
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "could not start " << cliProgram().toStdString();
        return r;
    }
    if (meanwhile)
        meanwhile(process);
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "brevann-cli " << args.join(' ').toStdString() << " did not finish";
        return r;
    }
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit)
        ADD_FAILURE() << "brevann-cli " << args.join(' ').toStdString() << " crashed\n" << r.err.toStdString();
    else
        r.code = process.exitCode();
    return r;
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
    return r.out.trimmed();
}

QStringList CliFixture::ok(const QStringList& args)
{
    const CliResult r = cli(args);
    EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << "\n" << r;
    return outputLines(r.out);
}

}  // namespace brevann::test
