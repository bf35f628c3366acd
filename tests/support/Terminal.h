#pragma once

#include <QByteArray>
#include <QString>

class QProcess;

namespace brevann::test {

// A terminal for a command's standard input, as a person would start it
// from; the test types on the other side.
//
//     test::Terminal terminal;
//     process.setStandardInputFile(terminal.slavePath());
//     ...
//     terminal.type("secret\n");
class Terminal {
public:
    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool isValid() const { return !m_slave.isEmpty(); }
    const QString& slavePath() const { return m_slave; }
    // Fails the calling test when not all keys reach the terminal.
    void type(const QByteArray& keys);
    // Everything the terminal shows that was not read yet.
    QByteArray shown();

private:
    int m_master = -1;
    QString m_slave;
};

// Waits until the process's stderr shows text (a prompt, say); false when
// the process ends first or 30 seconds pass. Reads nothing away.
bool waitForErr(QProcess& process, const QString& text);

}  // namespace brevann::test
