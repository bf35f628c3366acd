/*
 * Presents one entry of a ZipArchive as a read-only, unbuffered QIODevice, reading through the
 * archive's libzip handle by friend access. open checks the index and the declared size. readData
 * inflates the entry and counts every byte against the archive's current limit. The final
 * zero-length read closes the entry so its checksum is judged. fail records Failed or TooLarge for
 * state() and closes the libzip file at once.
 */
#include "services/ZipEntryDevice.h"

#include <zip.h>

namespace brevann {

ZipEntryDevice::ZipEntryDevice(const ZipArchive& zip, qint64 index) : m_zip(zip), m_index(index)
{
}

ZipEntryDevice::~ZipEntryDevice()
{
    close();
}

bool ZipEntryDevice::open(OpenMode mode)
{
    close();
    // Reset so the same device can be opened again after it reached the end or failed.
    m_count = 0;
    m_done = false;
    m_state = ZipArchive::Unpacked::Ok;
    if ((mode & ReadWrite) != ReadOnly) {
        setErrorString(QStringLiteral("A zip entry can only be read."));
        return false;
    }
    if (!m_zip.m_zip || m_index < 0 || m_index >= m_zip.count()) {
        fail(ZipArchive::Unpacked::Failed, QStringLiteral("No such entry in the archive."));
        return false;
    }
    // A declared size of -1 (unknown) passes here and is bounded only while the entry is read.
    if (m_zip.declaredSize(m_index) > m_zip.sizeLimit()) {
        fail(ZipArchive::Unpacked::TooLarge, m_zip.tooLargeText(m_index));
        return false;
    }
    m_file = zip_fopen_index(m_zip.m_zip, zip_uint64_t(m_index), 0);
    if (!m_file) {
        fail(ZipArchive::Unpacked::Failed, m_zip.name(m_index) + ": " + QString::fromUtf8(zip_strerror(m_zip.m_zip)));
        return false;
    }
    // Reads go straight to the inflater: a second buffer would only copy.
    return QIODevice::open(ReadOnly | Unbuffered);
}

void ZipEntryDevice::close()
{
    if (m_file) {
        zip_fclose(m_file);
        m_file = nullptr;
    }
    // open may have failed before QIODevice::open, leaving only the libzip file to close.
    if (isOpen())
        QIODevice::close();
}

bool ZipEntryDevice::atEnd() const
{
    // The end counts as reached only after the checksum check at closing has passed, not merely
    // when the inflater runs dry.
    return m_done && QIODevice::atEnd();
}

qint64 ZipEntryDevice::fail(ZipArchive::Unpacked state, const QString& text)
{
    m_state = state;
    setErrorString(text);
    if (m_file) {
        zip_fclose(m_file);
        m_file = nullptr;
    }
    // Returning -1 lets readData pass a failure straight on as its own result.
    return -1;
}

qint64 ZipEntryDevice::readData(char* data, qint64 maxSize)
{
    if (m_done)
        return 0;
    if (!m_file)
        return -1;
    // One byte past the limit is enough to know the entry passes it.
    const qint64 wanted = qMin(maxSize, m_zip.sizeLimit() - m_count + 1);
    // Example: with a limit of 1 MiB and 1 MiB already counted, one byte is asked for; if it
    // arrives, the count passes the limit and the entry fails as TooLarge.
    const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(qMax<qint64>(wanted, 0)));
    if (n < 0)
        return fail(ZipArchive::Unpacked::Failed,
                    m_zip.name(m_index) + ": " + QString::fromUtf8(zip_file_strerror(m_file)));
    m_count += n;
    if (m_count > m_zip.sizeLimit())
        return fail(ZipArchive::Unpacked::TooLarge, m_zip.tooLargeText(m_index));
    // A request for zero bytes also gives 0, so only an empty result to a real request marks the
    // end of the entry.
    if (n == 0 && maxSize > 0) {
        // The checksum of the last block may only be judged at closing.
        const int closed = zip_fclose(m_file);
        m_file = nullptr;
        if (closed != 0) {
            zip_error_t error;
            zip_error_init_with_code(&error, closed);
            const QString text = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            return fail(ZipArchive::Unpacked::Failed, m_zip.name(m_index) + ": " + text);
        }
        m_done = true;
    }
    return n;
}

qint64 ZipEntryDevice::writeData(const char*, qint64)
{
    // open refuses any mode with write access, and a write here fails with -1.
    return -1;
}

}  // namespace brevann
