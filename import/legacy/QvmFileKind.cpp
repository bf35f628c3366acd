/*
 * Two separate looks at an old ".qvm" file. classifyQvmFile fills the reader's spec, either from
 * the signature on the first line or from the extension of every archive entry. detectQvmKind only
 * counts entries and checks the first two names. Both fall back to firstLineOf for files that are
 * not archives. A missing file, or a "PK" file that does not open as an archive, keeps Version 0.
 */
#include "import/legacy/QvmFileKind.h"

#include <QFile>
#include <QFileInfo>

#include "services/ZipArchive.h"

namespace brevann {

QByteArray firstLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The cap keeps a file with no line break from being read whole.
    QByteArray line = file.readLine(64 * 1024);
    // Strips any run of trailing CR and LF, whatever the line ending was.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

tQVMfileSpec classifyQvmFile(const QString& path)
{
    tQVMfileSpec kind;
    kind.FileName = path;
    if (!QFileInfo(path).isFile())
        return kind;
    const QByteArray first = firstLineOf(path);
    if (!first.startsWith("PK")) {
        kind.Version = first.contains(kQvmV1Signature) ? 1 : 0;
        return kind;
    }
    ZipArchive zip;
    if (!zip.open(path))
        return kind;
    // Each entry is checked on its own, so later ones override Version: entries "a.~i" then
    // "b.TMP" give Version 2 while IndexFile stays "a.~i".
    for (qint64 i = 0; i < zip.count(); ++i) {
        const QString name = zip.name(i);
        const QString ext = entryExtension(name);
        if (ext.toUpper() == QLatin1String(".TMP") || ext == QLatin1String(".~QV"))
            kind.Version = 2;
        if (ext == QLatin1String(".~QV") || ext == QLatin1String(".~p"))
            kind.IsProtected = true;
        if (ext == QLatin1String(".~i")) {
            kind.Version = 3;
            kind.IndexFile = name;
        }
        if (ext == QLatin1String(".~h"))
            kind.HeapFile = name;
        if (ext == QLatin1String(".~p"))
            kind.ProtectedFile = name;
    }
    // One zipped text is a version 2 file whatever its entry is called; only
    // the exact name "qvmfile4.xml" makes it a version 4 file.
    if (kind.Version == 0 && zip.count() == 1 && zip.name(0) != QLatin1String("qvmfile4.xml"))
        kind.Version = 2;
    return kind;
}

QvmKind detectQvmKind(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QvmKind::Missing;
    ZipArchive zip;
    // Unlike classifyQvmFile, there is no "PK" test: any file that fails to open as an archive
    // goes to the signature check.
    if (zip.open(path)) {
        const qint64 n = zip.count();
        if (n == 1)
            return zip.name(0) == QLatin1String("qvmfile4.xml") ? QvmKind::Version4 : QvmKind::Version2;
        // Only the first two names are looked at; an index that is the third entry gives Foreign.
        if (n > 1
            && (entryExtension(zip.name(0)) == QLatin1String(".~i")
                || entryExtension(zip.name(1)) == QLatin1String(".~i")))
            return QvmKind::Version3;
        return QvmKind::Foreign;
    }
    return firstLineOf(path).contains(kQvmV1Signature) ? QvmKind::Version1 : QvmKind::Foreign;
}

}  // namespace brevann
