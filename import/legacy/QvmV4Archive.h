#pragma once

#include <QString>

namespace brevann {

// Unpacks the "qvmfile4.xml" entry of a zipped version 4 file beside it as
// source + ".qvmx", with ".qvmx" appended again while the name is taken, so
// an existing file is never touched. Returns the path of the file it
// created, which the caller removes; empty, with error set and nothing left
// behind, when the entry is missing or cannot be read or written.
QString unpackQvmV4(const QString& source, QString* error = nullptr);

}  // namespace brevann
