// The main window's command table: its rows are consistent with each other
// and with the menus and toolbar that name them, the window's actions are
// built from the rows, and the enable rules follow the open file, the
// current card and the shown group.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "gui/FormState.h"
#include "gui/Tf_Main.h"
#include "gui/commands/CardListMenu.h"
#include "gui/commands/CommandTable.h"
#include "gui/commands/MainCommands.h"
#include "gui/commands/MainMenus.h"
#include "gui/commands/ToolBarIcons.h"
#include "gui/taskpanel/GroupPropertiesPage.h"
#include "gui/widgets/CardList.h"
#include "services/FileHelpers.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "support/WhenModal.h"

using namespace brevann;

namespace {

// The only category names a command row may carry; a row with any other category fails the first
// test.
const QStringList kCategories = {"File",    "File_export",  "File_import",    "MRU",           "Cards",       "Groups",
                                 "Editing", "Navigation",   "Goto Bookmarks", "Set Bookmarks", "Links",       "View",
                                 "Insert",  "Styles",       "Tools",          "Tasks",         "Spell Check", "Dial",
                                 "Help",    "Miscellaneous"};

// Shortcuts are compared by their portable text. An empty text means the QKeySequence did not
// parse, and a repeated text names the row that already owns that key.
TEST(CommandTableTest, RowsHaveOwnNamesOwnShortcutsAndKnownCategories)
{
    QSet<QString> names;
    QHash<QString, QString> keyOwner;
    for (const Command& row : mainCommands()) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_TRUE(row.name.startsWith("ac_"));
        EXPECT_FALSE(names.contains(row.name)) << "two rows share the name";
        names.insert(row.name);
        EXPECT_TRUE(kCategories.contains(row.category)) << row.category.toStdString();
        for (const QKeySequence& key : row.shortcuts) {
            const QString text = key.toString(QKeySequence::PortableText);
            EXPECT_FALSE(text.isEmpty()) << "a shortcut that did not parse";
            EXPECT_FALSE(keyOwner.contains(text))
                << text.toStdString() << " is also " << keyOwner.value(text).toStdString();
            keyOwner.insert(text, row.name);
        }
        // A checked default only means something on a toggle.
        EXPECT_TRUE(row.checkable || !row.checked);
    }
}

// Every command name in the menu bar, toolbar and card list layouts must resolve to a row of the
// table, and no layout may be empty.
TEST(CommandTableTest, EveryMenuAndToolbarEntryNamesARow)
{
    const CommandTable table(mainCommands());
    const struct {
        const char* where;
        QList<MenuEntry> layout;
    } layouts[] = {
        {"menu bar", mainMenuBarLayout()}, {"toolbar", mainToolBarLayout()}, {"card list menu", cardListMenuLayout()}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.where);
        const QStringList names = commandNames(l.layout);
        EXPECT_FALSE(names.isEmpty());
        for (const QString& name : names)
            EXPECT_NE(table.row(name), nullptr) << name.toStdString();
    }
}

// A card file with an unlocked and a locked card, and a group holding the
// unlocked one; and a window over it.
class CommandWindowTest : public ::testing::Test {
protected:
    // The program folder is set once for the whole suite and cleared afterwards, so later suites
    // do not inherit it.
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    // The first card, "Shut", is locked before "Open" is added, so only "Shut" ends up locked.
    // "Open" is then put in the single group "Work". The quiet prompts collect messages instead of
    // showing them, and any error text fails the setup.
    void SetUp() override
    {
        // Default checked states: no saved window state.
        test::removeUserSettingsFile();

        file = dir.path() + "/commands.qvmdb";
        ScriptedPrompts quiet;
        Options options;
        CardFileSession maker(quiet, options);
        maker.setSampleFallback(false);
        ASSERT_TRUE(maker.createNewFile(file));
        ASSERT_TRUE(maker.AddNewCard("Shut"));
        maker.SetCardsLocked(true);
        ASSERT_TRUE(maker.AddNewCard("Open"));
        ASSERT_TRUE(maker.AddNewGroup("Work"));
        ASSERT_EQ(maker.groups().size(), 1);
        ASSERT_TRUE(maker.goToCardByTitle("Open"));
        ASSERT_EQ(maker.addSelectedCardsToGroup(maker.groups().first().uid), 1);
        maker.closeFile();
        ASSERT_TRUE(quiet.texts("error").isEmpty()) << quiet.texts().join("; ").toStdString();
    }

