// Printing in the window: the commands and where they sit, the preview over
// the card, the page setup kept across a restart, and the editor's own print.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

#include "gui/Tf_Main.h"
#include "gui/commands/PrintCommands.h"
#include "gui/dialogs/PageSetupDialog.h"
#include "gui/dialogs/Tdlg_selectCards.h"
#include "support/ShutAndOpenWindow.h"
#include "support/WhenModal.h"

using namespace brevann;

namespace {

QString longText()
{
    QStringList lines;
    for (int line = 1; line <= 150; ++line)
        lines << QString("line %1").arg(line);
    return lines.join('\n');
}

class PrintWindowTest : public test::ShutAndOpenWindow {
protected:
    void SetUp() override { makeFile("print.qvmdb", longText()); }

    // Matches the menu bar's top-level actions by their exact text, mnemonic ampersand included,
    // so callers pass "&File" rather than "File". Returns nullptr when no title matches, which the
    // caller's ASSERT_NE turns into a failure.
    QMenu* menu(const QString& title)
    {
        for (QAction* top : w().menuBar()->actions()) {
            if (top->text() == title)
                return top->menu();
        }
        return nullptr;
    }
};

TEST_F(PrintWindowTest, TheCommandsHaveTheirCaptionsKeysAndMenus)
{
    start();
    // One row per command: its object name, its caption with mnemonic, its shortcut text and the
    // caption of the menu that must hold it. An empty shortcut builds an empty QKeySequence, so
    // Page Setup and Print Card must have no key.
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
        const char* menu;
    } cases[] = {
        {"ac_file_print", "&Print...", "Ctrl+P", "&File"},
        {"ac_file_printPreview", "P&rint Preview...", "Ctrl+F2", "&File"},
        {"ac_file_pageSetup", "Pa&ge Setup...", "", "&File"},
        {"ac_edit_printCard", "Pr&int Card...", "", "E&dit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* action = w().action(c.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.caption);
        EXPECT_EQ(action->shortcut(), QKeySequence(c.shortcut));
        QMenu* in = menu(c.menu);
        ASSERT_NE(in, nullptr);
        // contains looks only at the menu's own action list, so an action placed in a submenu of
        // File or Edit would fail here.
        EXPECT_TRUE(in->actions().contains(action));
    }
}

// Printing and its preview join the cards chosen in "Process cards" first:
// the long card alone fills several pages, the short one one page, both
// with page breaks at least one page each; Cancel shows no preview.
TEST_F(PrintWindowTest, PreviewShowsTheJoinedCardsPages)
{
    start();
    // minPages and maxPages bound the preview's page count inclusively. The Cancel row sets both
    // to -1, the value pages keeps when no preview opens, so that row passes only if none
    // appeared.
    const struct {
        const char* title;
        Tdlg_selectCards::Selection selection;
        bool pageBreaks;
        bool cancel;
        int minPages;
        int maxPages;
    } cases[] = {
        {"Open", Tdlg_selectCards::CurrentCard, false, false, 2, 100},
        {"Shut", Tdlg_selectCards::CurrentCard, true, false, 1, 1},
        {"Shut", Tdlg_selectCards::AllCards, true, false, 3, 100},
        {"Shut", Tdlg_selectCards::AllCards, false, true, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(int(c.selection)));
        ASSERT_TRUE(w().session().goToCardByTitle(c.title));
        int pages = -1;
        bool asked = false;
        // The handler is passed Every and tells the dialogs apart by type: first the card
        // selection dialog, then, unless it was cancelled, the preview.
        test::WhenModal watch(
            [&](QWidget* modal) {
                if (auto* select = qobject_cast<Tdlg_selectCards*>(modal)) {
                    asked = true;
                    select->setSelection(c.selection);
                    select->pageBreaksBox()->setChecked(c.pageBreaks);
                    // Titles only is cleared in every row, so only the selection and the page
                    // breaks vary between cases.
                    select->titlesOnlyBox()->setChecked(false);
                    if (c.cancel)
                        select->reject();
                    else
                        select->accept();
                    return;
                }
                auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
                ASSERT_NE(preview, nullptr) << modal->metaObject()->className();
                auto* widget = preview->findChild<QPrintPreviewWidget*>();
                ASSERT_NE(widget, nullptr);
                // The count comes from the QPrintPreviewWidget inside the dialog. reject then
                // closes the preview without printing, so trigger returns.
                pages = widget->pageCount();
                preview->reject();
            },
            test::WhenModal::Every);
        w().action("ac_file_printPreview")->trigger();
        EXPECT_TRUE(asked);
        EXPECT_GE(pages, c.minPages);
        EXPECT_LE(pages, c.maxPages);
    }
}

TEST_F(PrintWindowTest, PageSetupIsKeptAcrossARestart)
{
    start();
    test::WhenModal change([](QWidget* modal) {
        auto* dialog = qobject_cast<PageSetupDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QDoubleSpinBox*>("se_marginLeft")->setValue(31.5);
        dialog->findChild<QDoubleSpinBox*>("se_marginBottom")->setValue(5);
        dialog->findChild<QLineEdit*>("ed_header")->setText("Page &p");
        dialog->accept();
    });
    w().action("ac_file_pageSetup")->trigger();
    ASSERT_TRUE(change.fired());

    restart();
    PageSetup expected;
    // QMarginsF takes left, top, right, bottom. Only left and bottom were edited, so top and right
    // keep PageSetup::kDefaultMarginMm.
    expected.marginsMm = QMarginsF(31.5, PageSetup::kDefaultMarginMm, PageSetup::kDefaultMarginMm, 5);
    expected.header = "Page &p";
    EXPECT_EQ(w().printCommands().setup(), expected);

    // The dialog opens on the kept values; Cancel changes nothing.
    double shownLeft = -1;
    test::WhenModal cancel([&](QWidget* modal) {
        auto* dialog = qobject_cast<PageSetupDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shownLeft = dialog->findChild<QDoubleSpinBox*>("se_marginLeft")->value();
        // The left margin is set to 1 before Cancel; the comparison after the second restart shows
        // that this value was not kept.
        dialog->findChild<QDoubleSpinBox*>("se_marginLeft")->setValue(1);
        dialog->reject();
    });
    w().action("ac_file_pageSetup")->trigger();
    EXPECT_DOUBLE_EQ(shownLeft, 31.5);
    restart();
    EXPECT_EQ(w().printCommands().setup(), expected);
}

// The editor's own print takes the card in the editor to the chosen printer
// (here a PDF file), with the page header.
TEST_F(PrintWindowTest, TheEditorsPrintPrintsTheCurrentCard)
{
    start();
    ASSERT_TRUE(w().session().goToCardByTitle("Shut"));
    const QString pdf = dir.filePath("card.pdf");
    test::WhenModal print([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        // The printer is pointed at a PDF file before done(Accepted), so the print goes into dir
        // rather than to a device.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        dialog->done(QDialog::Accepted);
    });
    w().action("ac_edit_printCard")->trigger();
    ASSERT_TRUE(print.fired());
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess run;
    // pdftotext must be on the PATH. -raw keeps the text in content order and "-" sends it to
    // standard output, which is read after waiting up to 60000 ms.
    run.start("pdftotext", {"-raw", pdf, "-"});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(text.contains("- 1 -")) << text.toStdString();
    EXPECT_TRUE(text.contains("kept as it is")) << text.toStdString();
    EXPECT_FALSE(text.contains("line 1")) << text.toStdString();
}

}  // namespace
