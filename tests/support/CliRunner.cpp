/*
 * Gives each run of the built brevann-cli a private temporary home and runs it there. The
 * constructor makes the home with an owner-only ".runtime" folder and a "tmp" folder.
 * environment() copies the test's own environment and points HOME, the XDG folders, TMPDIR and the
 * locale into that home. run() starts the program with that environment, lets a caller act while
 * it runs, waits, and collects stdout and stderr as UTF-8. CliResult::code stays -1 unless the
 * child started, finished and exited normally.
 */
#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <locale.h>

namespace brevann::test {

QString cliProgram()
{
    // BREVANN_PROGRAM_DIR is joined to the literal at compile time, so the path is fixed by the
    // build.
    return QStringLiteral(BREVANN_PROGRAM_DIR "/brevann-cli");
}

QByteArray childLocale()
{
    // newlocale returns a null handle when the locale is not installed; a handle only proves it
    // exists and is freed at once, and this process's own locale is left unchanged.
    if (locale_t l = newlocale(LC_ALL_MASK, "en_US.UTF-8", locale_t(0))) {
        freelocale(l);
        return "en_US.UTF-8";
    }
    return "C.UTF-8";
}

std::ostream& operator<<(std::ostream& os, const CliResult& r)
{
    return os << "exit " << r.code << "\nstdout: " << r.out.toStdString() << "\nstderr: " << r.err.toStdString();
}

// QTemporaryDir replaces XXXXXX with random characters and removes the folder with the runner.
CliRunner::CliRunner() : m_home(QDir::tempPath() + "/brevann-cli-home-XXXXXX")
{
    // Without a home folder no subfolders are made; isValid() then reports the failure.
    if (!m_home.isValid())
        return;
    const QString h = m_home.path();
    QDir().mkpath(h + "/.runtime");
    // The XDG base directory rules require the runtime folder to be accessible only by its owner
    // (0700).
    QFile::setPermissions(h + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(h + "/tmp");
}

bool CliRunner::isValid() const
{
    // EXPECT rather than ASSERT, so both failures are reported and the combined result is still
    // returned.
    EXPECT_TRUE(m_home.isValid());
    EXPECT_TRUE(QFileInfo(cliProgram()).isExecutable()) << "build the brevann-cli target first";
    return m_home.isValid() && QFileInfo(cliProgram()).isExecutable();
}

QProcessEnvironment CliRunner::environment() const
{
    // Starting from the test's environment keeps PATH and the like; only the keys below are
    // replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString h = m_home.path();
    env.insert("HOME", h);
    env.insert("XDG_CONFIG_HOME", h + "/.config");
    env.insert("XDG_DATA_HOME", h + "/.local/share");
    env.insert("XDG_CACHE_HOME", h + "/.cache");
    env.insert("XDG_RUNTIME_DIR", h + "/.runtime");
    env.insert("XDG_DOCUMENTS_DIR", h + "/Documents");
    env.insert("TMPDIR", h + "/tmp");
    env.insert("LANG", QString::fromLatin1(childLocale()));
    env.insert("LC_ALL", QString::fromLatin1(childLocale()));
    // LANGUAGE can override LC_ALL for translated messages, so it is dropped to keep output in the
    // chosen locale.
    env.remove("LANGUAGE");
    return env;
}

CliResult CliRunner::run(const QStringList& args, const QString& workingDir, const QString& stdinPath,
                         const std::function<void(QProcess&)>& meanwhile)
{
    const QString h = m_home.path();
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(workingDir.isEmpty() ? h : workingDir);
    process.setStandardInputFile(stdinPath.isEmpty() ? QProcess::nullDevice() : stdinPath);
    process.start(cliProgram(), args);
    CliResult r;
    const std::string shown = "brevann-cli " + args.join(' ').toStdString();
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << shown << " did not start";
        return r;
    }
    // Runs after the start and before the wait, for example to wait for a prompt and type into a
    // terminal; it may let the process finish.
    if (meanwhile)
        meanwhile(process);
    // waitForFinished returns false for a process that has already ended, so the state check keeps
    // a run that meanwhile saw to its end from being reported as hanging.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000)) {
        process.kill();
        // The killed child is reaped before returning; r keeps code -1 and empty output.
        process.waitForFinished();
        ADD_FAILURE() << shown << " did not finish";
        return r;
    }
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    // On a crash the code stays -1, so tests comparing exit codes fail as well.
    if (process.exitStatus() != QProcess::NormalExit)
        ADD_FAILURE() << shown << " crashed\n" << r.err.toStdString();
    else
        r.code = process.exitCode();
    return r;
}

}  // namespace brevann::test
