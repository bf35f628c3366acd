#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include <QByteArray>
#include <QProcessEnvironment>

class QProcess;

namespace brevann::test {

// brevann-cli as built beside the tests.
QString cliProgram();

// The locale the child runs in: en_US when the machine has it (its decimal
// point is what the location rewrite is written for), else C.UTF-8, whose
// numbers look the same.
QByteArray childLocale();

struct CliResult {
    int code = -1;  // -1: did not run, or crashed
    QString out;
    QString err;
};

std::ostream& operator<<(std::ostream& os, const CliResult& r);

// Runs the built brevann-cli with a home, XDG and temporary folders of its
// own, so no run touches a real user's files:
//
//     test::CliRunner cli;
//     const test::CliResult r = cli.run({"list", file});
class CliRunner {
public:
    CliRunner();

    // False (and the calling test failed) when the home folder or the
    // program is missing.
    bool isValid() const;
    QString homePath() const { return m_home.path(); }
    // The child's environment: this runner's folders and childLocale().
    QProcessEnvironment environment() const;

    // Standard input is the null device unless stdinPath (a terminal, say)
    // is given; meanwhile runs while the command runs. A run that does not
    // start, finish within two minutes or exit normally fails the calling test.
    CliResult run(const QStringList& args, const QString& workingDir = {}, const QString& stdinPath = {},
                  const std::function<void(QProcess&)>& meanwhile = {});

private:
    QTemporaryDir m_home;
};

}  // namespace brevann::test
