/*
 * Builds a non-modal find dialog, or a replace dialog when the replacing flag is set. Only the
 * replace dialog gets the replace field and the Replace and Replace All buttons; in a find dialog
 * those pointers stay null. The buttons only re-emit their clicks as signals, and the getters read
 * the fields at the moment they are called. Show and hide events report visibility, and each
 * showing focuses the search text and selects it.
 */
#include "gui/dialogs/FindReplaceDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevann {

FindReplaceDialog::FindReplaceDialog(bool replacing, QWidget* parent) : QDialog(parent), m_replacing(replacing)
{
    setObjectName(replacing ? "dlg_replace" : "dlg_find");
    setWindowTitle(replacing ? tr("Replace") : tr("Find"));
    // Non-modal, so the editor stays usable while the dialog is open.
    setModal(false);

    auto* fields = new QFormLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName("e_findWhat");
    fields->addRow(tr("Fi&nd what:"), m_find);
    if (replacing) {
        m_replace = new QLineEdit(this);
        m_replace->setObjectName("e_replaceWith");
        fields->addRow(tr("Re&place with:"), m_replace);
    }
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_wholeWord = new QCheckBox(tr("&Whole word"), this);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(m_wholeWord);
    left->addWidget(m_matchCase);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    m_findNext = new QPushButton(tr("&Find Next"), this);
    // Makes Enter run Find Next.
    m_findNext->setDefault(true);
    buttons->addWidget(m_findNext);
    connect(m_findNext, &QPushButton::clicked, this, &FindReplaceDialog::findNextClicked);
    if (replacing) {
        m_replaceOne = new QPushButton(tr("&Replace"), this);
        m_replaceAll = new QPushButton(tr("Replace &All"), this);
        buttons->addWidget(m_replaceOne);
        buttons->addWidget(m_replaceAll);
        connect(m_replaceOne, &QPushButton::clicked, this, &FindReplaceDialog::replaceClicked);
        connect(m_replaceAll, &QPushButton::clicked, this, &FindReplaceDialog::replaceAllClicked);
    }
    auto* cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(cancel);
    buttons->addStretch();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(m_find, &QLineEdit::textChanged, this, &FindReplaceDialog::updateButtons);
    // Runs once here so that the buttons start out disabled while the search field is empty.
    updateButtons();
}

QString FindReplaceDialog::findText() const
{
    return m_find->text();
}

QString FindReplaceDialog::replaceText() const
{
    // A find dialog has no replace field, so it gives an empty QString.
    return m_replace ? m_replace->text() : QString();
}

FindOptions FindReplaceDialog::options() const
{
    return {.matchCase = m_matchCase->isChecked(), .wholeWord = m_wholeWord->isChecked()};
}

void FindReplaceDialog::updateButtons()
{
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    // The replace buttons exist only in replacing mode; in a find dialog they are null.
    if (m_replacing) {
        m_replaceOne->setEnabled(any);
        m_replaceAll->setEnabled(any);
    }
}

void FindReplaceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_find->setFocus();
    // With the old text selected, the first key typed replaces it instead of adding to it.
    m_find->selectAll();
    // Sent after the base handler has run, so the dialog's own show handling is done before
    // receivers react.
    emit visibilityChanged(true);
}

void FindReplaceDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit visibilityChanged(false);
}

}  // namespace brevann
