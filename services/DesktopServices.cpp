/*
 * Each opener ends in runDocument, which refuses an empty path and otherwise starts xdg-open
 * detached.
 */
#include "services/DesktopServices.h"

#include <QFileInfo>
#include <QProcess>

namespace brevann {

void openWithShell(const QString& path)
{
    runDocument(path);
}

void openContainingFolder(const QString& path)
{
    // absolutePath drops the last name, so a folder path opens its parent.
    runDocument(QFileInfo(path).absolutePath());
}

bool runDocument(const QString& pathOrAddress)
{
    if (pathOrAddress.isEmpty())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {pathOrAddress});
}

}  // namespace brevann
