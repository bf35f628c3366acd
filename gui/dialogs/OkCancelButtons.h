#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

namespace brevann {

// The OK (default) and Cancel buttons of a small dialog, right-aligned in a
// row, wired to accept and reject. Returns the row for the dialog's layout.
QBoxLayout* addOkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

}  // namespace brevann
