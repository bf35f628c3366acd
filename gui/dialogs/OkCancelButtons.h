#pragma once

class QBoxLayout;
class QDialog;
class QLayout;
class QPushButton;

namespace brevann {

// The OK (default) and Cancel buttons of a small dialog, right-aligned in a
// row, wired to accept and reject. Returns the row for the dialog's layout.
QBoxLayout* addOkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

// A small dialog of one form: the form above the OK and Cancel row, the
// window fixed at its laid-out size.
void layOutFormDialog(QDialog* dialog, QLayout* form);

}  // namespace brevann
