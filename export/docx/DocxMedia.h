#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

namespace brevann {
class ZipWriter;
}

namespace brevann::docx {

// The pictures of the document. Their bytes go to one file on disk as they
// come, so a long export holds no picture in memory; at the end each one
// becomes a part word/media/imageN.ext read from its stretch of that file.
class DocxMedia {
public:
    // False, with error, when the file cannot be created.
    bool open(const QString& storePath, QString* error);

    // The part name relative to word/ ("media/image1.png") of a new picture;
    // empty when the bytes are no picture. Formats a word processor may not
    // show are stored as PNG. Throws nothing: a write error shows in error().
    QString add(const QByteArray& bytes, const QString& format);

    // The extensions in use with their content types.
    const QMap<QString, QString>& contentTypes() const { return m_contentTypes; }

    // Adds every picture to the package; false on the first failure.
    bool addTo(ZipWriter& zip, QString* error);
    QString error() const { return m_error; }

private:
    struct Entry {
        QString name;  // relative to word/
        qint64 offset;
        qint64 length;
    };
    QFile m_store;
    qint64 m_stored = 0;
    QList<Entry> m_entries;
    QMap<QString, QString> m_contentTypes;
    QString m_error;
};

}  // namespace brevann::docx
