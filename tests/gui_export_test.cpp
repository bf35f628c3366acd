// The window's export commands and the "Export to text file" dialog, driven
// as a user would through the real dialogs.

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "export/ExportFile.h"
#include "gui/Tf_Main.h"
#include "gui/dialogs/Tdlg_export_txt.h"
#include "gui/dialogs/Tdlg_selectCards.h"
#include "gui/widgets/RadioGroup.h"
#include "session/CardFileSession.h"
#include "settings/Options.h"
#include "store/Folders.h"
#include "support/CardFileBuilder.h"
#include "support/ExportWindow.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// A freshly built dialog must show these captions and defaults, and options() must then equal a
// default-constructed TextExportOptions; the second half sets every control by hand and checks
// that options() reads each one back.
TEST(TextExportDialog, OpensWithItsDefaultsAndGivesTheChoicesBack)
{
    Tdlg_export_txt dialog;
    EXPECT_EQ(dialog.windowTitle(), "Export to text file");
    EXPECT_EQ(dialog.cardsGroup()->title(), "Export cards");
    EXPECT_EQ(dialog.cardsGroup()->items(), QStringList({"All", "Selected"}));
    // Index 0 is the "All" entry of the items listed just above.
    EXPECT_EQ(dialog.cardsGroup()->itemIndex(), 0);
    QStringList fields;
    // Collects the field captions in list order while checking that each one starts unchecked.
    for (int i = 0; i < dialog.fieldsList()->count(); ++i) {
        fields << dialog.fieldsList()->item(i)->text();
        EXPECT_EQ(dialog.fieldsList()->item(i)->checkState(), Qt::Unchecked);
    }
    EXPECT_EQ(fields, QStringList({"Created", "Modified", "Phone Nr", "Locked", "Location"}));
    EXPECT_EQ(dialog.appendBox()->text(), "Append");
    EXPECT_FALSE(dialog.appendBox()->isChecked());
    EXPECT_EQ(dialog.separatorBox()->text(), "Card separation line:");
    EXPECT_FALSE(dialog.separatorBox()->isChecked());
    // The default separator is 30 underscore characters. The edit stays disabled until the
    // separator box is ticked.
    EXPECT_EQ(dialog.separatorEdit()->text(), QString(30, '_'));
    EXPECT_FALSE(dialog.separatorEdit()->isEnabled());
    EXPECT_EQ(dialog.options(), TextExportOptions());

    // The separator text is editable exactly while its box is checked.
    dialog.separatorBox()->click();
    EXPECT_TRUE(dialog.separatorEdit()->isEnabled());
    dialog.separatorBox()->click();
    EXPECT_FALSE(dialog.separatorEdit()->isEnabled());

    // Button 1 is "Selected", so options().cards must become TextExportOptions::Selected.
    dialog.cardsGroup()->button(1)->click();
    // Rows 2 and 4 are "Phone Nr" and "Location", which map to the phoneNr and location flags set
    // in expected below.
    dialog.fieldsList()->item(2)->setCheckState(Qt::Checked);
    dialog.fieldsList()->item(4)->setCheckState(Qt::Checked);
    dialog.appendBox()->click();
    dialog.separatorBox()->click();
    // The text is set only after the second click has enabled the edit again, so the box is
    // checked when options() is read.
    dialog.separatorEdit()->setText("* * *");
    TextExportOptions expected;
    expected.cards = TextExportOptions::Selected;
    expected.phoneNr = expected.location = true;
    expected.append = expected.separator = true;
    expected.separatorText = "* * *";
    EXPECT_EQ(dialog.options(), expected);
}

// Each test opens the window on a new card file holding two cards, Banana and Kiwi, whose titles
// and bodies the export tests expect in the written file.
class ExportWindowTest : public test::ExportWindow {
protected:
    void SetUp() override
    {
        openWindow(test::CardFileBuilder(freshCardFile())
                       .cards({{.title = "Banana", .body = "yellow"}, {.title = "Kiwi", .body = "green"}})
                       .write());
    }

