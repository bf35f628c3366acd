/*
 * Works out the program, settings, documents and default data folders. When the program runs from
 * a mount under /media, /run/media or /mnt, its settings are kept next to it; otherwise they go in
 * the generic configuration location. A test can replace the program folder through a static
 * string that is empty until it is set.
 */
#include "settings/AppFolders.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStorageInfo>

#include "services/FileHelpers.h"

namespace brevann {

namespace {

QString& programFolderOverride()
{
    // A function-local static is built on its first call, so it is ready whatever the order of
    // start-up.
    static QString folder;
    return folder;
}

bool isUnder(const QString& path, const QString& root)
{
    // The appended '/' keeps a sibling such as "/mediafiles" from counting as lying under
    // "/media".
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

}  // namespace

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return withSeparator(QCoreApplication::applicationDirPath());
}

void setProgramFolderForTesting(const QString& folder)
{
    programFolderOverride() = withSeparator(folder);
}

QString programBaseName()
{
    return QStringLiteral("brevann");
}

bool isOnRemovableDrive(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QStorageInfo storage(folder);
    // A folder the storage information cannot resolve is treated as not removable.
    if (!storage.isValid())
        return false;
    const QString root = storage.rootPath();
    return isUnder(root, QStringLiteral("/media")) || isUnder(root, QStringLiteral("/run/media"))
        || isUnder(root, QStringLiteral("/mnt"));
}

QString getSettingsFolder()
{
    const QString program = programFolder();
    if (isOnRemovableDrive(program))
        return program;
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + programBaseName()
        + QLatin1Char('/');
}

QString getDocumentsFolder()
{
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString getDefaultDataFolder()
{
    return getDocumentsFolder() + QStringLiteral("Brevann Files/");
}

}  // namespace brevann
