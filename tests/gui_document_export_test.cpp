// The window's joined-document exports: "Process cards" answered as a user
// would, the document written with the header above the card, and the card
// view on the "all" tab afterwards.

#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "export/header/HeaderStyles.h"
#include "export/header/UserHeader.h"
#include "gui/Tf_Main.h"
#include "gui/dialogs/Tdlg_selectCards.h"
#include "gui/taskpanel/HeaderStylePage.h"
#include "gui/taskpanel/TaskPanel.h"
#include "gui/widgets/CardHeader.h"
#include "gui/widgets/GroupTabs.h"
#include "gui/widgets/RadioGroup.h"
#include "services/ZipArchive.h"
#include "session/CardFileSession.h"
#include "settings/HeaderChoice.h"
#include "settings/Options.h"
#include "store/Folders.h"
#include "support/CardFileBuilder.h"
#include "support/ExportWindow.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// Fixture over three cards, Banana, Kiwi and Plum, each with its own body word; the one group,
// Fruit, holds only Kiwi, so a group view and the all view differ by card count (1 against 3).
class DocumentExportWindowTest : public test::ExportWindow {
protected:
    void SetUp() override
    {
        openWindow(test::CardFileBuilder(freshCardFile())
                       .cards({{.title = "Banana", .body = "yellowbody"},
                               {.title = "Kiwi", .body = "greenbody"},
                               {.title = "Plum", .body = "bluebody"}})
                       .groups({"Fruit"})
                       .member("Kiwi", "Fruit")
                       .write());
    }

    // The file dialog takes name; "Process cards" gets the choice (nothing:
    // Cancel).
    void answer(const QString& name, std::optional<Tdlg_selectCards::Selection> selection, bool pageBreaks = false)
    {
        // Only the "Process cards" dialog is handled here; returning false for any other modal
        // leaves it to the file-dialog answer, which gets the name.
        answerDialogs({name}, [this, selection, pageBreaks](QWidget* modal) {
            auto* select = qobject_cast<Tdlg_selectCards*>(modal);
            if (!select)
                return false;
            // The titles gathered in seen let each test check which dialogs came up, and in what
            // order.
            seen << select->windowTitle();
            // An empty selection stands for Cancel, so no OK is clicked and nothing should be
            // written.
            if (!selection) {
                select->cancelButton()->click();
                return true;
            }
            // The Selection value is the button id in the dialog's radio group; page breaks are
            // set before OK so they go with the choice.
            select->selectGroup()->button(*selection)->click();
            select->pageBreaksBox()->setChecked(pageBreaks);
            select->okButton()->click();
            return true;
        });
    }

    // Makes the first group tab (Fruit) current and checks the view narrowed to its single card,
    // so a later switch back to "all" is visible.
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
        // Example: "rtf" gives exportFolder() + "joined.rtf"; "docx" and "html" go to the data
        // folder for the current options.
        const QString folder =
            QByteArrayView(extension) == "rtf" ? window->options().exportFolder() : getDataFolder(window->options());
        return folder + "joined." + extension;
    }
};

