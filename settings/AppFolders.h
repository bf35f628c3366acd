#pragma once

#include <QString>

namespace brevann {

// Folders the settings live in. Every folder path ends with '/'.

// The folder of the running executable, unless a test has set another one.
QString programFolder();

// Makes programFolder() answer folder (a '/' is appended when missing);
// an empty text restores the real program folder.
void setProgramFolderForTesting(const QString& folder);

// The base name of the settings files. Always "brevann": the desktop program
// and brevann-cli share one settings file.
QString programBaseName();

// True when folder lies on a mount under /media, /run/media or /mnt, where
// desktops mount USB sticks and other removable drives.
bool isOnRemovableDrive(const QString& folder);

// The program folder when the program runs from a removable drive (a
// portable installation keeps its settings with it); otherwise the XDG
// configuration folder + "brevann/".
QString getSettingsFolder();

// The user's documents folder.
QString getDocumentsFolder();

// getDocumentsFolder() + "Brevann Files/".
QString getDefaultDataFolder();

}  // namespace brevann
