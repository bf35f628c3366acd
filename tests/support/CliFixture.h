#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "support/CliRunner.h"

namespace brevann::test {

// The lines of a command's output, without the empty one after the last
// line break.
QStringList outputLines(const QString& out);

// A test that runs the real brevann-cli with a fresh home of its own
// (settings, XDG folders, TMPDIR), in a work folder of its own, with
// standard input that is no terminal unless a test gives one.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // workingDir empty: the work folder.
    CliResult cli(const QStringList& args, const QString& workingDir = {}, const QString& stdinPath = {},
                  const std::function<void(QProcess&)>& meanwhile = {});

    QString homePath() const { return runner.homePath(); }
    QString path(const QString& name) const { return files.path() + "/" + name; }
    QString backupFolder() const { return homePath() + "/Documents/Brevann Files/Brevann Backups/"; }
    QString transferFile() const { return homePath() + "/.config/brevann/clipboard.qvmdb"; }

    void newFile(const QString& file);
    // Adds a card and returns the uid the command printed.
    QString add(const QString& file, const QString& title, const QString& text = {});
    // Runs a command that must succeed and returns its stdout lines.
    QStringList ok(const QStringList& args);

    CliRunner runner;
    QTemporaryDir files;
};

}  // namespace brevann::test
