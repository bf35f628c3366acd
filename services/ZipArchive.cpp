#include "services/ZipArchive.h"

#include <QFile>
#include <QIODevice>

#include <zip.h>

namespace brevann {

namespace {

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipArchive::~ZipArchive()
{
    close();
}

bool ZipArchive::open(const QString& path, QString* error)
{
    close();
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        if (error)
            *error = path + ": " + zipErrorText(code);
        return false;
    }
    return true;
}

void ZipArchive::close()
{
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
}

qint64 ZipArchive::count() const
{
    return m_zip ? qint64(zip_get_num_entries(m_zip, 0)) : 0;
}

QString ZipArchive::name(qint64 index) const
{
    if (!m_zip || index < 0 || index >= count())
        return {};
    const char* name = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

qint64 ZipArchive::find(const QString& name) const
{
    for (qint64 i = 0; i < count(); ++i)
        if (this->name(i) == name)
            return i;
    return -1;
}

bool ZipArchive::isFolder(qint64 index) const
{
    return name(index).endsWith(QLatin1Char('/'));
}

void ZipArchive::setPassword(const std::optional<QByteArray>& password)
{
    if (m_zip)
        zip_set_default_password(m_zip, password ? password->constData() : nullptr);
}

bool ZipArchive::extract(qint64 index, QIODevice& out, QString* error) const
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_zip || index < 0 || index >= count())
        return fail(QStringLiteral("No such entry in the archive."));
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        return fail(name(index) + ": " + QString::fromUtf8(zip_strerror(m_zip)));
    char buffer[65536];
    bool ok = true;
    QString text;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            text = name(index) + ": " + QString::fromUtf8(zip_file_strerror(file));
            break;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            ok = false;
            text = out.errorString();
            break;
        }
    }
    // The checksum of the last block may only be judged at closing.
    if (zip_fclose(file) != 0 && ok) {
        ok = false;
        text = name(index) + ": " + QString::fromUtf8(zip_strerror(m_zip));
    }
    return ok || fail(text);
}

QString entryExtension(const QString& entryName)
{
    const qsizetype slash = qMax(entryName.lastIndexOf(QLatin1Char('/')), entryName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = entryName.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? entryName.mid(dot) : QString();
}

}  // namespace brevann
