#include "app/cli/CliTerminal.h"

#include <QByteArray>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace brevann {

namespace {

// What a signal handler needs to put the terminal back: only plain data,
// as nothing else may be touched there.
termios g_savedMode;
struct sigaction g_savedActions[3];
const int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

void restoreMode(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedMode);
    // The program then ends as the signal would have ended it.
    for (int i = 0; i < 3; ++i)
        if (kSignals[i] == signal)
            ::sigaction(signal, &g_savedActions[i], nullptr);
    ::raise(signal);
}

// Echo is off from construction to destruction, whatever happens between.
class EchoOff {
public:
    EchoOff()
    {
        if (::tcgetattr(STDIN_FILENO, &g_savedMode) != 0)
            return;
        m_saved = true;
        struct sigaction action { };
        action.sa_handler = restoreMode;
        ::sigemptyset(&action.sa_mask);
        for (int i = 0; i < 3; ++i)
            ::sigaction(kSignals[i], &action, &g_savedActions[i]);
        termios quiet = g_savedMode;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        m_active = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (!m_saved)
            return;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedMode);
        for (int i = 0; i < 3; ++i)
            ::sigaction(kSignals[i], &g_savedActions[i], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool active() const { return m_active; }

private:
    bool m_saved = false;
    bool m_active = false;
};

}  // namespace

bool CliTerminal::isInteractive()
{
    return ::isatty(STDIN_FILENO) == 1;
}

std::optional<QString> CliTerminal::readSecret(const QString& prompt)
{
    if (!isInteractive())
        return std::nullopt;
    QByteArray line;
    bool ended = false;
    {
        EchoOff quiet;
        if (!quiet.active())
            return std::nullopt;
        // Shown only once echo is off: what is typed after it stays unseen.
        std::fputs((prompt + QLatin1Char(' ')).toUtf8().constData(), stderr);
        std::fflush(stderr);
        for (;;) {
            char c = 0;
            const ssize_t n = ::read(STDIN_FILENO, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ended = line.isEmpty();
                break;
            }
            if (c == '\n')
                break;
            line.append(c);
        }
    }
    // The line break typed was not echoed either.
    std::fputs("\n", stderr);
    if (line.endsWith('\r'))
        line.chop(1);
    std::optional<QString> secret;
    if (!ended)
        secret = QString::fromUtf8(line);
    line.fill('\0');
    return secret;
}

void CliTerminal::write(std::FILE* stream, const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray bytes = lines.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

}  // namespace brevann
