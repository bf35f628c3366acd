/*
 * Builds a new zip archive with libzip. create() opens the path truncated, and the add methods
 * register each entry as a libzip source that is read only when commit() calls zip_close.
 * discard() drops the archive unwritten. Bytes go in as a malloc'd copy, file ranges as libzip
 * file sources, and raw deflate files as a callback source whose stat reports deflate with known
 * sizes and CRC. Every failure goes through fail(), which prefixes the path kept by create().
 */
#include "services/ZipWriter.h"

#include <QFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace brevann {

namespace {

// zip_open reports failure only as an int code with no archive to ask, so the code is turned into
// text through a temporary zip_error_t, which must be finalized.
QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipWriter::~ZipWriter()
{
    discard();
}

bool ZipWriter::create(const QString& path, QString* error)
{
    // An archive still held from an earlier create() is dropped unwritten before the new one
    // replaces it.
    discard();
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip) {
        if (error)
            *error = path + ": " + openErrorText(code);
        return false;
    }
    m_path = path;
    return true;
}

bool ZipWriter::fail(QString* error, const QString& reason)
{
    if (error)
        *error = m_path + ": " + reason;
    return false;
}

qint64 ZipWriter::addEntry(const QString& name, zip_source* source, QString* error)
{
    // A null source means its constructor failed and recorded the error on the archive, so the
    // archive's error text is reported. The -1 return lets addSource tell failure from a valid
    // index.
    if (!source) {
        fail(error, QString::fromUtf8(zip_strerror(m_zip)));
        return -1;
    }
    const zip_int64_t index = zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);  // only a source libzip took is freed by it
        fail(error, QString::fromUtf8(zip_strerror(m_zip)));
    }
    return index;
}

bool ZipWriter::addSource(const QString& name, zip_source* source, Packing packing, QString* error)
{
    const qint64 index = addEntry(name, source, error);
    if (index < 0)
        return false;
    // Store maps to ZIP_CM_STORE and both deflate kinds to ZIP_CM_DEFLATE. Only DeflateFast sets
    // level 1; for example, Packing::Deflate gives deflate at level 0.
    const zip_int32_t method = packing == Packing::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    const zip_uint32_t level = packing == Packing::DeflateFast ? 1 : 0;  // 0: libzip's default
    if (zip_set_file_compression(m_zip, static_cast<zip_uint64_t>(index), method, level) != 0)
        return fail(error, QString::fromUtf8(zip_strerror(m_zip)));
    return true;
}

bool ZipWriter::addBytes(const QString& name, const QByteArray& bytes, Packing packing, QString* error)
{
    if (!m_zip)
        return fail(error, QStringLiteral("the archive is not open"));
    // libzip frees the copy once the archive is written or dropped.
    void* copy = std::malloc(static_cast<size_t>(qMax<qsizetype>(bytes.size(), 1)));
    // At least one byte is allocated, so an empty array asks malloc for 1 rather than 0 and cannot
    // be mistaken for out of memory. The entry's length stays 0.
    if (!copy)
        return fail(error, QStringLiteral("out of memory"));
    std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    zip_source* source = zip_source_buffer(m_zip, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
    // A failed buffer source never took the copy, so it is freed here. The null source then flows
    // on so that addEntry reports the error.
    if (!source)
        std::free(copy);
    return addSource(name, source, packing, error);
}

bool ZipWriter::addFile(const QString& name, const QString& path, qint64 start, qint64 length, Packing packing,
                        QString* error)
{
    if (!m_zip)
        return fail(error, QStringLiteral("the archive is not open"));
    // libzip reads a length of 0 as "to the end of the file".
    if (length == 0)
        return addBytes(name, QByteArray(), packing, error);
    // start and length go to libzip unchanged, so a length of -1 reaches it as "to the end".
    zip_source* source =
        zip_source_file(m_zip, QFile::encodeName(path).constData(), static_cast<zip_uint64_t>(start), length);
    return addSource(name, source, packing, error);
}

namespace {

// A file of raw deflate data, given to libzip as data already compressed:
// its stat names the method, both sizes and the CRC, so the data is copied
// as it is.
struct DeflatedSource {
    QFile file;
    quint64 size = 0;
    quint64 packedSize = 0;
    quint32 crc = 0;
    zip_error_t error{};
};

// libzip drives the source with commands at commit(): OPEN opens the file, READ returns the byte
// count, STAT describes the entry, and FREE deletes the state. The SUPPORTS bitmap lists only
// these six commands, so the default case answers anything else as unsupported.
zip_int64_t deflatedSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<DeflatedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (!source->file.open(QIODevice::ReadOnly)) {
            zip_error_set(&source->error, ZIP_ER_OPEN, 0);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 read = source->file.read(static_cast<char*>(data), qint64(length));
        if (read < 0)
            zip_error_set(&source->error, ZIP_ER_READ, 0);
        return read;
    }
    case ZIP_SOURCE_CLOSE:
        source->file.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = source->size;
        stat->comp_size = source->packedSize;
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->crc = source->crc;
        stat->encryption_method = ZIP_EM_NONE;
        stat->valid =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

}  // namespace

bool ZipWriter::addDeflated(const QString& name, const QString& path, quint64 size, quint32 crc, QString* error)
{
    if (!m_zip)
        return fail(error, QStringLiteral("the archive is not open"));
    auto* state = new DeflatedSource;
    state->file.setFileName(path);
    state->size = size;
    // The packed size is the file's size at add time, so the file must keep that size until
    // commit().
    state->packedSize = quint64(QFile(path).size());
    state->crc = crc;
    zip_error_init(&state->error);
    zip_source* source = zip_source_function(m_zip, deflatedSource, state);
    if (!source) {
        // Once the source is created, ZIP_SOURCE_FREE deletes the state. If creation failed, no
        // FREE will come, so the state is released here.
        zip_error_fini(&state->error);
        delete state;
    }
    // Left at the default method, which is deflate: libzip then takes the
    // data as it is.
    return addEntry(name, source, error) >= 0;
}

bool ZipWriter::commit(QString* error)
{
    if (!m_zip)
        return fail(error, QStringLiteral("the archive is not open"));
    if (zip_close(m_zip) != 0) {
        // The error text is read while the handle still exists, because discard() ends it.
        const QString reason = QString::fromUtf8(zip_strerror(m_zip));
        discard();
        return fail(error, reason);
    }
    // A successful zip_close has already freed the archive, so the pointer is only cleared, not
    // discarded.
    m_zip = nullptr;
    return true;
}

void ZipWriter::discard()
{
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
}

}  // namespace brevann
