#include "services/PrivateTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

namespace brevann {

namespace {

const QString kPrefix = QStringLiteral("brevann-qvm-");

}  // namespace

std::unique_ptr<QTemporaryDir> PrivateTempFolder::create()
{
    // QTemporaryDir makes the folder readable by its owner only.
    return std::make_unique<QTemporaryDir>(QDir::tempPath() + "/" + kPrefix + "XXXXXX");
}

int PrivateTempFolder::removeStale(const QDateTime& now, qint64 maxAgeSeconds)
{
    // QTemporaryDir puts six letters or digits in place of the X's.
    static const QRegularExpression name(QRegularExpression::anchoredPattern(kPrefix + "[A-Za-z0-9]{6}"));
    const QDir temp(QDir::tempPath());
    const uint me = ::getuid();
    int removed = 0;
    const QFileInfoList found = temp.entryInfoList({kPrefix + "*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : found) {
        // A link is never followed: what it points to is not ours to remove.
        if (info.isSymLink() || !name.match(info.fileName()).hasMatch() || info.ownerId() != me)
            continue;
        if (info.lastModified().secsTo(now) <= maxAgeSeconds)
            continue;
        if (QDir(info.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

}  // namespace brevann
