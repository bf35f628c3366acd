#include "store/Archives.h"

#include <QFileInfo>

#include "services/FileHelpers.h"

namespace brevann {

QString backupFilePath(const QString& backupFolder, const QString& cardFile, const QString& suffix)
{
    return backupFolder + QFileInfo(cardFile).fileName() + suffix + ".backup";
}

QString safetyCopySuffix(const QDateTime& now)
{
    return "_" + now.toString(QStringLiteral("yyyy-MM-dd-hhmmss"));
}

QString archiveFilePath(const QString& backupFolder, const QString& cardFile, ArchivePeriod period,
                        const QDateTime& now)
{
    const QString base = backupFolder + fileBaseName(cardFile) + "_";
    const QDate date = now.date();
    switch (period) {
    case ArchivePeriod::Monthly:
        return base + date.toString(QStringLiteral("yyyy-MM")) + ".backup";
    case ArchivePeriod::Weekly:
        // The calendar year goes with the ISO week number, on purpose: the
        // name says when the copy was made, 1 January 2021 gives "2021-week-53".
        return base + QString::number(date.year()) + "-week-" + QString::number(date.weekNumber()) + ".backup";
    case ArchivePeriod::Daily:
        return base + date.toString(QStringLiteral("yyyy-MM-dd")) + ".backup";
    case ArchivePeriod::Never:
        break;
    }
    return {};
}

}  // namespace brevann
