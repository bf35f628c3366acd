#include "services/FileSink.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace brevann {

namespace {

constexpr qint64 kBufferSize = 1 << 20;

}  // namespace

FileSink::~FileSink()
{
    close();
}

bool FileSink::open(const QString& path, bool append)
{
    close();
    const int flags = O_WRONLY | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    m_fd = ::open(QFile::encodeName(path).constData(), flags);
    if (m_fd < 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_failed = false;
    m_buffer.reserve(kBufferSize);
    return QIODevice::open(QIODevice::WriteOnly);
}

qint64 FileSink::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || m_failed)
        return -1;
    if (m_buffer.size() + size > kBufferSize && !flush())
        return -1;
    if (size >= kBufferSize)
        return writeOut(data, size) ? size : -1;
    m_buffer.append(data, size);
    return size;
}

bool FileSink::flush()
{
    if (m_failed)
        return false;
    const bool ok = writeOut(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
    return ok;
}

bool FileSink::writeOut(const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            setErrorString(n < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("nothing was written"));
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void FileSink::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

}  // namespace brevann