    // The window is destroyed before clearReadOnly, which undoes the setReadOnly of the read-only
    // test.
    void TearDown() override
    {
        window.reset();
        clearReadOnly(file);
    }

    // The list mimics a command line whose second entry is the file, which openStartupFile then
    // opens. The window is shown so that visibility checks mean something.
    Tf_Main& start()
    {
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        window->show();
        return *window;
    }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Tf_Main> window;
};

TEST_F(CommandWindowTest, ActionsAreBuiltFromTheRowsAndTheMenusShowThem)
{
    // No file is opened here, because only the construction of the actions is checked.
    Tf_Main w(QStringList{"brevann"});
    for (const Command& row : mainCommands()) {
        SCOPED_TRACE(row.name.toStdString());
        QAction* a = w.findChild<QAction*>(row.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a, w.action(row.name));
        EXPECT_EQ(a->parent(), &w) << "saved state finds actions among the window's children";
        EXPECT_EQ(a->text(), row.caption);
        EXPECT_EQ(a->shortcuts(), row.shortcuts);
        EXPECT_EQ(a->statusTip(), row.hint);
        // The tool tip comes from the row's toolTip, falling back to its hint; when both are empty
        // the tool tip is not checked.
        if (!row.toolTip.isEmpty() || !row.hint.isEmpty()) {
            EXPECT_EQ(a->toolTip(), row.toolTip.isEmpty() ? row.hint : row.toolTip);
        }
        EXPECT_EQ(CommandTable::categoryOf(a), row.category);
        EXPECT_EQ(a->isCheckable(), row.checkable);
        EXPECT_EQ(a->isChecked(), row.checked);
        // A command of the toolbars may take its picture from the icon theme.
        const QString themed = ToolBarIcons::themeName(row.name);
        // An action has an icon exactly when its row gives one or the icon theme offers the
        // toolbar name that ToolBarIcons maps it to.
        EXPECT_EQ(a->icon().isNull(), !row.icon.has_value() && !(!themed.isEmpty() && QIcon::hasThemeIcon(themed)));
        EXPECT_EQ(a->property(persistTagProperty).toInt(), row.persistTag);
    }

    // The menus hold the very actions of the table, in the layout's order.
    QStringList inMenus;
    // Submenus are walked depth first in place. Separators and unnamed actions are skipped, so
    // only table actions are compared with the layout.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator() && !a->objectName().isEmpty()) {
                EXPECT_EQ(a, w.action(a->objectName()));
                inMenus << a->objectName();
            }
        }
    };
    QStringList titles;
    for (QAction* top : w.menuBar()->actions()) {
        titles << top->text();
        walk(top->menu());
    }
    EXPECT_EQ(titles,
              QStringList({"&File", "&Cards", "E&dit", "F&ormat", "&Insert", "Ta&ble", "&Groups", "&View",
                           "N&avigation", "&Tasks", "Too&ls", "&Help"}));
    // The flattened menu order must equal the order that commandNames gives for the menu bar
    // layout.
    EXPECT_EQ(inMenus, commandNames(mainMenuBarLayout()));

    QToolBar* bar = w.mainToolBar();
    ASSERT_NE(bar, nullptr);
    QStringList onBar;
    // Some toolbar entries are tool buttons, and the command name then sits on the button's
    // default action rather than on the bar's own action.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            continue;
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        onBar << (button && button->defaultAction() ? button->defaultAction()->objectName() : a->objectName());
    }
    EXPECT_EQ(onBar, commandNames(mainToolBarLayout()));
}

