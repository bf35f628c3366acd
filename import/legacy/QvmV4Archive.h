#pragma once

#include <QString>

#include <memory>

#include "services/ZipArchive.h"

class QIODevice;

namespace brevann {

// The "qvmfile4.xml" entry of a zipped version 4 file, read straight out of
// the archive as a stream: nothing is unpacked beside the source or
// anywhere else, and the entry is held to the archive's size limit.
class QvmV4Archive {
public:
    // False, with error naming the file, when it is no archive or holds no
    // "qvmfile4.xml".
    bool open(const QString& source, QString* error);

    // A device over the entry, opened and reading from its start; each call
    // gives a new one. Null, with error naming the file, when the entry
    // cannot be opened or declares more than the limit.
    std::unique_ptr<QIODevice> entry(QString* error) const;

private:
    ZipArchive m_zip;
    qint64 m_index = -1;
};

}  // namespace brevann
