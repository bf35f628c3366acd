#pragma once

#include <QByteArray>
#include <QString>

struct zip;
struct zip_source;

namespace brevann {

// A new zip archive written with libzip. libzip writes nothing until
// commit(): entries added from files are read only then, so they may be
// large without ever being held in memory, and those files must stay until
// commit() returns. Names inside the archive are given by the program, never
// taken from outside input.
//
// Every failure returns false with a text for the user that names the
// archive's path; what a failed archive left behind is discarded.
class ZipWriter {
public:
    // DeflateFast trades a little size for speed: for large generated text
    // (a document's XML) the default level costs more time than the rest.
    enum class Packing { Deflate, DeflateFast, Store };

    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates (or empties) the archive at path.
    bool create(const QString& path, QString* error = nullptr);
    bool isOpen() const { return m_zip != nullptr; }

    // An entry with these bytes (copied now).
    bool addBytes(const QString& name, const QByteArray& bytes, Packing packing = Packing::Deflate,
                  QString* error = nullptr);
    // An entry with length bytes of the file at path from offset start
    // (length -1: to its end), read at commit().
    bool addFile(const QString& name, const QString& path, qint64 start = 0, qint64 length = -1,
                 Packing packing = Packing::Deflate, QString* error = nullptr);

    // An entry whose data the file at path already holds compressed (raw
    // deflate, as DeflateFile writes it): size and crc are the uncompressed
    // data's. Read as it is at commit().
    bool addDeflated(const QString& name, const QString& path, quint64 size, quint32 crc, QString* error = nullptr);

    // Writes the archive and closes it.
    bool commit(QString* error = nullptr);
    // Drops the archive unwritten.
    void discard();

private:
    bool addSource(const QString& name, ::zip_source* source, Packing packing, QString* error);
    qint64 addEntry(const QString& name, ::zip_source* source, QString* error);
    bool fail(QString* error, const QString& reason);

    struct zip* m_zip = nullptr;
    QString m_path;
};

}  // namespace brevann
