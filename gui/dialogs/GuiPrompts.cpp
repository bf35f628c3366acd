/*
 * Implements the shared prompt interface with Qt dialogs parented to the main window. Each dialog
 * runs modally with exec() and lives on the stack. Its result is copied back into the caller's
 * struct, or returned as an optional that is empty when the user cancels. The file also converts
 * pipe-separated filter strings into Qt's filter form. It keeps at most one progress window alive
 * between progressShow and progressHide, and it runs the event loop on request so that this window
 * can repaint during long work on the same thread.
 */
#include "gui/dialogs/GuiPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QUrl>

#include "gui/dialogs/DialogLooks.h"
#include "gui/dialogs/Tdlg_Import_txt.h"
#include "gui/dialogs/Tdlg_Merge.h"
#include "gui/dialogs/Tdlg_Password.h"
#include "gui/dialogs/Tdlg_export_qvmdbs.h"
#include "gui/dialogs/Tdlg_export_txt.h"
#include "gui/dialogs/Tdlg_selectCards.h"
#include "gui/dialogs/Tdlg_show_once.h"
#include "gui/dialogs/Tf_Encrypt.h"
#include "gui/dialogs/Tf_progress.h"

namespace brevann {

// The title used by message() and inputBox() when the caller passes an empty caption.
const QString GuiPrompts::applicationCaption = QStringLiteral("Brevann");

// Example: "Text files|*.txt;*.csv|All|*.*" splits into four parts and is read in name and pattern
// pairs, giving "Text files (*.txt *.csv);;All (*.*)". A name with no patterns gets "(*)", and a
// group with no name is only its pattern list.
QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        QStringList patterns;
        if (i + 1 < parts.size()) {
            // Qt separates the patterns of one filter by blanks, not by ';'.
            for (const QString& p : parts[i + 1].split(QLatin1Char(';')))
                if (!p.trimmed().isEmpty())
                    patterns << p.trimmed();
        }
        if (name.isEmpty() && patterns.isEmpty())
            continue;  // a stray '|' at the end
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        const QString list = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        filters << (name.isEmpty() ? list : name + QLatin1Char(' ') + list);
    }
    return filters.join(QStringLiteral(";;"));
}

GuiPrompts::GuiPrompts(QWidget* mainWindow) : m_mainWindow(mainWindow)
{
}

GuiPrompts::~GuiPrompts()
{
    // The QPointer is null if the progress window has already been deleted with its parent, and
    // deleting null does nothing.
    delete m_progress;
}

bool GuiPrompts::message(Kind kind, const QString& text, const QString& caption)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Every confirming kind keeps this true; the four plain kinds set it back to false.
    bool confirmation = true;
    switch (kind) {
    case Kind::Info:
        icon = QMessageBox::Information;
        confirmation = false;
        break;
    case Kind::Warning:
        icon = QMessageBox::Warning;
        confirmation = false;
        break;
    case Kind::Error:
        icon = QMessageBox::Critical;
        confirmation = false;
        break;
    case Kind::Plain:
        icon = QMessageBox::NoIcon;
        confirmation = false;
        break;
    case Kind::ConfirmWarning:
        icon = QMessageBox::Warning;
        break;
    case Kind::ConfirmInfo:
        icon = QMessageBox::Information;
        break;
    case Kind::ConfirmOkCancel:
        icon = QMessageBox::Question;
        break;
    case Kind::ConfirmYesNo:
        icon = QMessageBox::Question;
        break;
    }

    QMessageBox box(icon, caption.isEmpty() ? applicationCaption : caption, text, QMessageBox::NoButton, m_mainWindow);
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    if (!confirmation) {
        yes = box.addButton(QMessageBox::Ok);
    } else if (kind == Kind::ConfirmYesNo) {
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
    } else {
        yes = box.addButton(QMessageBox::Ok);
        no = box.addButton(QMessageBox::Cancel);
    }
    // Enter answers Yes or OK. A plain message has no second button, so Escape closes it through
    // OK.
    box.setDefaultButton(yes);
    // Escape and the title bar's close button answer Cancel or No.
    box.setEscapeButton(no ? no : yes);
    fitCaption(box);
    box.exec();
    if (!confirmation)
        return true;
    // Only the Yes or OK button counts as agreement; Escape and closing the window both return
    // false.
    return box.clickedButton() == yes;
}

