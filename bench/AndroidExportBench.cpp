/*
 * Times writing the phone's copy of a card file through writeAndroidDataFile against an SQLite
 * online backup of the same file into a raw copy. Both go into a temporary folder, and report
 * alternates the two sides over three runs. A DbError thrown during any run stops the figure with
 * exit code 1.
 */
#include "bench/AndroidExportBench.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/BenchTiming.h"
#include "export/android/AndroidDataFile.h"
#include "store/DbError.h"

namespace brevann {

int benchAndroidExport(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "file \"%s\" not found.\n", path.toUtf8().constData());
        return 1;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", dir.errorString().toUtf8().constData());
        return 1;
    }
    const QString ours = dir.filePath("ours.qvmdbs");
    const QString raw = dir.filePath("raw.qvmdb");
    AndroidDataFileJob job;
    job.source = path;
    job.target = ours;
    // The stamp is fixed, so every run writes the same value.
    job.modifiedStamp = QStringLiteral("2030-01-01 00:00:00");
    try {
        report(
            "android_export", [&] { writeAndroidDataFile(job); },
            [&] {
                // Removing the previous run's copy makes each backup start from no file.
                QFile::remove(raw);
                sqlite3* source = nullptr;
                sqlite3* target = nullptr;
                sqlite3_open_v2(QFile::encodeName(path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
                sqlite3_open_v2(QFile::encodeName(raw).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                nullptr);
                sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
                if (backup) {
                    // A step count of -1 copies every page in one step, and finish then releases
                    // the backup.
                    sqlite3_backup_step(backup, -1);
                    sqlite3_backup_finish(backup);
                }
                sqlite3_close(target);
                sqlite3_close(source);
            },
            3);
    } catch (const DbError& e) {
        std::fprintf(stderr, "android_export: %s\n", e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}

}  // namespace brevann
