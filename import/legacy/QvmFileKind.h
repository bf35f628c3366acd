#pragma once

#include <QString>

namespace brevann {

// The marker the first line of a version 1 file (and of the text inside a
// version 2 archive) carries.
inline constexpr char kQvmV1Signature[] = "QX7ZP Another cardfile";

// What the old-file reader found a ".qvm" file to be.
struct tQVMfileSpec {
    QString FileName;
    int Version = 0;        // 0 = not recognised, 1, 2 or 3
    QString IndexFile;      // archive entry of the version 3 index (".~i")
    QString HeapFile;       // archive entry of the version 3 heap (".~h")
    QString ProtectedFile;  // archive entry marking a protected file (".~p")
    bool IsProtected = false;
};

// The old-file reader's classification: 0 for a missing file; a file that
// does not start with "PK" is version 1 when its first line carries the
// signature; in an archive every entry has its say by its extension, later
// entries overriding earlier ones (".TMP" in any case or ".~QV": 2, ".~i": 3).
tQVMfileSpec classifyQvmFile(const QString& path);

// The kinds the import dispatcher tells apart before choosing a reader.
enum class QvmKind { Missing, Foreign, Version1, Version2, Version3, Version4 };

// The dispatcher's look at a ".qvm" file: a zip archive of the single entry
// "qvmfile4.xml" is version 4, of any other single entry version 2, of more
// entries version 3 when the first or second entry is a ".~i" index; a file
// that is no archive is version 1 when its first line carries the signature.
QvmKind detectQvmKind(const QString& path);

// The first line of the file (without its line break; at most 64 KiB), or
// an empty array when it cannot be read.
QByteArray firstLineOf(const QString& path);

}  // namespace brevann
