// The File properties page's protection button in the main window: it runs
// the File menu's Encrypt command through the real dialogs, and its caption
// follows the open file's protection as the command's does.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

#include "gui/Tf_Main.h"
#include "gui/dialogs/Tdlg_Password.h"
#include "gui/dialogs/Tf_Encrypt.h"
#include "gui/taskpanel/FilePropertiesPage.h"
#include "gui/taskpanel/TaskPanel.h"
#include "session/CardFileSession.h"
#include "settings/AppFolders.h"
#include "store/FileCipher.h"
#include "support/CardFileBuilder.h"
#include "support/TestSupport.h"
#include "support/WhenModal.h"

using namespace brevann;

namespace {

// The same password is typed into both fields of the encrypt dialog and into the password dialog,
// so the encrypted file must then open with it.
const QString kPassword = QStringLiteral("lantern");

// Answers each dialog as a user would: the password in the password
// dialogs, OK (or Cancel when told) everywhere; records what was shown.
class User {
public:
    // Read by act at the moment a dialog appears, so a test sets it before the click that opens
    // the dialog.
    bool cancel = false;
    QStringList seen;

private:
    // Each dialog the program shows is answered according to its type and logged in seen in the
    // order it appeared. Any window this code does not know is logged by class name and closed, so
    // an unexpected dialog makes the seen check fail instead of blocking the test.
    void act(QWidget* modal)
    {
        if (auto* dialog = qobject_cast<Tf_Encrypt*>(modal)) {
            seen << "encrypt dialog";
            dialog->passwordEdit()->setText(kPassword);
            dialog->confirmEdit()->setText(kPassword);
            (cancel ? dialog->cancelButton() : dialog->okButton())->click();
        } else if (auto* dialog = qobject_cast<Tdlg_Password*>(modal)) {
            seen << "password dialog";
            dialog->passwordEdit()->setText(kPassword);
            (cancel ? dialog->cancelButton() : dialog->okButton())->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            // A message box with no default button is accepted directly.
            box->defaultButton() ? box->defaultButton()->click() : box->accept();
        } else {
            seen << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    }

    // Declared after cancel and seen, so both exist before the watcher can call act. The watcher
    // fires for every modal, not just the first.
    test::WhenModal m_watch{[this](QWidget* modal) { act(modal); }, test::WhenModal::Every};
};

class FileProtectionButtonTest : public ::testing::Test {
protected:
    // The program folder is set once for the whole suite and cleared afterwards.
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        // The user settings file and the default data folder are cleared first, so each test
        // starts from a new two-card file.
        test::removeUserSettingsFile();
        QDir(getDefaultDataFolder()).removeRecursively();
        file = test::CardFileBuilder(getDefaultDataFolder() + "cards.qvmdb").titles({"Harbour", "Market"}).write();
    }

    QString file;
};

TEST_F(FileProtectionButtonTest, TheButtonProtectsAndUnprotectsTheOpenFile)
{
    User user;
    // The file is passed as a command-line argument; openStartupFile then opens it, as the
    // assertion on dbFile confirms.
    Tf_Main window(QStringList{"brevann", file});
    window.openStartupFile();
    window.show();
    ASSERT_EQ(window.session().dbFile(), file);
    FilePropertiesPage* page = window.taskPanel()->fileProperties();
    QPushButton* button = page->encryptButton();
    QAction* command = window.action("ac_FileEncrypt");
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), "Encrypt...");

    // Cancelled: nothing changes.
    user.cancel = true;
    user.seen.clear();
    // The file's bytes are taken before the cancelled click so that the file can be compared byte
    // for byte afterwards.
    const QByteArray before = test::readAll(file);
    button->click();
    EXPECT_EQ(user.seen, QStringList{"encrypt dialog"});
    EXPECT_EQ(test::readAll(file), before);
    EXPECT_EQ(button->text(), "Encrypt...");

    user.cancel = false;
    user.seen.clear();
    button->click();
    // Confirming the dialog encrypts the file and then shows a confirmation message box, which act
    // answers too.
    EXPECT_EQ(user.seen, (QStringList{"encrypt dialog", "File protected with password"}));
    EXPECT_TRUE(FileCipher::opensWith(file, kPassword));
    EXPECT_EQ(button->text(), "Decrypt");
    // The button and the File menu's command change their captions together; the & accelerator is
    // removed before comparing.
    EXPECT_EQ(command->text().remove('&'), "Decrypt");
    // Both cards must still be in the view after the file is encrypted.
    EXPECT_EQ(window.session().view().count(), 2);

    user.seen.clear();
    button->click();
    // Decrypting asks only for the password, then confirms the removal, and the button and the
    // command both return to "Encrypt...".
    EXPECT_EQ(user.seen, (QStringList{"password dialog", "Password removed"}));
    EXPECT_FALSE(FileCipher::isEncrypted(file));
    EXPECT_EQ(button->text(), "Encrypt...");
    EXPECT_EQ(command->text().remove('&'), "Encrypt...");
}

}  // namespace
