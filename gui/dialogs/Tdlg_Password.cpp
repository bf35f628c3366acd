/*
 * Builds the password prompt from a word-wrapped label, a masked line edit that is the label's
 * buddy, and OK/Cancel buttons from addOkCancelButtons. setPrompt and password only pass through
 * to those widgets. showEvent empties and focuses the field before the base class handles the
 * show.
 */
#include "gui/dialogs/Tdlg_Password.h"

#include "gui/dialogs/DialogLooks.h"
#include "gui/dialogs/OkCancelButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevann {

Tdlg_Password::Tdlg_Password(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_Password"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Password Dialog"));

    m_prompt = new QLabel(QStringLiteral("Enter password:"), this);
    m_prompt->setObjectName(QStringLiteral("lbl_Password"));
    m_prompt->setWordWrap(true);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("e_Password"));
    m_password->setEchoMode(QLineEdit::Password);
    // Every typed character shows as '*', whatever the style would use.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // As buddy, the field takes focus when the label's mnemonic, if the prompt has one, is used.
    m_prompt->setBuddy(m_password);

    QBoxLayout* buttons = addOkCancelButtons(this, m_ok, m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_password);
    layout->addLayout(buttons);

    // The minimum width is set before fixToContents, so that call starts from at least 320 pixels.
    setMinimumWidth(320);
    fixToContents(*this);
}

void Tdlg_Password::setPrompt(const QString& prompt)
{
    m_prompt->setText(prompt);
}

QString Tdlg_Password::password() const
{
    return m_password->text();
}

void Tdlg_Password::showEvent(QShowEvent* event)
{
    m_password->clear();
    m_password->setFocus();
    // The clear and focus come first, so the field is empty and focused by the time the dialog is
    // shown.
    QDialog::showEvent(event);
}

}  // namespace brevann
