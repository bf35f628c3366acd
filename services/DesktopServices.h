#pragma once

#include <QString>

namespace brevann {

// The desktop's handlers are reached through xdg-open, started detached so
// the program never waits for the opened application.

// Opens the file or folder with its associated program.
void openWithShell(const QString& path);

// Opens the folder that contains path.
void openContainingFolder(const QString& path);

// Opens a file or a web or mail address with the desktop's default handler;
// true when the handler could be started.
bool runDocument(const QString& pathOrAddress);

}  // namespace brevann
