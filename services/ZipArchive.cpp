/*
 * Reads zip archives through libzip. open keeps the handle and sets the limit for each entry from
 * the archive's file size, and the query methods look entries up by index on that handle. extract
 * copies one entry through a ZipEntryDevice, which decrypts, inflates, counts bytes against the
 * limit and checks the checksum; extract turns the device's state into its result. read is extract
 * into a QBuffer over a byte array.
 */
#include "services/ZipArchive.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <zip.h>

#include <limits>

#include "services/ZipEntryDevice.h"

namespace brevann {

namespace {

QString zipErrorText(int code)
{
    // Turns a libzip error code into libzip's own text; the zip_error_t must be freed with
    // zip_error_fini.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

constexpr qint64 kMiB = 1024 * 1024;

}  // namespace

qint64 ZipArchive::unpackLimit(qint64 archiveSize)
{
    constexpr qint64 floor = kMiB;
    constexpr qint64 ceiling = 1024 * kMiB;
    constexpr qint64 ratio = 100;
    // Archive sizes of ceiling/ratio (10737418 bytes) and above get the ceiling, which also keeps
    // the product below from overflowing. Examples: 5 MiB gives 500 MiB; 2 KiB gives 200 KiB,
    // raised to 1 MiB; a negative size counts as 0 and gives 1 MiB.
    if (archiveSize >= ceiling / ratio)
        return ceiling;
    return qMax(floor, qMax<qint64>(archiveSize, 0) * ratio);
}

ZipArchive::~ZipArchive()
{
    close();
}

bool ZipArchive::open(const QString& path, QString* error)
{
    // A second open discards the archive opened before, so one object never holds two handles.
    close();
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        if (error)
            *error = path + ": " + zipErrorText(code);
        return false;
    }
    m_path = path;
    // Replaces any limit set with setSizeLimit for the previous archive.
    m_limit = unpackLimit(QFileInfo(path).size());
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
    // ZIP_FL_ENC_GUESS makes libzip return the name in UTF-8, whatever encoding it guessed for the
    // stored name.
    const char* name = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

qint64 ZipArchive::find(const QString& name) const
{
    // A linear scan with an exact, case-sensitive comparison; when names repeat, the first index
    // wins.
    for (qint64 i = 0; i < count(); ++i)
        if (this->name(i) == name)
            return i;
    return -1;
}

bool ZipArchive::isFolder(qint64 index) const
{
    // An index out of range gives an empty name, and so false.
    return name(index).endsWith(QLatin1Char('/'));
}

qint64 ZipArchive::declaredSize(qint64 index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!m_zip || index < 0 || index >= count() || zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE))
        return -1;
    // A size beyond what a signed count holds passes every limit.
    return stat.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                        : qint64(stat.size);
}

void ZipArchive::setPassword(const std::optional<QByteArray>& password)
{
    if (m_zip)
        zip_set_default_password(m_zip, password ? password->constData() : nullptr);
}

QString ZipArchive::tooLargeText(qint64 index) const
{
    return QStringLiteral("the entry \"%1\" unpacks to more than %2 bytes, more than an archive of %3 bytes may "
                          "hold: it is damaged or made to exhaust the machine.")
        .arg(name(index))
        .arg(m_limit)
        .arg(QFileInfo(m_path).size());
}

ZipArchive::Unpacked ZipArchive::extract(qint64 index, QIODevice& out, QString* error) const
{
    ZipEntryDevice entry(*this, index);
    auto fail = [&](Unpacked state, const QString& text) {
        if (error)
            *error = text;
        return state;
    };
    if (!entry.open(QIODevice::ReadOnly))
        return fail(entry.state(), entry.errorString());
    char buffer[65536];
    for (;;) {
        const qint64 n = entry.read(buffer, sizeof buffer);
        if (n < 0)
            return fail(entry.state(), entry.errorString());
        // A read of zero bytes ends the loop only once the device reports its end, which happens
        // after the checksum check at closing has passed; a failure there shows up as a negative
        // read.
        if (n == 0 && entry.atEnd())
            return Unpacked::Ok;
        if (out.write(buffer, n) != n)
            return fail(Unpacked::Failed, out.errorString());
    }
}

ZipArchive::Unpacked ZipArchive::read(qint64 index, QByteArray& bytes, QString* error) const
{
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const Unpacked result = extract(index, buffer, error);
    buffer.close();
    // Whatever the failed entry had inflated so far is dropped, so callers never see part of an
    // entry.
    if (result != Unpacked::Ok)
        bytes.clear();
    return result;
}

QString entryExtension(const QString& entryName)
{
    const qsizetype slash = qMax(entryName.lastIndexOf(QLatin1Char('/')), entryName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = entryName.lastIndexOf(QLatin1Char('.'));
    // Examples: "a/b.tar.gz" gives ".gz"; "pics.d/photo" gives nothing, because its dot lies
    // before the last slash; ".hidden" gives ".hidden", because a name with no slash counts the
    // slash as -1.
    return dot > slash ? entryName.mid(dot) : QString();
}

}  // namespace brevann
