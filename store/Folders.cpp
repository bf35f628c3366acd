/*
 * Builds the paths of card files, backups, the sample file and the clipboard file from the options
 * and the application folders, and turns card file paths into the short names the user sees.
 * getSampleFile and any other caller needing a shipped file go through
 * ensureFileFromProgramFolder, which copies the program folder's file of the same name when the
 * target is missing. availableCardFiles walks the data folder and its sub-folders and passes each
 * card file through getDisplayName, so the list holds display names, not paths.
 */
#include "store/Folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "services/FileHelpers.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"

namespace brevann {

QString getDataFolder(const Options& options)
{
    return options.dataFolder();
}

QString getBackupFolder(const Options& options)
{
    return options.backupFolder();
}

// The name is appended with no separator, so the folder must already end with '/': folder
// "/home/u/Cards/" and name "Work" give "/home/u/Cards/Work.qvmdb".
QString dataFolderFile(const Options& options, const QString& name)
{
    return getDataFolder(options) + name + ".qvmdb";
}

QString sampleFilePath()
{
    return getDefaultDataFolder() + "sample.qvmdb";
}

QString getSampleFile(QString* error)
{
    const QString path = sampleFilePath();
    QString why;
    if (!ensureFileFromProgramFolder(path, &why)) {
        if (error)
            *error = why;
        return {};
    }
    return path;
}

QString getClipboardFile()
{
    return getSettingsFolder() + "clipboard.qvmdb";
}

bool ensureFileFromProgramFolder(const QString& path, QString* error)
{
    if (QFileInfo::exists(path))
        return true;
    // Only the target's file name is used to find the source, so a target in any folder maps to
    // the program folder's file of that same name.
    const QString source = programFolder() + QFileInfo(path).fileName();
    if (!QFileInfo::exists(source)) {
        if (error)
            *error = fileNotFoundText(source);
        return false;
    }
    // The target's folder is created first so the copy has somewhere to land; the result of mkpath
    // is not checked, and the copy's result decides the outcome.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    if (!copyFileReplacing(source, path, false, &why)) {
        if (error)
            *error = why;
        return false;
    }
    // The shipped copy may be read-only in the program folder; the user's
    // copy is theirs to change.
    clearReadOnly(path);
    return true;
}

QString getDisplayName(const QString& path, const QString& dataFolder)
{
    QString name = path;
    if (!dataFolder.isEmpty()) {
        // The data folder is matched case-insensitively and anywhere in the path, not only at its
        // start, and only its first occurrence is removed: "/d/Cards/Sub/Work.qvmdb" with
        // "/d/cards/" becomes "Sub/Work.qvmdb".
        const qsizetype at = name.indexOf(dataFolder, 0, Qt::CaseInsensitive);
        if (at >= 0)
            name.remove(at, dataFolder.size());
    }
    const QString documents = getDocumentsFolder();
    // Unlike the data folder, the documents folder is replaced case-sensitively, and every
    // occurrence is replaced.
    if (!documents.isEmpty())
        name.replace(documents, QStringLiteral("Documents/"));
    // The extension test is case-sensitive; chop(6) drops exactly the six characters of ".qvmdb",
    // so "Sub/Work.qvmdb" ends as "Sub/Work".
    if (name.endsWith(QLatin1String(".qvmdb")))
        name.chop(6);
    return name;
}

bool isCardFileName(const QString& path)
{
    return fileExtension(path) == QLatin1String(".qvmdb");
}

QStringList availableCardFiles(const QString& dataFolder)
{
    QStringList names;
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir())
        return names;
    // pending works as a queue (takeFirst, append), so folders are visited level by level.
    QStringList pending{QDir(dataFolder).absolutePath()};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir()) {
                // Folders reached through a symbolic link are not entered, so a link pointing back
                // up the tree cannot make the walk endless; card files that are links are still
                // listed.
                if (!entry.fileName().startsWith(QLatin1Char('.')) && !entry.isSymLink())
                    pending.append(entry.absoluteFilePath());
            } else if (isCardFileName(entry.fileName())) {
                // The data folder is passed absolute and with its separator so that its removal
                // leaves a relative name such as "Sub/Work" rather than "/Sub/Work".
                names.append(getDisplayName(entry.absoluteFilePath(), withSeparator(QDir(dataFolder).absolutePath())));
            }
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

}  // namespace brevann