std::optional<QString> GuiPrompts::inputBox(const QString& caption, const QString& prompt, const QString& value)
{
    QInputDialog dialog(m_mainWindow);
    dialog.setObjectName(QStringLiteral("dlg_input"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption.isEmpty() ? applicationCaption : caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    // Room for a title of some length.
    dialog.setMinimumWidth(dialog.fontMetrics().averageCharWidth() * 40);
    fixToContents(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> GuiPrompts::password(const QString& caption, const QString& prompt)
{
    Tdlg_Password dialog(m_mainWindow);
    // An empty caption or prompt leaves the dialog's own text in place.
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    if (!prompt.isEmpty())
        dialog.setPrompt(prompt);
    fixToContents(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

std::optional<Prompts::NewPassword> GuiPrompts::newPassword()
{
    Tf_Encrypt dialog(*this, m_mainWindow);
    fixToContents(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The chosen password is returned together with the dialog's alternative mode flag.
    return NewPassword{dialog.password(), dialog.alternativeMode()};
}

std::optional<QString> GuiPrompts::saveFileName(const FileDialog& request)
{
    QFileDialog dialog(m_mainWindow, request.title);
    dialog.setObjectName(QStringLiteral("dlg_save"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Asking before an existing file is replaced is QFileDialog's default;
    // say so, in case a platform dialog defaults otherwise.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    const QString filters = qtFileFilter(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    QString suffix = request.defaultSuffix;
    // Removes every leading dot, so ".txt" and "..txt" both become "txt".
    while (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.folder.isEmpty() ? request.fileName
                                                   : QDir(request.folder).filePath(request.fileName));
    fitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An empty selection, or an empty first path, is treated the same as Cancel.
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

QStringList GuiPrompts::openFileNames(const QString& folder, const QString& filter, bool several,
                                      const QString& caption)
{
    // Here the filter goes to Qt as it is, with no qtFileFilter conversion, so callers must
    // already use Qt's form.
    QFileDialog dialog(m_mainWindow, caption, folder, filter);
    dialog.setObjectName(QStringLiteral("dlg_open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    fitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList files = dialog.selectedFiles();
    // Removes empty paths, so the list holds only real names, or nothing at all when the user
    // cancels.
    files.removeAll(QString());
    return files;
}

void GuiPrompts::progressShow(const QString& caption, int maximum)
{
    // At most one window: a new run replaces a window left open.
    delete m_progress;
    // The window is parented to the main window, so it can be deleted with it; the QPointer then
    // becomes null.
    m_progress = new Tf_progress(m_mainWindow, caption, maximum);
}

void GuiPrompts::progressUpdate(int value, const QString& caption)
{
    // Does nothing when no progress window is open.
    if (m_progress)
        m_progress->setPosition(value, caption);
}

void GuiPrompts::progressProcessEvents()
{
    // Keeps the window painted during long loops on this thread.
    QApplication::processEvents();
}

void GuiPrompts::progressPaintOnly()
{
    // Paint events and timers run, but clicks and key presses are held back until later, so the
    // user cannot act in the middle of the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void GuiPrompts::progressHide()
{
    // After the delete, the QPointer reads null, so later updates do nothing until progressShow is
    // called again.
    delete m_progress;
}

Tf_progress* GuiPrompts::progressWindow() const
{
    return m_progress;
}

bool GuiPrompts::presentShowOnce(const QString& noticeName, const QString& caption, const QString& text,
                                 bool& dontShowAgain)
{
    Tdlg_show_once dialog(m_mainWindow);
    // The notice name becomes the dialog's object name.
    dialog.setObjectName(noticeName);
    dialog.setWindowTitle(caption);
    dialog.setText(text);
    // Only shown when the stored choice allows it, so the box starts clear.
    dialog.showOnceBox()->setChecked(false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only on accept, so dontShowAgain is left unchanged when the user cancels.
    dontShowAgain = dialog.showOnceBox()->isChecked();
    return true;
}

void GuiPrompts::resolveDuplicate(DuplicateDialog& dialog)
{
    Tdlg_Merge box(m_mainWindow);
    box.setSettings(dialog);
    // No Cancel: closing the dialog any way applies what it shows.
    box.exec();
    // Whatever the dialog shows when it closes is copied back into the caller's struct.
    dialog = box.settings();
}

bool GuiPrompts::androidExportDialog(AndroidExportDialog& dialog)
{
    Tdlg_export_qvmdbs box(m_mainWindow);
    // The two choices are copied back and any save error is reported whether or not the dialog was
    // accepted; only the return value depends on acceptance.
    const bool ok = box.exec() == QDialog::Accepted;
    dialog.removePictures = box.removePictures();
    dialog.openFolder = box.openFolder();
    if (!box.saveError().isEmpty())
        message(Kind::Error, box.saveError());
    return ok;
}

void GuiPrompts::openFolder(const QString& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void GuiPrompts::showStatus(const QString& text)
{
    // Long enough to be read after a long run, gone by the next one.
    constexpr int kStatusMs = 15000;
    // qobject_cast gives null when the main window is gone or is not a QMainWindow, and then no
    // text is shown.
    if (auto* window = qobject_cast<QMainWindow*>(m_mainWindow.data()))
        window->statusBar()->showMessage(text, kStatusMs);
}

bool GuiPrompts::importTextWizard(DelimitedText& text)
{
    // Created for this file and gone with it: every import starts from the
    // file's own guesses.
    Tdlg_Import_txt wizard(text, m_mainWindow);
    // The wizard changes text in place; the return value only says whether Finish was pressed.
    return wizard.exec() == QDialog::Accepted;
}

bool GuiPrompts::exportTextOptions(TextExportOptions& options)
{
    Tdlg_export_txt dialog(m_mainWindow);
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's options are replaced only on OK.
    options = dialog.options();
    return true;
}

bool GuiPrompts::selectCards(JoinOptions& options)
{
    // Made for each use: it reads the choices kept by its last OK, so they
    // carry over as if one dialog lived as long as the program.
    Tdlg_selectCards dialog(m_mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A save error is reported, but the choices are still applied and the call returns true.
    if (!dialog.saveError().isEmpty())
        showError(dialog.saveError());
    options.selection = JoinOptions::Selection(dialog.selection());
    options.titlesOnly = dialog.titlesOnly();
    options.pageBreaks = dialog.pageBreaks();
    return true;
}

}  // namespace brevann
