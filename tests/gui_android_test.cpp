// The "Export to Android" dialog: its controls, and the check boxes kept
// between runs however the dialog is closed.

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include "gui/dialogs/Tdlg_export_qvmdbs.h"
#include "settings/IniFile.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// The dialog keeps its check boxes in the user settings file under the section
// "dlg_export_qvmdbs.CheckBoxes", keyed by each box's object name plus ".checked" and stored as
// "1" or "0". Three dialogs run in turn: the first closes with Cancel, the second with OK, and the
// third only reads back what the second left.
TEST(AndroidExportDialogTest, ItsCheckBoxesAreKeptAlsoWhenCancelled)
{
    // With no settings file both boxes start unchecked, which the first dialog checks before
    // changing anything.
    test::removeUserSettingsFile();
    {
        Tdlg_export_qvmdbs dialog;
        EXPECT_EQ(dialog.objectName(), "dlg_export_qvmdbs");
        EXPECT_EQ(dialog.windowTitle(), "Export to Android");
        EXPECT_EQ(dialog.removePicturesBox()->text(), "Remove pictures");
        EXPECT_EQ(dialog.openFolderBox()->text(), "Open folder after export");
        EXPECT_EQ(dialog.helpButton()->objectName(), "b_help");
        EXPECT_EQ(dialog.okButton()->text(), "OK");
        EXPECT_EQ(dialog.cancelButton()->text(), "Cancel");
        EXPECT_FALSE(dialog.removePictures());
        EXPECT_FALSE(dialog.openFolder());
        dialog.openFolderBox()->setChecked(true);
        dialog.cancelButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // An empty saveError means the settings were written even though the dialog was rejected.
        EXPECT_TRUE(dialog.saveError().isEmpty());
    }
    // The block above has ended, so the first dialog is gone and these values come from the file
    // on disk, not from a live dialog.
    const IniFile ini(getUserIniFile(false));
    EXPECT_EQ(ini.readString("dlg_export_qvmdbs.CheckBoxes", "chb_openFolder.checked"), "1");
    EXPECT_EQ(ini.readString("dlg_export_qvmdbs.CheckBoxes", "chb_remove_pic.checked"), "0");
    {
        Tdlg_export_qvmdbs dialog;
        EXPECT_TRUE(dialog.openFolder());
        dialog.openFolderBox()->setChecked(false);
        dialog.removePicturesBox()->setChecked(true);
        dialog.okButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // This dialog only shows what the OK of the second dialog saved: open folder off, remove
    // pictures on.
    Tdlg_export_qvmdbs again;
    EXPECT_FALSE(again.openFolder());
    EXPECT_TRUE(again.removePictures());
}

TEST(AndroidExportDialogTest, HelpOpensTheAddressTheSettingsName)
{
    test::removeUserSettingsFile();
    // With no settings file the help address falls back to a built-in https address.
    EXPECT_TRUE(Tdlg_export_qvmdbs::helpAddress().startsWith("https://"));
    // A Links/androidHelp entry in the user settings replaces that built-in address.
    writeUserIniString("Links", "androidHelp", "https://example.org/phone");
    EXPECT_EQ(Tdlg_export_qvmdbs::helpAddress(), "https://example.org/phone");
}

}  // namespace
