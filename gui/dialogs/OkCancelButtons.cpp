/*
 * Builds the right-aligned OK and Cancel row used by small dialogs, and a helper that places a
 * single form above that row and fixes the dialog at its laid-out size.
 */
#include "gui/dialogs/OkCancelButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs/DialogLooks.h"

namespace brevann {

// Both buttons are children of the dialog, which owns them; the returned row has no parent until
// the caller adds it to a layout. ok and cancel are output parameters.
QBoxLayout* addOkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("b_ok"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("b_cancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void layOutFormDialog(QDialog* dialog, QLayout* form)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    layout->addLayout(addOkCancelButtons(dialog, ok, cancel));
    // Called last, once the form and the buttons are both in the layout.
    fixToContents(*dialog);
}

}  // namespace brevann
