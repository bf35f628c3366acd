/*
 * Locates the user settings file and the shipped defaults beside the program, and wraps reads and
 * writes of named sections and keys. Each call opens a new IniFile on the path.
 */
#include "settings/UserSettings.h"

#include <QDir>
#include <QFileInfo>

#include "services/FileHelpers.h"
#include "settings/AppFolders.h"

namespace brevann {

namespace {

const QString extraSection = QStringLiteral("f_Main.Extra");
const QString connectionSection = QStringLiteral("FDConnection params");

}  // namespace

QString getUserIniFile(bool create)
{
    const QString folder = getSettingsFolder();
    const QString path = folder + programBaseName() + QStringLiteral(".ini");
    // With create false the path is returned even when no file exists. An existing file is never
    // replaced by the defaults.
    if (!create || QFileInfo::exists(path))
        return path;
    QDir().mkpath(folder);
    const QString defaults = getDefaultIniFile();
    // If there is no defaults file or the copy fails, the path is still returned and the file is
    // left to the first write.
    if (!defaults.isEmpty() && copyFileReplacing(defaults, path, false, nullptr)) {
        // An installed defaults file may be write-protected; the user's copy
        // must not inherit that, or no setting could ever be saved.
        clearReadOnly(path);
    }
    return path;
}

QString getDefaultIniFile()
{
    const QString path = programFolder() + programBaseName() + QStringLiteral(".default.ini");
    return QFileInfo(path).isFile() ? path : QString();
}

IniFile userIni()
{
    // Each call passes create true, so every read or write may first make the folder and copy the
    // defaults.
    return IniFile(getUserIniFile(true));
}

QList<QPair<QString, QString>> readIniSection(const QString& section)
{
    return userIni().readSection(section);
}

void writeIniSection(const QString& section, const QList<QPair<QString, QString>>& pairs)
{
    userIni().writeSection(section, pairs);
}

QString readUserIniString(const QString& section, const QString& key, const QString& def)
{
    return userIni().readString(section, key, def);
}

void writeUserIniString(const QString& section, const QString& key, const QString& value)
{
    userIni().writeString(section, key, value);
}

QString readExtra(const QString& key)
{
    return readUserIniString(extraSection, key);
}

void writeExtra(const QString& key, const QString& value)
{
    writeUserIniString(extraSection, key, value);
}

QList<QPair<QString, QString>> readConnectionParams()
{
    return readIniSection(connectionSection);
}

void writeConnectionParams(QList<QPair<QString, QString>> params)
{
    // Names are compared trimmed and without case, so " password " is dropped too. params is taken
    // by value, so the caller's list keeps its entry.
    params.removeIf([](const QPair<QString, QString>& p) {
        return p.first.trimmed().compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
    });
    writeIniSection(connectionSection, params);
}

bool isUserIniReadOnly()
{
    const QString path = getUserIniFile(false);
    // Uses create false so asking never creates the file; a missing file counts as not read-only.
    return QFileInfo::exists(path) && isReadOnlyFile(path);
}

}  // namespace brevann
