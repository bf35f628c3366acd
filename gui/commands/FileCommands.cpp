/*
 * Runs the file commands that start with a dialog. Each method asks the user through GuiPrompts
 * and then passes the chosen path to the CardFileSession. FileCommands keeps references to the
 * window, the session, the prompts and the options, so all four must outlive it. File dialogs
 * start in the folder returned by getDataFolder(m_options); only the Android import starts
 * elsewhere. The sample tutorial runs in a separate process of the same program instead of in this
 * window.
 */
#include "gui/commands/FileCommands.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>

#include "gui/dialogs/GuiPrompts.h"
#include "services/FileHelpers.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/Folders.h"

namespace brevann {

// Stores the four references only and opens nothing; the work is done in the methods.
FileCommands::FileCommands(QMainWindow& window, CardFileSession& session, GuiPrompts& prompts, Options& options)
    : m_window(window), m_session(session), m_prompts(prompts), m_options(options)
{
}

void FileCommands::open()
{
    // Single selection (false). The first filter, Brevann card files, is the one selected first. A
    // cancelled dialog gives an empty list, and nothing is opened.
    const QStringList paths = m_prompts.openFileNames(
        getDataFolder(m_options),
        "Brevann card files (*.qvmdb);;Brevann files (*.qvmdb *.qvm *.qvmx);;Old Brevann files (*.qvm *.qvmx);;"
        "All files (*)",
        false);
    if (!paths.isEmpty())
        m_session.Open_file(paths.first());
}

void FileCommands::saveAs()
{
    // This dialog's filter uses the description|pattern form, not Qt's, and .qvmdb is the suffix
    // it adds when none is typed.
    Prompts::FileDialog dialog;
    dialog.title = "Save As";
    dialog.folder = getDataFolder(m_options);
    // The base name of the file now open is offered as the new name.
    dialog.fileName = fileBaseName(m_session.dbFile());
    dialog.filter = "qvmdb|*.qvmdb|all|*.*";
    dialog.defaultSuffix = ".qvmdb";
    // When no path is given, the result converts to false and nothing is saved.
    if (const auto path = m_prompts.saveFileName(dialog))
        m_session.SaveAs_qvmdb(*path);
}

void FileCommands::restore()
{
    m_session.restoreFromBackup(true, true, true);
}

void FileCommands::importFiles(const QString& filter, bool several, bool android)
{
    // With no file open there is nothing to merge into, so the command returns without showing a
    // dialog.
    if (!m_session.isOpen())
        return;
    QString folder = android ? m_options.androidFolder() : getDataFolder(m_options);
    // The Android folder comes from the options and may not exist on this machine. When it is not
    // a directory, the data folder is used instead.
    if (!QFileInfo(folder).isDir())
        folder = getDataFolder(m_options);
    const QStringList chosen = m_prompts.openFileNames(folder, filter, several);
    // All chosen files go to the importer in one call. With several set, this may be more than one
    // file.
    if (!chosen.isEmpty())
        m_session.importer().ImportFiles(chosen);
}

void FileCommands::openInNewWindow(const QString& path)
{
    // Starts a separate, detached copy of this program with the path as its only argument. It
    // keeps running on its own after this call returns.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {path});
}

void FileCommands::sampleTutorial()
{
    QString why;
    // An empty result means the sample could not be found. The reason comes back in why and is
    // shown as the error.
    const QString sample = getSampleFile(&why);
    if (sample.isEmpty()) {
        m_prompts.showError(why);
        return;
    }
    // A plain string comparison of the two paths. When the sample is already open here, no second
    // window is started.
    if (m_session.dbFile() == sample) {
        m_prompts.showInfo("You are allready reading Sample and Tutorials file.\r\nFind help here.");
        return;
    }
    // Shown under the "show_once_help_sample" key, so the user sees this notice once and not at
    // every start.
    m_prompts.showOnce("show_once_help_sample", QString(),
                       "Sample and Tutorials file will be opened alongside to current file.");
    // The new window opens where this one was; this one steps aside.
    if (!m_window.isMaximized())
        m_window.move(m_window.pos() - QPoint(20, 20));
    // The wait cursor covers only the launch of the new process, and restoreOverrideCursor removes
    // it right after.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    openInNewWindow(sample);
    QApplication::restoreOverrideCursor();
}

}  // namespace brevann
