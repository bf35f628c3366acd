#pragma once

#include <QString>
#include <QStringList>

namespace brevann {

class Options;

// Where card files, backups, the sample and the transfer file live. Every
// folder path ends with '/'.
QString getDataFolder(const Options& options);
QString getBackupFolder(const Options& options);
// Data folder + name + ".qvmdb".
QString dataFolderFile(const Options& options, const QString& name);
// The default data folder's "sample.qvmdb" (not restored here).
QString sampleFilePath();
// The sample file, first restored from the program folder when missing.
// Empty, with *error set, when neither exists.
QString getSampleFile(QString* error = nullptr);
// Settings folder + "clipboard.qvmdb".
QString getClipboardFile();

// Copies the file of the same name from the program folder when path is
// missing. False, with *error set to the not-found text, when the program
// folder has none either.
bool ensureFileFromProgramFolder(const QString& path, QString* error);

// How a card file path is shown: the data folder removed, the documents
// folder shown as "Documents/", the ".qvmdb" extension dropped.
QString getDisplayName(const QString& path, const QString& dataFolder);
// The extension is exactly ".qvmdb" (case-sensitive).
bool isCardFileName(const QString& path);

// The card files under the data folder and its sub-folders (folders whose
// name starts with "." are skipped), as display names, sorted.
QStringList availableCardFiles(const QString& dataFolder);

}  // namespace brevann