    // The text dialog is confirmed as it opened, "Process cards" is
    // cancelled; each is recorded.
    void answerDialogs(const QStringList& names)
    {
        // The handler returns true only for the two dialog types it answers. Any other modal gets
        // false. The lambda captures this, so each window title it records lands in the fixture's
        // seen list.
        ExportWindow::answerDialogs(names, [this](QWidget* modal) {
            if (auto* text = qobject_cast<Tdlg_export_txt*>(modal)) {
                seen << text->windowTitle();
                text->okButton()->click();
            } else if (auto* select = qobject_cast<Tdlg_selectCards*>(modal)) {
                seen << select->windowTitle();
                select->cancelButton()->click();
            } else {
                return false;
            }
            return true;
        });
    }
};

// Each row gives an action's object name, its menu caption with the & accelerator, and its status
// tip. Some tips end in a space, and that space is part of the expected text.
TEST_F(ExportWindowTest, FileExportMenuHoldsEveryExportCommand)
{
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Case cases[] = {
        {"ac_FileExport", "&Export...", "Saves the active file with a new name"},
        {"ac_FileExport_qvmx", "&Brevann version 4 (.qvmx)",
         "Export to older version of file for reading with older version of program "},
        {"ac_FileExport_qvmdbs", "&Data file for Android", "Export file for importing to Brevann app for Android "},
        {"ac_FileExport_txt", "&Plain text file", "Export cards to plain text file without formatting"},
        {"ac_FileExport_rtf", "&Rich Text document", "Export cards in the Rich Text format"},
        {"ac_FileExport_xml", "&xml file", "Export cards to xml file for text analyze and repair purposes"},
        {"ac_FileExport_docx", "MS &Word document", "Export cards to MS Office Word document."},
        {"ac_FileExport_html", "Web page (&html file)", "Export cards in html format"},
    };
    // The Export submenu is found by its title among all child menus; if several match, the last
    // one wins. The assertion stops the test when none is found.
    QMenu* exportMenu = nullptr;
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (menu->title() == "&Export...")
            exportMenu = menu;
    ASSERT_NE(exportMenu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* action = window->action(c.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.caption);
        EXPECT_EQ(action->statusTip(), c.hint);
        EXPECT_TRUE(action->isEnabled());
        // Each action must be enabled and also be listed in that submenu, not merely exist on the
        // window.
        EXPECT_TRUE(exportMenu->actions().contains(action));
    }
}

// "cards" answers the file dialog. The expected file holds each card's title line and then its
// body line, in card order, each ending in CR LF.
TEST_F(ExportWindowTest, PlainTextExportAsksForTheFileThenTheChoices)
{
    const QString folder = window->options().exportFolder();
    answerDialogs({"cards"});
    window->action("ac_FileExport_txt")->trigger();
    // The export folder, the file's name preset and the extension added.
    EXPECT_EQ(seen, QStringList({fileDialogIn(folder), "Export to text file"}));
    EXPECT_EQ(test::readAll(folder + "cards.txt"), QByteArray("Banana\r\nyellow\r\nKiwi\r\ngreen\r\n"));
    // After the export finishes, the session must be back in Activity::Idle.
    EXPECT_EQ(window->session().state_current(), Activity::Idle);
}

TEST_F(ExportWindowTest, DocumentExportAsksWhichCardsAndCancelWritesNothing)
{
    // Two names are queued because both the rtf and the docx command open a file dialog before
    // anything else.
    answerDialogs({"cards", "cards"});
    window->action("ac_FileExport_rtf")->trigger();
    // The second dialog depends on whether a writer exists for .rtf. With one, "Process cards"
    // appears and is cancelled; without one, the unsupported-format message appears. Either way no
    // .rtf file may be written.
    if (exportFormatFor(".rtf"))
        EXPECT_EQ(seen.value(1), "Process cards");
    else
        EXPECT_EQ(seen.value(1), "message: this format not supported yet");
    EXPECT_FALSE(QFileInfo::exists(window->options().exportFolder() + "cards.rtf"));

    // A format without a folder of its own starts where Save As starts.
    seen.clear();
    window->action("ac_FileExport_docx")->trigger();
    // Only the first dialog of the docx command is checked: its folder must be the data folder
    // that getDataFolder gives for the window's options.
    EXPECT_EQ(seen.value(0), fileDialogIn(getDataFolder(window->options())));
}

}  // namespace
