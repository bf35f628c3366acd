#include "services/ZipWriter.h"

#include <QFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace brevann {

namespace {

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

bool ZipWriter::addSource(const QString& name, zip_source* source, Packing packing, QString* error)
{
    if (!source)
        return fail(error, QString::fromUtf8(zip_strerror(m_zip)));
    const zip_int64_t index = zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);  // only a source libzip took is freed by it
        return fail(error, QString::fromUtf8(zip_strerror(m_zip)));
    }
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
    if (!copy)
        return fail(error, QStringLiteral("out of memory"));
    std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    zip_source* source = zip_source_buffer(m_zip, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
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
    zip_source* source = zip_source_file(m_zip, QFile::encodeName(path).constData(),
                                         static_cast<zip_uint64_t>(start), length);
    return addSource(name, source, packing, error);
}

bool ZipWriter::commit(QString* error)
{
    if (!m_zip)
        return fail(error, QStringLiteral("the archive is not open"));
    if (zip_close(m_zip) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(m_zip));
        discard();
        return fail(error, reason);
    }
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
