/*
 * Builds the Android export options: a picture, two check boxes whose state persists, and Help
 * next to OK/Cancel. Both boxes are tagged with setPersistTag before loadFormState runs. done
 * calls saveFormState on every close path and keeps any SettingsError text in m_saveError instead
 * of letting it escape. helpAddress reads the help link from the user settings, with a built-in
 * fallback.
 */
#include "gui/dialogs/Tdlg_export_qvmdbs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/FormState.h"
#include "gui/dialogs/DialogLooks.h"
#include "gui/dialogs/OkCancelButtons.h"
#include "settings/SettingsError.h"
#include "settings/UserSettings.h"

namespace brevann {

Tdlg_export_qvmdbs::Tdlg_export_qvmdbs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_export_qvmdbs"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Export to Android"));

    // The phone the copy is for, beside the options.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("img_android"));
    // A standard style icon at 64x64; top alignment keeps it at the top of the row while the
    // options column stretches.
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);

    m_removePictures = new QCheckBox(QStringLiteral("Remove pictures"), this);
    m_removePictures->setObjectName(QStringLiteral("chb_remove_pic"));
    setPersistTag(m_removePictures);
    m_openFolder = new QCheckBox(QStringLiteral("Open folder after export"), this);
    m_openFolder->setObjectName(QStringLiteral("chb_openFolder"));
    setPersistTag(m_openFolder);

    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setObjectName(QStringLiteral("b_help"));
    // Without auto-default, Help does not become the default button when it has focus, so Enter
    // still goes to the dialog's default button.
    m_help->setAutoDefault(false);
    // helpAddress is read at each click, so a changed setting takes effect without remaking the
    // dialog.
    connect(m_help, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(helpAddress())); });

    QBoxLayout* buttons = addOkCancelButtons(this, m_ok, m_cancel);
    // Index 0 puts Help ahead of the OK/Cancel buttons in that row.
    buttons->insertWidget(0, m_help);

    auto* options = new QVBoxLayout;
    options->addWidget(m_removePictures);
    options->addWidget(m_openFolder);
    options->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(12);
    row->addLayout(options, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Runs only after both check boxes exist and are tagged, so their saved states can be found
    // and applied.
    loadFormState(this);
    setMinimumWidth(300);
    fixToContents(*this);
}

bool Tdlg_export_qvmdbs::removePictures() const
{
    return m_removePictures->isChecked();
}

bool Tdlg_export_qvmdbs::openFolder() const
{
    return m_openFolder->isChecked();
}

QString Tdlg_export_qvmdbs::helpAddress()
{
    return readUserIniString(QStringLiteral("Links"), QStringLiteral("androidHelp"),
                             QStringLiteral("https://brevann.org/help/android"));
}

void Tdlg_export_qvmdbs::done(int result)
{
    // Cleared first, so saveError describes only this close and not an earlier one.
    m_saveError.clear();
    try {
        saveFormState(this);
    } catch (const SettingsError& e) {
        // The choice still applies to this run; only keeping it failed.
        m_saveError = e.text();
    }
    // The base done runs after the save, so the state is written before the result is delivered,
    // whether the dialog was accepted, rejected or closed.
    QDialog::done(result);
}

}  // namespace brevann