// Keyboard users reach every entry: each menu's entries, the menus of the
// bar among them, carry access keys of their own, and Alt with a menu's key
// opens that menu.
TEST_F(CommandWindowTest, EveryMenuEntryHasAnAccessKeyOfItsOwn)
{
    // Access keys only need to differ within one menu level, so each submenu is checked with a
    // fresh owner map.
    Tf_Main& w = start();
    std::function<void(const QString&, const QList<QAction*>&)> check = [&](const QString& where,
                                                                            const QList<QAction*>& entries) {
        SCOPED_TRACE(where.toStdString());
        QHash<QString, QString> owner;
        for (QAction* a : entries) {
            if (a->isSeparator())
                continue;
            // QKeySequence::mnemonic gives Alt plus the letter after "&", for example Alt+F for
            // "&File"; an empty result means the entry has no access key.
            const QString key = QKeySequence::mnemonic(a->text()).toString();
            EXPECT_FALSE(key.isEmpty()) << a->text().toStdString() << " has no access key";
            if (!key.isEmpty()) {
                EXPECT_FALSE(owner.contains(key)) << a->text().toStdString() << " and "
                                                  << owner.value(key).toStdString() << " share " << key.toStdString();
                owner.insert(key, a->text());
            }
            // The recent files are named by their paths, groups as the user named them.
            if (a->menu() && a->menu()->objectName() != kReopenMenuName
                && a->menu()->objectName() != kAssignToGroupMenuName)
                check(a->text(), a->menu()->actions());
        }
    };
    check("menu bar", w.menuBar()->actions());
    // The card list menu is filled into a fresh menu so its entries can be checked the same way.
    QMenu listMenu;
    w.cardListMenu()->fill(&listMenu);
    check("card list menu", listMenu.actions());

    // The window is activated so the Alt keys reach it.
    w.activateWindow();
    QApplication::processEvents();
    for (QAction* top : w.menuBar()->actions()) {
        SCOPED_TRACE(top->text().toStdString());
        const QKeySequence alt = QKeySequence::mnemonic(top->text());
        ASSERT_FALSE(alt.isEmpty());
        // alt[0].key() is the letter part alone; for "&File" it is Qt::Key_F, sent with text "f".
        const Qt::Key key = alt[0].key();
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        test::sendKey(focus, key, Qt::AltModifier, QString(QChar(key).toLower()));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), top->menu());
        // The popup is closed so the next Alt press starts again from the menu bar.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QApplication::processEvents();
    }
}

// Captions are kept in the settings file: one saved before it had its access
// key keeps the key; one the user changed stays as the user wrote it.
TEST_F(CommandWindowTest, SavedCaptionsWithoutAccessKeysKeepTheKeys)
{
    // The file is written before the window starts, so the saved captions are read while the
    // actions are built. "Card Icons" matches the default caption without its ampersand, so the
    // key comes back; "Heading" does not, so it is kept as written.
    test::writeAll(getUserIniFile(true),
                   "[f_Main.Actions]\n"
                   "ac_show_CardIcons.caption=Card Icons\n"
                   "ac_show_title.caption=Heading\n");
    Tf_Main& w = start();
    EXPECT_EQ(w.action("ac_show_CardIcons")->text(), "Card &Icons");
    EXPECT_EQ(w.action("ac_show_title")->text(), "Heading");
}

