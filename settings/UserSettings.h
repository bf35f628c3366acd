#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "settings/IniFile.h"

namespace brevann {

// The user settings file: getSettingsFolder() + programBaseName() + ".ini".
// With create true the settings folder is made and, when the user file is
// missing, the shipped defaults file is copied there first; without a
// defaults file the user file is left to the first write.
QString getUserIniFile(bool create);

// programFolder() + programBaseName() + ".default.ini"; empty when missing.
QString getDefaultIniFile();

// The user settings file (created from the defaults when missing).
IniFile userIni();

// Reads and writes of the user settings file. The writes throw SettingsError
// when the file cannot be written.
QList<QPair<QString, QString>> readIniSection(const QString& section);
void writeIniSection(const QString& section, const QList<QPair<QString, QString>>& pairs);
QString readUserIniString(const QString& section, const QString& key, const QString& def = {});
void writeUserIniString(const QString& section, const QString& key, const QString& value);

// The main window's own keys, section "f_Main.Extra".
QString readExtra(const QString& key);
void writeExtra(const QString& key, const QString& value);

// The database connection parameters, section "FDConnection params". A
// "Password" parameter (any case) is never written to the file.
QList<QPair<QString, QString>> readConnectionParams();
void writeConnectionParams(QList<QPair<QString, QString>> params);

// True when the user settings file exists and is read-only.
bool isUserIniReadOnly();

}  // namespace brevann
