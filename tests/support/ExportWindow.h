#pragma once

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui/Tf_Main.h"
#include "settings/AppFolders.h"
#include "store/Folders.h"
#include "support/TestSupport.h"
#include "support/WhenModal.h"

namespace brevann::test {

// The window of the export commands' tests: fresh settings, a card file in
// the data folder, the shipped program files, and a watcher that answers
// every dialog a command opens, as a user would, recording each in seen.
class ExportWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void TearDown() override
    {
        watch.reset();
        window.reset();
    }

    // No settings file and an empty data folder; the path of the card file
    // to build there.
    static QString freshCardFile()
    {
        removeUserSettingsFile();
        QDir(getDefaultDataFolder()).removeRecursively();
        return getDefaultDataFolder() + "cards.qvmdb";
    }

    void openWindow(const QString& file)
    {
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        window->show();
    }

    // What seen records for a file dialog: the folder it opened in.
    static QString fileDialogIn(const QString& folder)
    {
        return "file: " + QFileInfo(QDir(folder).absolutePath()).fileName();
    }

    // Until the next call: a file dialog takes the next of names (the last
    // one again once they run out); own answers the dialogs it knows and
    // says so; a message box is closed, anything else too, as "other".
    void answerDialogs(QStringList names, std::function<bool(QWidget*)> own = {})
    {
        watch = std::make_unique<WhenModal>(
            [this, names, own](QWidget* modal) mutable {
                if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                    seen << fileDialogIn(files->directory().absolutePath());
                    files->selectFile(names.size() > 1 ? names.takeFirst() : names.value(0));
                    static_cast<QDialog*>(files)->accept();
                } else if (own && own(modal)) {
                    return;
                } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    seen << "message: " + box->text();
                    box->accept();
                } else {
                    seen << "other";
                    modal->close();
                }
            },
            WhenModal::Every);
    }

    std::unique_ptr<Tf_Main> window;
    std::unique_ptr<WhenModal> watch;
    QStringList seen;
};

}  // namespace brevann::test
