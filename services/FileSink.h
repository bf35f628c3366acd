#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace brevann {

// A file written front to back, buffered, that says why a write failed. A
// file device of Qt's takes a short write (what a nearly full disk gives) as
// the end and reports it as "Unknown error"; this one writes the rest again,
// so the system's own reason ("No space left on device") is what the user
// reads.
class FileSink : public QIODevice {
public:
    FileSink() = default;
    ~FileSink() override;

    // Opens path for writing, emptied, or with append after what it holds.
    bool open(const QString& path, bool append);
    bool isSequential() const override { return true; }
    // Writes out what the buffer holds; false (errorString() set) on failure.
    bool flush();
    void close() override;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool writeOut(const char* data, qint64 size);

    int m_fd = -1;
    QByteArray m_buffer;
    bool m_failed = false;
};

}  // namespace brevann
