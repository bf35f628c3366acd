#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace brevann {

// A file that takes what is written to it compressed (raw deflate, as a zip
// entry holds it), compressing on a thread of its own while the writer goes
// on: a large generated part is packed by the time it is complete. Only a
// few megabytes wait for the compressor at any time.
//
// Write-only. finish() ends the stream; dataSize() and crc() then describe the
// data as written, for the zip entry (ZipWriter::addDeflated).
class DeflateFile : public QIODevice {
public:
    // level: zlib's, 1 (fastest) to 9.
    DeflateFile(const QString& path, int level);
    ~DeflateFile() override;

    // Creates or empties the file and starts the compressor.
    bool open(OpenMode mode) override;
    // Compresses the rest, waits for it and closes the file. False (with
    // errorString()) when anything could not be written.
    bool finish();

    QString fileName() const { return m_path; }
    // The data as written, before packing.
    quint64 dataSize() const { return m_size; }
    quint32 crc() const { return m_crc; }

protected:
    qint64 writeData(const char* data, qint64 length) override;
    qint64 readData(char*, qint64) override { return -1; }

private:
    void handOver(QByteArray chunk);
    void compress();
    void stop();

    const QString m_path;
    const int m_level;
    QFile m_file;  // used by the compressor thread only while it runs
    QByteArray m_pending;
    quint64 m_size = 0;
    quint32 m_crc = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_chunks;  // an empty chunk ends the stream
    QString m_error;                  // set by the compressor
    std::atomic<bool> m_failed{false};
    std::thread m_compressor;
};

}  // namespace brevann
