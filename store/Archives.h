#pragma once

#include <QDateTime>
#include <QString>

namespace brevann {

// How often a dated archive copy of a card file is made ("archCopies").
enum class ArchivePeriod { Never = 0, Monthly = 1, Weekly = 2, Daily = 3 };

// backupFolder + file name (with extension) + suffix + ".backup".
QString backupFilePath(const QString& backupFolder, const QString& cardFile, const QString& suffix = {});
// "_" + the time as "yyyy-MM-dd-hhmmss": the suffix of a safety copy.
QString safetyCopySuffix(const QDateTime& now);
// The archive copy for the period that holds now: N_yyyy-MM, N_yyyy-week-W
// (ISO week, calendar year), N_yyyy-MM-dd; empty for Never.
QString archiveFilePath(const QString& backupFolder, const QString& cardFile, ArchivePeriod period,
                        const QDateTime& now);

}  // namespace brevann
