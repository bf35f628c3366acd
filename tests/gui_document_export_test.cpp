// The window's joined-document exports: "Process cards" answered as a user
// would, the document written with the header above the card, and the card
// view on the "all" tab afterwards.

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <gtest/gtest.h>

#include "gui/Tf_Main.h"
#include "gui/dialogs/Tdlg_selectCards.h"
#include "gui/widgets/GroupTabs.h"
#include "gui/widgets/RadioGroup.h"
#include "services/ZipArchive.h"
#include "session/CardFileSession.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/Folders.h"
#include "support/CardFileBuilder.h"
#include "support/TestSupport.h"
#include "support/WhenModal.h"

using namespace brevann;

namespace {

class DocumentExportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::removeUserSettingsFile();
        QDir(getDefaultDataFolder()).removeRecursively();
        const QString file = test::CardFileBuilder(getDefaultDataFolder() + "cards.qvmdb")
                                 .cards({{.title = "Banana", .body = "yellowbody"},
                                         {.title = "Kiwi", .body = "greenbody"},
                                         {.title = "Plum", .body = "bluebody"}})
                                 .groups({"Fruit"})
                                 .member("Kiwi", "Fruit")
                                 .write();
        // A test program's folder has no header style templates: the
        // message about it is closed.
        answer({}, std::nullopt);
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        window->show();
        seen.clear();
    }

    void TearDown() override { window.reset(); }

    // The file dialog takes name; "Process cards" gets the choice (nothing:
    // Cancel); a message box is recorded and closed.
    void answer(const QString& name, std::optional<Tdlg_selectCards::Selection> selection, bool pageBreaks = false)
    {
        watch = std::make_unique<test::WhenModal>(
            [this, name, selection, pageBreaks](QWidget* modal) {
                if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                    files->selectFile(name);
                    static_cast<QDialog*>(files)->accept();
                } else if (auto* select = qobject_cast<Tdlg_selectCards*>(modal)) {
                    seen << select->windowTitle();
                    if (!selection) {
                        select->cancelButton()->click();
                        return;
                    }
                    select->selectGroup()->button(*selection)->click();
                    select->pageBreaksBox()->setChecked(pageBreaks);
                    select->okButton()->click();
                } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    seen << "message: " + box->text();
                    box->accept();
                } else {
                    seen << "other";
                    modal->close();
                }
            },
            test::WhenModal::Every);
    }

    void showFruit()
    {
        GroupTabs* tabs = window->groupTabs();
        const QString fruit = tabs->tabUid(0);
        ASSERT_FALSE(fruit.isEmpty());
        ASSERT_TRUE(window->session().selectGroup(fruit));
        ASSERT_FALSE(tabs->allSelected());
        ASSERT_EQ(window->session().cardCount(), 1);
    }

    // Rich Text starts in the export folder, Word where Save As starts.
    QString target(const char* extension) const
    {
        const QString folder = QByteArrayView(extension) == "rtf" ? window->options().exportFolder()
                                                                   : getDataFolder(window->options());
        return folder + "joined." + extension;
    }

    std::unique_ptr<Tf_Main> window;
    std::unique_ptr<test::WhenModal> watch;
    QStringList seen;
};

TEST_F(DocumentExportWindowTest, AllCardsWritesEveryCardAndShowsTheAllTab)
{
    struct Case {
        const char* command;
        const char* extension;
    };
    for (const Case c : {Case{"ac_FileExport_rtf", "rtf"}, Case{"ac_FileExport_docx", "docx"}}) {
        SCOPED_TRACE(c.command);
        showFruit();
        seen.clear();
        answer("joined", Tdlg_selectCards::AllCards, true);
        window->action(c.command)->trigger();
        EXPECT_EQ(seen, QStringList({"Process cards"}));
        ASSERT_TRUE(QFileInfo::exists(target(c.extension)));
        EXPECT_TRUE(window->groupTabs()->allSelected());
        EXPECT_EQ(window->session().groupUid(), QString());
        EXPECT_EQ(window->session().cardCount(), 3);
        EXPECT_EQ(window->session().state_current(), Activity::Idle);

        QByteArray text = test::readAll(target(c.extension));
        if (QByteArrayView(c.extension) == "docx") {
            ZipArchive zip;
            ASSERT_TRUE(zip.open(target(c.extension)));
            text.clear();
            ASSERT_EQ(zip.read(zip.find("word/document.xml"), text), ZipArchive::Unpacked::Ok);
        }
        qsizetype at = 0;
        for (const char* word : {"Banana", "yellowbody", "Kiwi", "greenbody", "Plum", "bluebody"}) {
            const qsizetype found = text.indexOf(word, at);
            EXPECT_GE(found, at) << word;
            at = qMax(at, found);
        }
    }
}

TEST_F(DocumentExportWindowTest, CancelWritesNothingAndKeepsTheGroup)
{
    for (const char* command : {"ac_FileExport_rtf", "ac_FileExport_docx"}) {
        SCOPED_TRACE(command);
        showFruit();
        seen.clear();
        answer("joined", std::nullopt);
        window->action(command)->trigger();
        EXPECT_EQ(seen, QStringList({"Process cards"}));
        EXPECT_FALSE(QFileInfo::exists(target("rtf")));
        EXPECT_FALSE(QFileInfo::exists(target("docx")));
        EXPECT_FALSE(window->groupTabs()->allSelected());
        EXPECT_EQ(window->session().state_current(), Activity::Idle);
    }
}

}  // namespace
