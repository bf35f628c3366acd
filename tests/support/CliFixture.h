#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace brevann::test {

// brevann-cli as built beside the tests.
QString cliProgram();

// What one run of brevann-cli gave: its exit code (-1 when it did not end
// normally) and its output.
struct CliResult {
    int code = -1;
    QString out;
    QString err;
};

std::ostream& operator<<(std::ostream& os, const CliResult& r);

// The lines of a command's output, without the empty one after the last
// line break.
QStringList outputLines(const QString& out);

// The locale the child runs in: en_US when the machine has it (its decimal
// point is what the location rewrite is written for), else C.UTF-8, whose
// numbers look the same.
QByteArray childLocale();

// Runs the real brevann-cli with a fresh home of its own (settings, XDG
// folders, TMPDIR) per test, in a work folder of its own, with standard
// input that is no terminal unless a test gives one.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override;

    QProcessEnvironment environment() const;

    CliResult cli(const QStringList& args, const QString& workingDir = {}) { return cli(args, workingDir, {}, {}); }

    // The same, standard input read from stdinPath (a terminal, say) when one
    // is given, and meanwhile run while the command runs.
    CliResult cli(const QStringList& args, const QString& workingDir, const QString& stdinPath,
                  const std::function<void(QProcess&)>& meanwhile);

    QString path(const QString& name) const { return files.path() + "/" + name; }
    QString backupFolder() const { return home.path() + "/Documents/Brevann Files/Brevann Backups/"; }
    QString transferFile() const { return home.path() + "/.config/brevann/clipboard.qvmdb"; }

    void newFile(const QString& file);
    // Adds a card and returns the uid the command printed.
    QString add(const QString& file, const QString& title, const QString& text = {});
    // Runs a command that must succeed and returns its stdout lines.
    QStringList ok(const QStringList& args);

    QTemporaryDir home{QDir::tempPath() + "/brevann-cli-home-XXXXXX"};
    QTemporaryDir files;
};

}  // namespace brevann::test
