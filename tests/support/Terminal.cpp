/*
 * Opens a pseudo-terminal master, grants and unlocks it, and keeps the path of its slave side for
 * a child's standard input. type() writes keys to the master, which the child reads as typed
 * input; shown() drains whatever the child echoed or printed without blocking. waitForErr()
 * watches a process's stderr without consuming it.
 */
#include "support/Terminal.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace brevann::test {

Terminal::Terminal()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // If any step fails, m_slave stays empty and isValid() is false.
    if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
        m_slave = QString::fromLocal8Bit(::ptsname(m_master));
}

Terminal::~Terminal()
{
    if (m_master >= 0)
        ::close(m_master);
}

void Terminal::type(const QByteArray& keys)
{
    ASSERT_EQ(::write(m_master, keys.constData(), size_t(keys.size())), keys.size());
}

QByteArray Terminal::shown()
{
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    QByteArray all;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        all.append(buffer, n);
    }
    return all;
}

bool waitForErr(QProcess& process, const QString& text)
{
    process.setReadChannel(QProcess::StandardError);
    QDeadlineTimer deadline(30000);
    // peek leaves the bytes in the buffer (up to 1 MiB looked at), so the caller can still read
    // all of stderr later.
    while (!QString::fromUtf8(process.peek(1 << 20)).contains(text)) {
        // Waits in 100 ms slices; it gives up only when no data came and the process has ended, or
        // the deadline passed.
        if (deadline.hasExpired() || (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning))
            return false;
    }
    return true;
}

}  // namespace brevann::test
