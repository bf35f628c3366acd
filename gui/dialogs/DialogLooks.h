#pragma once

class QFileDialog;
class QMessageBox;
class QWidget;

namespace brevann {

// How the program's small windows sit on the screen, shared by every dialog.

// The width a window needs for the window manager to show its whole caption:
// the caption in the title bar's bold face, with room for the window icon and
// the title bar's buttons beside it.
int captionRoom(const QWidget& window);

// A message box sizes itself to its text; a short text must not cut its caption.
void fitCaption(QMessageBox& box);

// Fixes a window at its laid-out size, no narrower than its minimum width and
// its caption: a window that cannot be resized gets no resize handle from the
// window manager.
void fixToContents(QWidget& window);

// Opens the file dialog wide enough for its columns and shows the modified
// date and time in full.
void fitFileDialog(QFileDialog& dialog);

}  // namespace brevann