TEST_F(DocumentExportWindowTest, AllCardsWritesEveryCardAndShowsTheAllTab)
{
    struct Case {
        const char* command;
        const char* extension;
    };
    // Both formats run on one window; showFruit re-enters the group each pass because the previous
    // export left the all tab showing.
    for (const Case c : {Case{"ac_FileExport_rtf", "rtf"}, Case{"ac_FileExport_docx", "docx"}}) {
        SCOPED_TRACE(c.command);
        showFruit();
        seen.clear();
        answer("joined", Tdlg_selectCards::AllCards, true);
        window->action(c.command)->trigger();
        // Exactly two dialogs: the file dialog opened in the target's folder, then "Process
        // cards".
        EXPECT_EQ(seen, QStringList({fileDialogIn(QFileInfo(target(c.extension)).path()), "Process cards"}));
        ASSERT_TRUE(QFileInfo::exists(target(c.extension)));
        EXPECT_TRUE(window->groupTabs()->allSelected());
        EXPECT_EQ(window->session().groupUid(), QString());
        EXPECT_EQ(window->session().cardCount(), 3);
        EXPECT_EQ(window->session().state_current(), Activity::Idle);

        QByteArray text = test::readAll(target(c.extension));
        // A docx file is a zip archive, so the card text is read from its word/document.xml entry
        // instead of the raw bytes.
        if (QByteArrayView(c.extension) == "docx") {
            ZipArchive zip;
            ASSERT_TRUE(zip.open(target(c.extension)));
            text.clear();
            ASSERT_EQ(zip.read(zip.find("word/document.xml"), text), ZipArchive::Unpacked::Ok);
        }
        // Each word must be found at or after the last match, so titles and bodies appear in list
        // order with each body after its title; a miss (-1) fails EXPECT_GE, and qMax keeps at
        // from going back.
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
    for (const char* extension : {"rtf", "docx"}) {
        SCOPED_TRACE(extension);
        showFruit();
        seen.clear();
        answer("joined", std::nullopt);
        window->action(QStringLiteral("ac_FileExport_") + extension)->trigger();
        EXPECT_EQ(seen, QStringList({fileDialogIn(QFileInfo(target(extension)).path()), "Process cards"}));
        // Both targets are checked so a cancelled export of either format leaves no file of either
        // kind.
        EXPECT_FALSE(QFileInfo::exists(target("rtf")));
        EXPECT_FALSE(QFileInfo::exists(target("docx")));
        EXPECT_FALSE(window->groupTabs()->allSelected());
        EXPECT_EQ(window->session().state_current(), Activity::Idle);
    }
}

// The document shows each card's header as the window shows it, in the
// template chosen on the "Header style" page; closing the window keeps the
// choice where brevann-cli reads it.
TEST_F(DocumentExportWindowTest, JoinedCardsGetTheChosenHeaderStyle)
{
    // One template is saved; the page later lists two entries and style number 1 is this one.
    HeaderStyles templates;
    HeaderStyle banner;
    banner.name = "Red on yellow";
    // With red in the low byte, 0x000000C0 is a dark red text and 0x0000FFFF (red and green full)
    // a yellow back, as checked against QColor below.
    banner.textColor = 0x000000C0;  // Windows colours are 0x00BBGGRR
    banner.backColor = 0x0000FFFF;
    banner.alignment = HeaderStyle::AlignRight;
    templates.append(banner);
    QString error;
    ASSERT_TRUE(templates.save(&error)) << error.toStdString();
    const QString file = window->session().dbFile();
    // The window is rebuilt so it reads the templates just saved.
    window.reset();
    openWindow(file);
    // The style spin box is found by its object name; setting it to 1 selects the saved template,
    // which the header above the card must then show.
    auto* number = window->findChild<QSpinBox*>(HeaderChoice::kKey);
    ASSERT_NE(number, nullptr);
    number->setValue(1);
    ASSERT_EQ(window->header()->style(), banner);

    answer("joined", Tdlg_selectCards::AllCards);
    window->action("ac_FileExport_html")->trigger();
    QTextDocument page;
    page.setHtml(QString::fromUtf8(test::readAll(target("html"))));
    // Each card's header block, found by its title, must carry the template's colours and right
    // alignment.
    for (const QString title : {"Banana", "Kiwi", "Plum"}) {
        SCOPED_TRACE(title.toStdString());
        const QTextBlock block = test::blockWithText(page, title);
        ASSERT_TRUE(block.isValid()) << page.toPlainText().toStdString();
        EXPECT_EQ(block.begin().fragment().charFormat().foreground().color(), QColor(0xC0, 0, 0));
        EXPECT_EQ(block.blockFormat().background().color(), QColor(0xFF, 0xFF, 0));
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    // Closing the window writes the choice; UserHeader reads it back the way the command-line tool
    // would.
    window->close();
    UserHeader stored;
    ASSERT_TRUE(stored.load(&error)) << error.toStdString();
    EXPECT_EQ(stored.styleNumber(), 1);
    EXPECT_EQ(stored.style(), banner);
    // The next window starts with the same choice, on the page and above the card.
    openWindow(file);
    HeaderStylePage* choice = window->taskPanel()->headerStylePage();
    EXPECT_EQ(choice->styleNumber(), 1);
    EXPECT_EQ(choice->templateList()->count(), 2);
    EXPECT_EQ(window->header()->style(), banner);
}

}  // namespace
