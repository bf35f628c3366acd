#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

class QProcess;

namespace brevann::test {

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

    // Standard input is the null device unless stdinPath (a terminal, say)
    // is given; meanwhile runs while the command runs. A run that does not
    // start, finish within a minute or exit normally fails the calling test.
    CliResult run(const QStringList& args, const QString& workingDir = {}, const QString& stdinPath = {},
                  const std::function<void(QProcess&)>& meanwhile = {});

private:
    QTemporaryDir m_home;
};

}  // namespace brevann::test
