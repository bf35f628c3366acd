/*
 * Gathers the document's pictures into one scratch file and later packs each one into the zip
 * package as a separate part. add works out the format: it keeps PNG, JPEG, GIF and BMP bytes as
 * they are and re-encodes anything else QImage can read as PNG. It then appends the bytes to the
 * store and records the part name, offset and length. m_stored is the running end of the store, so
 * each entry's offset is known without seeking. open must come first, and the store must stay open
 * until addTo, which flushes it and hands ZipWriter the file's path with each byte range.
 */
#include "export/docx/DocxMedia.h"

#include "services/FileHelpers.h"

#include <QBuffer>
#include <QImage>

#include "document/CardDocument.h"
#include "services/ZipWriter.h"

namespace brevann::docx {

namespace {

struct Kept {
    const char* format;
    const char* extension;
    const char* contentType;
};

// Formats every word processor shows as they are; the rest become PNG.
const Kept kKept[] = {
    {"png", "png", "image/png"}, {"jpeg", "jpeg", "image/jpeg"}, {"jpg", "jpeg", "image/jpeg"},
    {"gif", "gif", "image/gif"}, {"bmp", "bmp", "image/bmp"},
};

// Linear search by lower-case format name; "jpeg" and "jpg" both map to the jpeg extension, so one
// content type covers both.
const Kept* keptFormat(const QString& format)
{
    for (const Kept& kept : kKept) {
        if (format == QLatin1String(kept.format))
            return &kept;
    }
    return nullptr;
}

}  // namespace

bool DocxMedia::open(const QString& storePath, QString* error)
{
    m_store.setFileName(storePath);
    // Truncate drops anything left at this path by an earlier export, so offsets counted from zero
    // match the file.
    if (!m_store.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error)
            *error = m_store.errorString();
        return false;
    }
    return true;
}

QString DocxMedia::add(const QByteArray& bytes, const QString& format)
{
    // A named format is lower-cased to match the table ("PNG" finds "png"); an empty one is
    // sniffed from the bytes.
    QString known = format.toLower();
    if (known.isEmpty())
        known = CardDocument::imageFormatOf(bytes);
    const Kept* kept = keptFormat(known);
    QByteArray data = bytes;
    if (!kept) {
        const QImage image = QImage::fromData(bytes);
        if (image.isNull())
            return {};
        data.clear();
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return {};
        // Re-encoded data is PNG, the table's first row, whatever the source format was.
        kept = &kKept[0];
    }
    // The offset is taken before writing; on failure m_stored and m_entries stay as they were, the
    // name is empty and only the first error is kept.
    const qint64 offset = m_stored;
    if (!writeAll(m_store, data)) {
        if (m_error.isEmpty())
            m_error = m_store.errorString();
        return {};
    }
    // Numbered by entry count in add order, so the third picture stored, if it was re-encoded, is
    // "media/image3.png".
    const QString name =
        QStringLiteral("media/image%1.%2").arg(m_entries.size() + 1).arg(QLatin1String(kept->extension));
    m_entries.append({name, offset, data.size()});
    m_stored += data.size();
    // Keyed by extension, so each extension is listed once however many pictures use it.
    m_contentTypes.insert(QLatin1String(kept->extension), QLatin1String(kept->contentType));
    return name;
}

bool DocxMedia::addTo(ZipWriter& zip, QString* error)
{
    // A write error from any earlier add stops packaging here before any entry is added.
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return false;
    }
    if (!m_store.flush()) {
        if (error)
            *error = m_store.errorString();
        return false;
    }
    for (const Entry& entry : m_entries) {
        // Pictures are compressed already.
        if (!zip.addFile(QStringLiteral("word/") + entry.name, m_store.fileName(), entry.offset, entry.length,
                         ZipWriter::Packing::Store, error))
            return false;
    }
    return true;
}

}  // namespace brevann::docx
