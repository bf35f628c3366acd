#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>

namespace brevann {

// A write-only device in front of a file that the caller opened Unbuffered
// (a QFile or a QSaveFile): it gathers small writes into blocks and writes
// each block whole, so that a failure tells the system's reason ("No space
// left on device"). Qt's own buffered file reports a write that the system
// cut short, as a disk that fills up halfway does, without any reason: the
// user would read "Unknown error".
//
// Opened for writing when made. Nothing is written when it goes: what was
// gathered since the last flush() is dropped, as a failed run wants.
class FileSink : public QIODevice {
public:
    explicit FileSink(QFileDevice& file);

    // Writes what was gathered. False, with errorString(), when it could not.
    bool flush();

    bool isSequential() const override { return true; }

protected:
    qint64 writeData(const char* data, qint64 length) override;
    qint64 readData(char*, qint64) override { return -1; }

private:
    bool writeOut(const char* data, qint64 length);

    QFileDevice& m_file;
    QByteArray m_block;
    bool m_failed = false;
};

}  // namespace brevann
