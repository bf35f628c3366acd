/*
 * Asks for and checks the password that is to protect a file. Two masked fields are capped at
 * kMaxLength. A mode box shows or hides a warning label as it is toggled, with OK and Cancel
 * below. accept() checks in order that the entries match, that they are not empty, and, for the
 * alternative mode, that Prompts confirms the warning; any failure leaves the dialog open.
 * showEvent resets the fields on every showing, so a reused dialog starts empty. Callers read
 * password() and alternativeMode() after it is accepted.
 */
#include "gui/dialogs/Tf_Encrypt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs/DialogLooks.h"
#include "gui/dialogs/OkCancelButtons.h"
#include "session/Prompts.h"

namespace brevann {

// Shared by the tool tip, the inline warning label and the confirmation. Each use converts the
// CRLF breaks to suit itself.
const QString Tf_Encrypt::alternativeModeText = QStringLiteral(
    "Alternative mode provides comparably weak confidentiality and no integity, however, it has the best "
    "performance.\r\nUse it only if filter process in your encrypted file is very slow.");

namespace {

// Makes a masked line edit with the given object name; typing stops at kMaxLength characters.
QLineEdit* maskedField(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edit->setMaxLength(Tf_Encrypt::kMaxLength);
    return edit;
}

// A hint of a title and a text, as the tool tip shows it.
QString hint(const QString& title, const QString& text)
{
    // Both parts are escaped before <br> tags are added, so the only markup the tool tip sees is
    // these tags. trimmed() drops the trailing CRLFs that callers append; for example,
    // "a\r\nb\r\n" becomes "a<br>b".
    return "<b>" + title.toHtmlEscaped() + "</b><br>"
        + text.trimmed().toHtmlEscaped().replace(QLatin1String("\r\n"), QLatin1String("<br>"));
}

}  // namespace

Tf_Encrypt::Tf_Encrypt(Prompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("f_Encrypt"));
    setWindowTitle(QStringLiteral("Encrypt file"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    m_password = maskedField(this, "e_Password");
    m_password->setToolTip(hint(QStringLiteral("Protect file by password"),
                                QStringLiteral("Passwords are case sensitive and cannot be longer than 80 "
                                               "characters.\r\n")));
    m_confirm = maskedField(this, "e_Confirm");

    m_alternative = new QCheckBox(QStringLiteral("Alternative encryption mode"), this);
    m_alternative->setObjectName(QStringLiteral("chb_Alternative"));
    m_alternative->setToolTip(hint(QStringLiteral("Altertnative encryption mode"), alternativeModeText + "\r\n\r\n"));
    // The label shows plain text, so each CRLF becomes a single newline.
    m_alternativeWarning =
        new QLabel(QString(alternativeModeText).replace(QLatin1String("\r\n"), QLatin1String("\n")), this);
    m_alternativeWarning->setObjectName(QStringLiteral("lbl_AlternativeWarning"));
    m_alternativeWarning->setWordWrap(true);
    // Starts hidden to match the unchecked box; the toggled connection below keeps the label's
    // visibility equal to the box's state.
    m_alternativeWarning->setVisible(false);
    connect(m_alternative, &QCheckBox::toggled, m_alternativeWarning, &QLabel::setVisible);

    auto* remember = new QLabel(QStringLiteral("Remember your password! "), this);
    remember->setObjectName(QStringLiteral("lbl_Remember"));
    QFont bold = remember->font();
    bold.setBold(true);
    remember->setFont(bold);
    auto* noWayBack = new QLabel(QStringLiteral("If you forget it, there is no way to gather data from file."), this);
    noWayBack->setObjectName(QStringLiteral("lbl_NoWayBack"));
    noWayBack->setWordWrap(true);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Enter password:"), m_password);
    fields->addRow(QStringLiteral("Confirm password:"), m_confirm);

    QBoxLayout* buttons = addOkCancelButtons(this, m_ok, m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_alternative);
    layout->addWidget(m_alternativeWarning);
    layout->addWidget(remember);
    layout->addWidget(noWayBack);
    layout->addLayout(buttons);
    setMinimumWidth(380);
}

QString Tf_Encrypt::password() const
{
    return m_password->text();
}

bool Tf_Encrypt::alternativeMode() const
{
    return m_alternative->isChecked();
}

void Tf_Encrypt::accept()
{
    // The match is checked first, so two different entries get the mismatch message even when one
    // is empty. Two empty entries pass this check and reach the empty check.
    if (m_password->text() != m_confirm->text()) {
        m_prompts.showError(
            QStringLiteral("The passwords you typed do not match. Please type and confirm password again."));
        return;
    }
    if (m_password->text().isEmpty()) {
        m_prompts.showError(QStringLiteral("The password can not be empty. Please type and confirm password again."));
        return;
    }
    // If the user declines, the dialog stays open with the box still checked.
    if (m_alternative->isChecked() && !m_prompts.confirmWarning(alternativeModeText))
        return;
    // Reached only with matching, non-empty entries and, in the alternative mode, a confirmed
    // warning.
    QDialog::accept();
}

void Tf_Encrypt::showEvent(QShowEvent* event)
{
    // Nothing typed for an earlier question lingers.
    m_password->clear();
    m_confirm->clear();
    // If the box was checked, unchecking it also hides the warning through the toggled connection.
    m_alternative->setChecked(false);
    // Focus goes to the first field, so the user can type at once.
    m_password->setFocus();
    QDialog::showEvent(event);
}

}  // namespace brevann