TEST_F(CommandWindowTest, EnableRulesFollowTheFileTheCardAndTheGroup)
{
    // Any modal dialog is closed at once and recorded; the test expects none.
    test::WhenModal unexpected([](QWidget* modal) { modal->close(); });
    Tf_Main& w = start();
    CardFileSession& session = w.session();
    ASSERT_TRUE(session.isOpen());
    // value(0) on the one group that SetUp made gives the uid used by the group cases.
    const QString group = session.groups().value(0).uid;

    struct Case {
        const char* situation;
        std::function<void()> act;
        QStringList enabled;
        QStringList disabled;
    };
    // The cases run in order and each starts from the state the previous one left, so reordering
    // them changes what they test. "Back on all cards", for example, relies on the group shown
    // just before.
    const Case cases[] = {
        {"an unlocked card on all cards",
         [&] { ASSERT_TRUE(session.goToCardByTitle("Open")); },
         {"ac_cards_new", "ac_cards_delete", "ac_cards_rename", "ac_cards_lock", "ac_cards_duplicate", "ac_cards_cut",
          "ac_cards_paste", "ac_groups_new", "ac_set_bookmark_1", "ac_FileImport", "ac_FileImport_vcf",
          "ac_FileExport_xml"},
         {"ac_cards_unlock", "ac_cards_remove", "ac_groups_delete", "ac_groups_properties", "ac_goto_bookmark_1"}},
        {"a locked card",
         [&] { ASSERT_TRUE(session.goToCardByTitle("Shut")); },
         {"ac_cards_unlock", "ac_cards_new", "ac_cards_duplicate"},
         {"ac_cards_delete", "ac_cards_rename", "ac_cards_lock"}},
        {"a group shown",
         [&] { ASSERT_TRUE(session.selectGroup(group)); },
         {"ac_cards_remove", "ac_groups_delete", "ac_groups_properties"},
         {}},
        {"back on all cards",
         [&] { session.selectAllTab(); },
         {},
         {"ac_cards_remove", "ac_groups_delete", "ac_groups_properties"}},
        {"a bookmark set",
         [&] {
             ASSERT_TRUE(session.goToCardByTitle("Open"));
             session.setBookmark(1);
         },
         {"ac_goto_bookmark_1"},
         {"ac_goto_bookmark_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        c.act();
        for (const QString& name : c.enabled)
            EXPECT_TRUE(w.action(name)->isEnabled()) << name.toStdString();
        for (const QString& name : c.disabled)
            EXPECT_FALSE(w.action(name)->isEnabled()) << name.toStdString();
    }
    // On a writable file the delete-group command stays visible; the read-only test expects it
    // hidden.
    EXPECT_TRUE(w.action("ac_groups_delete")->isVisible());
    EXPECT_FALSE(unexpected.fired());
}

// The key opens the Group properties page on every tab: on "all" the page
// offers a new group. Return and the keypad's Enter are the same key here.
TEST_F(CommandWindowTest, CtrlAltEnterOpensTheGroupPropertiesPageOnEveryTab)
{
    test::WhenModal unexpected([](QWidget* modal) { modal->close(); });
    Tf_Main& w = start();
    // The window is made active so the shortcut is routed to it.
    QApplication::setActiveWindow(&w);
    CardFileSession& session = w.session();
    auto* page = w.findChild<GroupPropertiesPage*>();
    ASSERT_NE(page, nullptr);
    const QString group = session.groups().value(0).uid;

    struct Case {
        const char* situation;
        QString group;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // An empty group selects the all-cards tab. The keypad Enter cases add KeypadModifier, as a
    // real keypad press would.
    const Case cases[] = {
        {"all cards, Return", {}, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier},
        {"all cards, keypad Enter", {}, Qt::Key_Enter, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier},
        {"a group, Return", group, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier},
        {"a group, keypad Enter", group, Qt::Key_Enter, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        ASSERT_TRUE(session.selectGroup(c.group));
        // The task panel is hidden each round, so the page being visible afterwards shows the key
        // opened it.
        w.action("ac_show_taskPanel")->setChecked(false);
        ASSERT_FALSE(page->isVisible());
        test::pressKey(w.cardList(), c.key, c.modifiers);
        EXPECT_TRUE(page->isVisible());
    }
    EXPECT_FALSE(unexpected.fired());
}

TEST_F(CommandWindowTest, ReadOnlyFileLeavesOnlyTheCommandsThatRead)
{
    // The file is made read-only before the window opens it, so opening raises the warning that
    // the handler records by object name and then closes.
    setReadOnly(file);
    QString notice;
    test::WhenModal warning([&](QWidget* modal) {
        notice = modal->objectName();
        modal->close();
    });
    Tf_Main& w = start();
    EXPECT_EQ(notice, "readOnlyWarning");
    ASSERT_TRUE(w.session().isReadOnly());
    ASSERT_TRUE(w.session().goToCardByTitle("Shut"));

    // Every command that would change the file is disabled, the locked card's unlock included.
    for (const char* name : {"ac_cards_new", "ac_cards_delete", "ac_cards_rename", "ac_cards_lock", "ac_cards_unlock",
                             "ac_cards_duplicate", "ac_cards_cut", "ac_cards_paste", "ac_groups_new",
                             "ac_set_bookmark_1", "ac_FileImport", "ac_FileImport_crd", "ac_cards_remove"})
        EXPECT_FALSE(w.action(name)->isEnabled()) << name;
    // Export, copy and select all only read, so they stay enabled.
    for (const char* name : {"ac_FileExport_qvmx", "ac_FileExport_xml", "ac_cards_copy", "ac_cards_selectall"})
        EXPECT_TRUE(w.action(name)->isEnabled()) << name;
    EXPECT_FALSE(w.action("ac_groups_delete")->isVisible());
}

}  // namespace
