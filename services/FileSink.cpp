#include "services/FileSink.h"

#include "services/FileHelpers.h"

namespace brevann {

namespace {

// Large enough that a small write costs no system call of its own.
constexpr qint64 kBlockSize = 256 * 1024;

}  // namespace

FileSink::FileSink(QFileDevice& file) : m_file(file)
{
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool FileSink::flush()
{
    if (m_failed)
        return false;
    const bool written = writeOut(m_block.constData(), m_block.size());
    m_block.clear();
    return written;
}

qint64 FileSink::writeData(const char* data, qint64 length)
{
    if (m_failed)
        return -1;
    if (m_block.size() + length < kBlockSize) {
        m_block.append(data, length);
        return length;
    }
    // A large write goes out as it is, after what was gathered before it.
    if (!flush() || !writeOut(data, length))
        return -1;
    return length;
}

bool FileSink::writeOut(const char* data, qint64 length)
{
    if (writeAll(m_file, data, length))
        return true;
    m_failed = true;
    setErrorString(m_file.errorString());
    return false;
}

}  // namespace brevann
