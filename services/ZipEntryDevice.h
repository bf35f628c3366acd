#pragma once

#include <QIODevice>

#include "services/ZipArchive.h"

struct zip_file;

namespace brevann {

// One entry of a zip archive as a device that inflates while it is read, so
// a reader can take the entry as a stream and nothing is unpacked anywhere.
// Holds the entry to the archive's size limit: the declared size at open,
// the bytes actually inflated while reading. The archive must outlive the
// device.
class ZipEntryDevice : public QIODevice {
public:
    ZipEntryDevice(const ZipArchive& zip, qint64 index);
    ~ZipEntryDevice() override;

    // Read-only. False, with errorString() and state(), when the entry cannot
    // be opened or declares more than the limit.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    // True only after the whole entry was read and its checksum held: a
    // device that stopped on an error is not at its end.
    bool atEnd() const override;
    // Why reading stopped short; Ok while nothing went wrong.
    ZipArchive::Unpacked state() const { return m_state; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    qint64 fail(ZipArchive::Unpacked state, const QString& text);

    const ZipArchive& m_zip;
    qint64 m_index;
    zip_file* m_file = nullptr;
    qint64 m_count = 0;
    bool m_done = false;
    ZipArchive::Unpacked m_state = ZipArchive::Unpacked::Ok;
};

}  // namespace brevann
