// The main window's two toolbars: the commands each holds, in order, with a
// picture or a short text on every button; "Toolbar" shows and hides both;
// the tables toolbar starts hidden and the toolbar area's menu shows it.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "gui/Tf_Main.h"
#include "gui/commands/MainMenus.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

class ToolBarsTest : public ::testing::Test {
protected:
    // Setting the program folder once for the whole suite lets the window find its program files,
    // and the folder is cleared again afterwards.
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        // Removing the user settings file means each test starts without saved toolbar state,
        // except what a test writes itself.
        test::removeUserSettingsFile();
        file = dir.path() + "/bars.qvmdb";
        ScriptedPrompts quiet;
        Options options;
        CardFileSession maker(quiet, options);
        // A separate quiet session creates a card file with one card "Card", so the window has a
        // real file to open at start.
        maker.setSampleFallback(false);
        ASSERT_TRUE(maker.createNewFile(file));
        ASSERT_TRUE(maker.AddNewCard("Card"));
        maker.closeFile();
    }

    Tf_Main& start()
    {
        // The window gets the arguments it would get if started with the file. processEvents lets
        // showing and layout finish before visibility is checked.
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        window->show();
        QApplication::processEvents();
        return *window;
    }

    // The command behind each button, a drop-down's by its menu's name.
    static QStringList buttons(QToolBar* bar)
    {
        // Separators are skipped. A button names its default action, a drop-down without one names
        // its menu, and anything else names its action.
        QStringList names;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            if (button && button->defaultAction())
                names << button->defaultAction()->objectName();
            else if (button && button->menu())
                names << button->menu()->objectName();
            else
                names << a->objectName();
        }
        return names;
    }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Tf_Main> window;
};

TEST_F(ToolBarsTest, EachToolbarHoldsItsCommandsInOrderAndNoButtonIsBlank)
{
    Tf_Main& w = start();
    const struct {
        QToolBar* bar;
        QStringList names;
    } bars[] = {
        {w.mainToolBar(),
         {"ac_FileSave",
          "ac_FileOpen",
          "ac_cards_new",
          "ac_cards_delete",
          "ac_cards_properties",
          "ac_format_font",
          "ac_format_bold",
          "ac_format_italic",
          "ac_format_textColor",
          "ac_format_growFontPoint",
          "ac_format_shrinkFontPoint",
          "ac_show_ruler",
          "ac_para_dialog",
          "ac_para_alignLeft",
          "ac_para_alignCenter",
          "ac_para_alignRight",
          "ac_para_bullets",
          "ac_para_numbering",
          "ac_show_wordwrap",
          "ac_view_nonprinting",
          "ac_insert_picture",
          "ac_insert_horizontalLine",
          "ac_insert_hyperlink",
          "ac_insert_table",
          "ac_Options",
          "ac_help_about"}},
        {w.tablesToolBar(),
         {"ac_insert_table", "ac_table_insertAbove", "ac_table_insertBelow", "ac_table_insertLeft",
          "ac_table_insertRight", "ac_table_deleteRows", "ac_table_deleteColumns", "ac_table_deleteTable",
          "ac_table_merge", "ac_table_split", "ac_table_alignTop", "ac_table_alignMiddle", "ac_table_alignBottom",
          kCellBordersMenuName, "ac_table_properties", "ac_table_gridLines"}},
    };
    for (const auto& b : bars) {
        ASSERT_NE(b.bar, nullptr);
        SCOPED_TRACE(b.bar->objectName().toStdString());
        EXPECT_EQ(buttons(b.bar), b.names);
        // Captions hidden: a button shows its icon, or a short text when the
        // icon theme has none for it.
        EXPECT_EQ(b.bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        for (QAction* a : b.bar->actions()) {
            if (a->isSeparator())
                continue;
            auto* button = qobject_cast<QToolButton*>(b.bar->widgetForAction(a));
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(buttons(b.bar).value(b.bar->actions().indexOf(a)).toStdString());
            const QAction* shown = button->defaultAction();
            EXPECT_TRUE(!button->icon().isNull() || !button->text().isEmpty());
            // Where the command has no icon, the text shown in its place must be at most eight
            // characters.
            if (shown && shown->icon().isNull()) {
                EXPECT_LE(button->text().size(), 8) << button->text().toStdString();
            }
        }
    }
    // The buttons run the very commands of the menus.
    EXPECT_EQ(
        qobject_cast<QToolButton*>(w.mainToolBar()->widgetForAction(w.mainToolBar()->actions().at(2)))->defaultAction(),
        w.action("ac_cards_new"));
    // The cell borders drop-down is found by its menu's object name. Its six commands must come in
    // this order.
    auto* borders = w.tablesToolBar()->findChild<QMenu*>(kCellBordersMenuName);
    ASSERT_NE(borders, nullptr);
    QStringList inBorders;
    for (QAction* a : borders->actions())
        inBorders << a->objectName();
    EXPECT_EQ(inBorders,
              QStringList({"ac_table_borderAll", "ac_table_borderNone", "ac_table_borderLeft", "ac_table_borderRight",
                           "ac_table_borderTop", "ac_table_borderBottom"}));
}

TEST_F(ToolBarsTest, TheTablesToolbarStartsHiddenEvenWhenTheToolbarIsSavedShown)
{
    // A saved settings file marks the toolbar command as checked. Even so, the tables toolbar must
    // start hidden while the main one shows.
    test::writeAll(getUserIniFile(true), "[f_Main.Actions]\nac_show_toolbar.checked=1\n");
    Tf_Main& w = start();
    QToolBar* main = w.mainToolBar();
    QToolBar* tables = w.tablesToolBar();
    QAction* toggle = w.action("ac_show_toolbar");
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(tables->isVisible());

    // The toolbar area's context menu offers the tables toolbar (the
    // window owns the menu it makes).
    {
        // The menu from createPopupMenu must list the tables toolbar's own show/hide action.
        std::unique_ptr<QMenu> areaMenu(w.createPopupMenu());
        ASSERT_NE(areaMenu, nullptr);
        EXPECT_TRUE(areaMenu->actions().contains(tables->toggleViewAction()));
    }
    tables->toggleViewAction()->trigger();
    EXPECT_TRUE(tables->isVisible());

    // "Toolbar" hides both and shows both.
    toggle->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(tables->isVisible());
    toggle->trigger();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(tables->isVisible());

    // Hidden again at the next start, with the main toolbar shown.
    window->close();
    window.reset();
    Tf_Main& again = start();
    EXPECT_TRUE(again.mainToolBar()->isVisible());
    EXPECT_FALSE(again.tablesToolBar()->isVisible());
}

}  // namespace
