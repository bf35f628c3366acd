#include "import/legacy/QvmV4Archive.h"

#include <QFile>

#include "services/ZipArchive.h"

namespace brevann {

QString unpackQvmV4(const QString& source, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QString();
    };
    ZipArchive zip;
    QString text;
    if (!zip.open(source, &text))
        return fail(text);
    const qint64 entry = zip.find(QStringLiteral("qvmfile4.xml"));
    if (entry < 0)
        return fail("file " + source + " holds no qvmfile4.xml");

    // NewOnly creates the file or fails when the name exists, so a file that
    // appears meanwhile is not overwritten either. The bound keeps a name
    // that can never be created from looping for ever.
    QString name = source + ".qvmx";
    QFile out;
    for (int attempt = 0;; ++attempt, name += ".qvmx") {
        out.setFileName(name);
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!QFile::exists(name) || attempt >= 100)
            return fail("Cannot create " + name + ": " + out.errorString());
    }
    const bool ok = zip.extract(entry, out, &text) && out.flush();
    if (!ok && text.isEmpty())
        text = "Cannot write " + name + ": " + out.errorString();
    out.close();
    if (!ok) {
        out.remove();
        return fail(text);
    }
    return name;
}

}  // namespace brevann
