/*
 * Compresses everything written to it into a file as raw deflate, on a background thread.
 * writeData keeps a CRC-32 and a byte count of the uncompressed input and gathers it in m_pending;
 * once that reaches a chunk, handOver queues it in m_chunks, guarded by m_mutex and m_changed,
 * where compress takes, deflates and writes it. An empty chunk marks the end: finish hands over
 * the rest and the marker, joins the thread and closes the file, and must be called to complete
 * the stream. A compressor failure is kept in m_error and shows at the next write or in finish.
 */
#include "services/DeflateFile.h"

#include "services/FileHelpers.h"

#include <zlib.h>

namespace brevann {

namespace {

// Chunk size for handed-over input and for the output buffer; at most four chunks wait in the
// queue.
constexpr qsizetype kChunk = 1 << 20;
constexpr size_t kMaxWaitingChunks = 4;

}  // namespace

DeflateFile::DeflateFile(const QString& path, int level) : m_path(path), m_level(level), m_file(path)
{
}

DeflateFile::~DeflateFile()
{
    stop();
}

bool DeflateFile::open(OpenMode mode)
{
    // Only a fresh write-only stream is allowed.
    if (isOpen() || !(mode & WriteOnly) || (mode & ReadOnly)) {
        setErrorString(QStringLiteral("not a new write-only stream"));
        return false;
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        setErrorString(m_file.errorString());
        return false;
    }
    m_size = 0;
    // crc32_z with no data returns zlib's starting CRC.
    m_crc = quint32(::crc32_z(0, nullptr, 0));
    m_error.clear();
    m_failed = false;
    m_compressor = std::thread([this] { compress(); });
    return QIODevice::open(mode | Unbuffered);
}

qint64 DeflateFile::writeData(const char* data, qint64 length)
{
    if (m_failed) {
        std::lock_guard lock(m_mutex);
        setErrorString(m_error);
        return -1;
    }
    m_crc = quint32(::crc32_z(m_crc, reinterpret_cast<const Bytef*>(data), size_t(length)));
    m_size += quint64(length);
    m_pending.append(data, length);
    // With 300 KiB writes, the fourth brings m_pending to 1.2 MiB and all of it is handed over, so
    // a chunk can exceed kChunk; writeData never hands over an empty one.
    if (m_pending.size() >= kChunk)
        handOver(std::exchange(m_pending, QByteArray()));
    return length;
}

void DeflateFile::handOver(QByteArray chunk)
{
    std::unique_lock lock(m_mutex);
    // The writer waits rather than piling up what the compressor has not
    // taken yet.
    m_changed.wait(lock, [this] { return m_chunks.size() < kMaxWaitingChunks || !m_error.isEmpty(); });
    m_chunks.push_back(std::move(chunk));
    m_changed.notify_all();
}

void DeflateFile::compress()
{
    z_stream stream{};
    // Keeps the first error, drops queued input and wakes a writer waiting in handOver.
    const auto fail = [this](const QString& error) {
        std::lock_guard lock(m_mutex);
        if (m_error.isEmpty())
            m_error = error;
        m_failed = true;
        m_chunks.clear();
        m_changed.notify_all();
    };
    // Negative window bits: raw deflate, without a zlib header or trailer.
    if (deflateInit2(&stream, m_level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        fail(QStringLiteral("the compressor could not start"));
        return;
    }
    QByteArray out(kChunk, Qt::Uninitialized);
    for (;;) {
        QByteArray chunk;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_chunks.empty(); });
            chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
            // Popping frees a queue slot, so a waiting writer is woken.
            m_changed.notify_all();
        }
        const bool last = chunk.isEmpty();
        stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_in = uInt(chunk.size());
        int result = Z_OK;
        // Without the end, deflate is called again while it fills the whole buffer; at the end,
        // until it reports Z_STREAM_END.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const qint64 produced = out.size() - qint64(stream.avail_out);
            if (produced > 0 && !writeAll(m_file, out.constData(), produced)) {
                fail(m_file.errorString());
                deflateEnd(&stream);
                return;
            }
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
        if (last)
            break;
    }
    deflateEnd(&stream);
    if (!m_file.flush())
        fail(m_file.errorString());
}

// Discards queued input and sends the end marker so the thread finishes soon; after finish has
// joined, it does nothing.
void DeflateFile::stop()
{
    if (!m_compressor.joinable())
        return;
    {
        std::unique_lock lock(m_mutex);
        m_chunks.clear();
        m_chunks.push_back(QByteArray());
        m_changed.notify_all();
    }
    m_compressor.join();
}

bool DeflateFile::finish()
{
    if (!m_compressor.joinable()) {
        setErrorString(QStringLiteral("the stream is not open"));
        return false;
    }
    if (!m_pending.isEmpty())
        handOver(std::exchange(m_pending, QByteArray()));
    handOver(QByteArray());  // the end
    m_compressor.join();
    m_file.close();
    QIODevice::close();
    std::lock_guard lock(m_mutex);
    if (!m_error.isEmpty()) {
        setErrorString(m_error);
        return false;
    }
    return true;
}

}  // namespace brevann
