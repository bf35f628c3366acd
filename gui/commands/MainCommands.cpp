/*
 * Builds the main window's full command table. mainCommands calls the add* functions in a fixed
 * order and returns the rows in that order: the file, list, view, task, card, group, navigation,
 * import and export commands from this file, then the editor, find, tool, options and window-key
 * commands. Each Command row gives a name, a caption with its access key, a category, optional
 * keys and icon, a run or toggled callback that takes the Tf_Main, and optional enabled and
 * visible rules read from a CommandState. The shared rules whenOpen, whenWritable and
 * whenCardEditable keep the gating the same from one group of commands to the next. The callbacks
 * hand the work to the session, FileCommands, PrintCommands, Maintenance or the window.
 */
#include "gui/commands/MainCommands.h"

#include <QAction>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "gui/FormState.h"
#include "gui/Tf_Main.h"
#include "gui/commands/AndroidCommands.h"
#include "gui/commands/EditorCommands.h"
#include "gui/commands/EditorToolCommands.h"
#include "gui/commands/FileCommands.h"
#include "gui/commands/FindCommands.h"
#include "gui/commands/OptionsCommands.h"
#include "gui/commands/PrintCommands.h"
#include "gui/commands/RecentFilesMenu.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/Ruler.h"
#include "gui/widgets/CardHeader.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/CardListModel.h"
#include "gui/widgets/FilterBox.h"
#include "gui/widgets/GroupTabs.h"
#include "session/CardFileSession.h"
#include "session/Maintenance.h"
#include "settings/Options.h"
#include "store/Folders.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

using Rule = std::function<bool(const CommandState&)>;

// Needs only an open file. Used for commands that read the file, such as print and export.
const Rule whenOpen = [](const CommandState& s) { return s.open; };
// Needs a file that can be written. Used for commands that add to or change the file but not the
// current card.
const Rule whenWritable = [](const CommandState& s) { return s.writable; };
// Needs a current card that can be edited. Used for commands that change or remove that card.
const Rule whenCardEditable = [](const CommandState& s) { return s.cardEditable; };

void addFileCommands(QList<Command>& rows)
{
    // Has no rule, so a new file can be created whether or not a file is open.
    rows << Command{.name = "ac_FileNew",
                    .caption = "Ne&w file...",
                    .category = "File",
                    .icon = QStyle::SP_FileIcon,
                    .run = [](Tf_Main& w, bool) { w.session().New_qvmdb(); }};
    // Ctrl+O. The dialog and its filters are in FileCommands::open.
    rows << Command{.name = "ac_FileOpen",
                    .caption = "&Open...",
                    .category = "File",
                    .shortcuts = keys({"Ctrl+O"}),
                    .icon = QStyle::SP_DialogOpenButton,
                    .run = [](Tf_Main& w, bool) { w.fileCommands().open(); }};
    // Saving by hand belongs to file mode; otherwise every edit is stored.
    rows << Command{.name = "ac_FileSave",
                    .caption = "&Save",
                    .category = "File",
                    .shortcuts = keys({"Ctrl+S"}),
                    .icon = QStyle::SP_DialogSaveButton,
                    .run = [](Tf_Main& w, bool) { w.session().Save(); },
                    .visible = [](const CommandState& s) { return s.options.chb_fileMode; }};
    // F12 goes through FileCommands::saveAs, which proposes the current file's name.
    rows << Command{.name = "ac_FileSaveAs",
                    .caption = "Save &As...",
                    .category = "File",
                    .shortcuts = keys({"F12"}),
                    .run = [](Tf_Main& w, bool) { w.fileCommands().saveAs(); }};
    // Has no rule. The session's restoreFromBackup handles the backup itself.
    rows << Command{.name = "ac_FileRestore", .caption = "Res&tore", .category = "File", .run = [](Tf_Main& w, bool) {
                        w.fileCommands().restore();
                    }};
    // Protects the open file, or removes its password: the caption follows
    // the file's state (Tf_Main::onEncryptStateChanged).
    rows << Command{.name = "ac_FileEncrypt",
                    .caption = "Encr&ypt...",
                    .category = "File",
                    .hint = "Encrypt with password",
                    .run = [](Tf_Main& w, bool) { w.session().FileEncrypt(); },
                    .enabled = whenWritable};
    // File maintenance: each asks its own question in the session.
    rows << Command{.name = "ac_FileClear",
                    .caption = "Clear File",
                    .category = "File",
                    .shortcuts = keys({"Ctrl+Shift+Del"}),
                    .run = [](Tf_Main& w, bool) { Maintenance(w.session()).clearFile(); },
                    .enabled = whenWritable};
    // Like Clear File, each maintenance command creates a short-lived Maintenance on the session
    // for a single call. Each one writes to the file, so each needs whenWritable.
    rows << Command{.name = "ac_FileCleanup",
                    .caption = "&Cleanup",
                    .category = "File",
                    .run = [](Tf_Main& w, bool) { Maintenance(w.session()).cleanup(); },
                    .enabled = whenWritable};
    rows << Command{.name = "ac_fileRepair",
                    .caption = "Re&pair",
                    .category = "File",
                    .run = [](Tf_Main& w, bool) { Maintenance(w.session()).repairAllCards(); },
                    .enabled = whenWritable};
    rows << Command{.name = "ac_FileCompressPic",
                    .caption = "Co&mpress pictures",
                    .category = "File",
                    .run = [](Tf_Main& w, bool) { Maintenance(w.session()).compressAllPictures(); },
                    .enabled = whenWritable};
    rows << Command{.name = "ac_file_print",
                    .caption = "&Print...",
                    .category = "File",
                    .hint = "Print cards",
                    .shortcuts = keys({"Ctrl+P"}),
                    .run =
                        [](Tf_Main& w, bool) {
                            // Printing goes ahead only when joinCards succeeds. joinedCards is
                            // dereferenced only after that.
                            if (w.joinCards())
                                w.printCommands().printJoined(*w.joinedCards());
                        },
                    .enabled = whenOpen};
    rows << Command{.name = "ac_file_printPreview",
                    .caption = "P&rint Preview...",
                    .category = "File",
                    .hint = "Preview printed cards",
                    .shortcuts = keys({"Ctrl+F2"}),
                    .run =
                        [](Tf_Main& w, bool) {
                            // Same sequence as Print, but the joined cards go to the preview.
                            if (w.joinCards())
                                w.printCommands().previewJoined(*w.joinedCards());
                        },
                    .enabled = whenOpen};
    // Page setup only changes the print layout, so it has no rule and works with no file open.
    rows << Command{.name = "ac_file_pageSetup",
                    .caption = "Pa&ge Setup...",
                    .category = "File",
                    .hint = "Margins and page header of printed cards",
                    .run = [](Tf_Main& w, bool) { w.printCommands().pageSetup(); }};
    // Closes the main window, so whatever Tf_Main does on closing also runs when this command is
    // used.
    rows << Command{
        .name = "ac_FileExit", .caption = "E&xit", .category = "File", .run = [](Tf_Main& w, bool) { w.close(); }};
    // Has no callback or rule. Its MRU category puts it with the recent-file rows.
    rows << Command{.name = "ac_file_reopen", .caption = "Reopen", .category = "MRU"};
    rows << Command{.name = "ac_help_about", .caption = "&About", .category = "Help", .run = [](Tf_Main& w, bool) {
                        w.showAbout();
                    }};
    rows << Command{.name = "ac_help_sample",
                    .caption = "&Sample tutorial",
                    .category = "Help",
                    .run = [](Tf_Main& w, bool) { w.fileCommands().sampleTutorial(); }};
    // Rebuilds the recent-files list through RecentFiles::refresh.
    rows << Command{.name = "ac_refresh_files_list",
                    .caption = "Refresh",
                    .category = "MRU",
                    .run = [](Tf_Main& w, bool) { w.recentFiles().refresh(); }};
    // The recent-file slots: never shown as commands; their captions are the
    // paths, kept with the window's state.
    for (int n = 0; n < RecentFiles::kSlots; ++n)
        rows << Command{.name = RecentFiles::slotName(n),
                        .category = "MRU",
                        .persistTag = persistTagDefault,
                        .visible = [](const CommandState&) { return false; }};
}

void addListCommands(QList<Command>& rows)
{
    // Ctrl+N adds a card to the file, so it needs a writable file but no current card.
    rows << Command{.name = "ac_cards_new",
                    .caption = "&New",
                    .category = "Cards",
                    .toolTip = "Add new card",
                    .shortcuts = keys({"Ctrl+N"}),
                    .icon = QStyle::SP_FileDialogNewFolder,
                    .run = [](Tf_Main& w, bool) { w.cmdNewCard(); },
                    .enabled = whenWritable};
    // Clears the session's filter and has no rule.
    rows << Command{.name = "ac_ClearFilter",
                    .caption = "&Clear Filter",
                    .category = "Navigation",
                    .run = [](Tf_Main& w, bool) { w.session().clearFilter(); }};
    // First, Prior, Next and Last all go through selectRow, and the bounds are left to it. With
    // the first card selected, Prior asks for row -1, and Next on the last row asks for cardCount.
    rows << Command{.name = "ac_list_first",
                    .caption = "F&irst",
                    .category = "Navigation",
                    .run = [](Tf_Main& w, bool) { w.session().selectRow(0); }};
    // Example: with row 3 current, Prior asks selectRow for row 2.
    rows << Command{.name = "ac_list_prior",
                    .caption = "&Prior",
                    .category = "Navigation",
                    .run = [](Tf_Main& w, bool) { w.session().selectRow(w.session().currentRow() - 1); }};
    // Example: with row 3 current, Next asks selectRow for row 4.
    rows << Command{.name = "ac_list_next", .caption = "&Next", .category = "Navigation", .run = [](Tf_Main& w, bool) {
                        w.session().selectRow(w.session().currentRow() + 1);
                    }};
    // With 5 cards Last asks for row 4. With none it asks for row -1.
    rows << Command{.name = "ac_list_last", .caption = "&Last", .category = "Navigation", .run = [](Tf_Main& w, bool) {
                        w.session().selectRow(w.session().cardCount() - 1);
                    }};
}

// View toggles are kept with the window; loading them runs their update.
Command viewToggle(const char* name, const char* caption, bool checked, std::function<void(Tf_Main&, bool)> toggled)
{
    // Every view toggle shares this shape: checkable, category View, the given default check, and
    // persistTagUpdated. It has only a toggled callback and no run.
    return Command{.name = name,
                   .caption = caption,
                   .category = "View",
                   .checkable = true,
                   .checked = checked,
                   .persistTag = persistTagUpdated,
                   .toggled = std::move(toggled)};
}

void addViewCommands(QList<Command>& rows)
{
    // The task panel is hidden by default. Its key and icon are set after viewToggle, because
    // viewToggle fills in only the common fields.
    Command taskPanel =
        viewToggle("ac_show_taskPanel", "T&ask Panel", false, [](Tf_Main& w, bool on) { w.setTaskPanelVisible(on); });
    taskPanel.shortcuts = keys({"Shift+F1"});
    taskPanel.icon = QStyle::SP_FileDialogDetailedView;
    // Appended after its extra fields are set, because the list stores the finished row.
    rows << taskPanel;
    // Turns the icons in the card list's model on and off and is off by default.
    rows << viewToggle("ac_show_CardIcons", "Card &Icons", false,
                       [](Tf_Main& w, bool on) { w.cardList()->cardModel()->setShowIcons(on); });
    // The status bar and the card title are shown by default and hidden through setVisible.
    rows << viewToggle("ac_show_statusbar", "&Status Bar", true,
                       [](Tf_Main& w, bool on) { w.statusBar()->setVisible(on); });
    rows << viewToggle("ac_show_title", "&Card Title", true, [](Tf_Main& w, bool on) { w.header()->setVisible(on); });
    // Both toolbars; the tables toolbar is hidden again at every start.
    rows << viewToggle("ac_show_toolbar", "&Toolbar", true, [](Tf_Main& w, bool on) {
        // One check controls both toolbars. A toolbar the window returns as null is skipped.
        for (QToolBar* bar : {w.mainToolBar(), w.tablesToolBar()})
            if (bar)
                bar->setVisible(on);
    });
    // The ruler is off by default. The window may return no ruler, and then the toggle does
    // nothing.
    rows << viewToggle("ac_show_ruler", "&Ruler", false, [](Tf_Main& w, bool on) {
        if (Ruler* ruler = w.ruler())
            ruler->setVisible(on);
    });
    // Hiding the menu bar leaves the commands' shortcuts as the way to reach them, this toggle's
    // included.
    rows << viewToggle("ac_show_menu", "&Menu", true, [](Tf_Main& w, bool on) { w.menuBar()->setVisible(on); });
}

void addTaskCommands(QList<Command>& rows)
{
    // One row per task-panel page: the command name, the menu caption with its access key, and the
    // keys that open the page.
    struct Task {
        const char* name;
        const char* caption;
        QList<QKeySequence> shortcuts;
    };
    // Each entry becomes a command that opens the task-panel page with the same name as its
    // caption.
    const Task tasks[] = {
        {"ac_tasks_gettingStarted", "&Getting started", keys({"Shift+F12"})},
        // Alt+Enter belongs to the card list's "Properties", which shows
        // the same page. Ctrl+Alt+Enter is here and not on the Groups
        // menu's "Group properties": that one is disabled on the "all" tab,
        // where the key must still open the page (it then offers "New
        // Group"), and one key on two enabled commands would run neither.
        {"ac_tasks_cardProperties", "&Card properties", {}},
        {"ac_tasks_groupProperties", "G&roup properties", keys({"Ctrl+Alt+Return", "Ctrl+Alt+Enter"})},
        {"ac_tasks_fileProperties", "&File properties", keys({"Ctrl+Shift+F"})},
        {"ac_tasks_search", "&Advanced search", keys({"Ctrl+Shift+F3"})},
        {"ac_tasks_history", "&History", keys({"Ctrl+Shift+H"})},
        {"ac_tasks_bookmarks", "&Bookmarks", keys({"Ctrl+Shift+B"})},
        {"ac_tasks_styles", "&Styles", keys({"Ctrl+Shift+S"})},
        {"ac_tasks_headerStyle", "H&eader style", keys({"Ctrl+Shift+E"})},
        {"ac_tasks_cardIcons", "Card &icons", keys({"Ctrl+Shift+I"})},
    };
    // The caption is converted from Latin-1 once. It is used as it is for the menu and, without
    // its access key, as the page name.
    for (const Task& t : tasks) {
        const QString caption = QString::fromLatin1(t.caption);
        // The page goes by its name, the caption without its access key.
        const QString page = QString(caption).remove(QLatin1Char('&'));
        // Example: "&Card properties" shows as the menu caption, while the lambda captures "Card
        // properties" by value and passes it to goToTaskByCaption.
        rows << Command{.name = t.name,
                        .caption = caption,
                        .category = "Tasks",
                        .shortcuts = t.shortcuts,
                        .run = [page](Tf_Main& w, bool) { w.goToTaskByCaption(page); }};
    }
    // Does not show or hide the panel itself. It sets the check state of the ac_show_taskPanel
    // toggle to the state run receives, so that toggle, which calls setTaskPanelVisible, is the
    // one place that changes the panel.
    rows << Command{.name = "ac_tasks_close",
                    .caption = "Show/Hide &tasks",
                    .category = "Tasks",
                    .checkable = true,
                    .checked = false,
                    .run = [](Tf_Main& w, bool on) { w.action("ac_show_taskPanel")->setChecked(on); }};
}

void addCardCommands(QList<Command>& rows)
{
    // Asks confirmWarning first. DeleteSelectedCards runs only when the user agrees.
    rows << Command{.name = "ac_cards_delete",
                    .caption = "&Delete",
                    .category = "Cards",
                    .toolTip = "Delete card",
                    .run =
                        [](Tf_Main& w, bool) {
                            if (w.prompts().confirmWarning("delete selected cards?"))
                                w.session().DeleteSelectedCards();
                        },
                    .enabled = whenCardEditable};
    rows << Command{.name = "ac_cards_duplicate",
                    .caption = "D&uplicate",
                    .category = "Cards",
                    .shortcuts = keys({"Ctrl+D", "F9"}),
                    .run =
                        [](Tf_Main& w, bool) {
                            // currentCard may be null, for example when there is no card to show,
                            // and then there is nothing to duplicate.
                            const CardRow* card = w.session().currentCard();
                            if (!card)
                                return;
                            // The input box starts with the card's shown title. A cancelled box
                            // gives a result that converts to false, and nothing is cloned.
                            if (const auto title =
                                    w.prompts().inputBox("Duplicate Card", "Enter new Title", shownText(card->title)))
                                w.session().CloneCurrCard(*title);
                        },
                    .enabled = whenWritable};
    rows << Command{.name = "ac_cards_rename",
                    .caption = "&Rename",
                    .category = "Cards",
                    .shortcuts = keys({"F2"}),
                    .run =
                        [](Tf_Main& w, bool) {
                            // Like Duplicate, Rename needs a current card. It also checks
                            // CanEditCard again when it runs, beyond its whenCardEditable rule.
                            const CardRow* card = w.session().currentCard();
                            if (!card || !w.session().CanEditCard())
                                return;
                            if (const auto title =
                                    w.prompts().inputBox("Rename Card", "Enter new Title", shownText(card->title)))
                                w.session().renameCurrentCard(*title);
                        },
                    .enabled = whenCardEditable};
    // Lock needs an editable card. Unlock has the opposite rule, so only one of the two is enabled
    // for a given card.
    rows << Command{.name = "ac_cards_lock",
                    .caption = "&Lock",
                    .category = "Cards",
                    .shortcuts = keys({"F11"}),
                    .run = [](Tf_Main& w, bool) { w.session().SetCardsLocked(true); },
                    .enabled = whenCardEditable};
    // Enabled only when there is a card that cannot be edited and the file is writable. A
    // read-only file keeps both Lock and Unlock disabled.
    rows << Command{.name = "ac_cards_unlock",
                    .caption = "Unl&ock",
                    .category = "Cards",
                    .shortcuts = keys({"Ctrl+F11"}),
                    .run = [](Tf_Main& w, bool) { w.session().SetCardsLocked(false); },
                    .enabled = [](const CommandState& s) { return s.card && !s.cardEditable && s.writable; }};
    // Copying only reads, so it has no rule. The card list is synced afterwards so that it shows
    // the session's current selection.
    rows << Command{.name = "ac_cards_copy",
                    .caption = "&Copy Cards",
                    .category = "Cards",
                    .shortcuts = keys({"Ctrl+Shift+C"}),
                    .run = [](Tf_Main& w, bool) {
                        w.session().copySelectedCards();
                        w.cardList()->syncFromSession();
                    }};
    // Cut and Paste change the file's cards, so both need a writable file.
    rows << Command{.name = "ac_cards_cut",
                    .caption = "Cu&t Cards",
                    .category = "Cards",
                    .shortcuts = keys({"Ctrl+Shift+X"}),
                    .run = [](Tf_Main& w, bool) { w.session().cutSelectedCards(); },
                    .enabled = whenWritable};
    rows << Command{.name = "ac_cards_paste",
                    .caption = "&Paste Cards",
                    .category = "Cards",
                    .shortcuts = keys({"Ctrl+Shift+V"}),
                    .run = [](Tf_Main& w, bool) { w.session().pasteCards(); },
                    .enabled = whenWritable};
    // Both key combinations select all cards, except while the editor has the focus.
    rows << Command{.name = "ac_cards_selectall",
                    .caption = "&Select All",
                    .category = "Cards",
                    .shortcuts = keys({"Ctrl+A", "Ctrl+Shift+A"}),
                    .run = [](Tf_Main& w, bool) {
                        // In the editor the keys select its text, not cards.
                        if (w.editor()->hasFocus()) {
                            // Returns before the card selection changes, so the selected cards
                            // stay as they were.
                            w.editor()->selectAll();
                            return;
                        }
                        // Selects in the session, then syncs the list, as Copy Cards does.
                        w.session().selectAllcards();
                        w.cardList()->syncFromSession();
                    }};
    // Alt+Enter opens the same task-panel page as the Tasks menu's Card properties, found by the
    // same caption.
    rows << Command{.name = "ac_cards_properties",
                    .caption = "Propert&ies",
                    .category = "Cards",
                    .toolTip = "Card properties",
                    .shortcuts = keys({"Alt+Return", "Alt+Enter"}),
                    .run = [](Tf_Main& w, bool) { w.goToTaskByCaption("Card properties"); }};
}

void addGroupCommands(QList<Command>& rows)
{
    // Applies to group commands that change the shown group. It needs a group (not the "all" tab)
    // and a writable file.
    const Rule inGroupWritable = [](const CommandState& s) { return s.inGroup && s.writable; };
    // Only a shown group has cards to remove.
    rows << Command{.name = "ac_cards_remove",
                    .caption = "R&emove from Group",
                    .category = "Groups",
                    .run = [](Tf_Main& w, bool) { w.session().removeSelectedCardsFromGroup(w.session().groupUid()); },
                    .enabled = inGroupWritable};
    // The title comes from an input box with no default text. Cancelling creates no group.
    rows << Command{.name = "ac_groups_new",
                    .caption = "&New Group",
                    .category = "Groups",
                    .shortcuts = keys({"Ctrl+Alt+N"}),
                    .run =
                        [](Tf_Main& w, bool) {
                            if (const auto title = w.prompts().inputBox("New Group", "Enter group title"))
                                w.session().AddNewGroup(*title, QString(), true);
                        },
                    .enabled = whenWritable};
    // Hidden on a read-only file and disabled outside a group. Deletion goes through the session's
    // groupUid.
    rows << Command{.name = "ac_groups_delete",
                    .caption = "&Delete Group",
                    .category = "Groups",
                    .run = [](Tf_Main& w, bool) { w.session().deleteGroup(w.session().groupUid()); },
                    .enabled = inGroupWritable,
                    .visible = whenWritable};
    // Enabled only inside a group. This is why Ctrl+Alt+Enter is set on the Tasks entry and not
    // here.
    rows << Command{.name = "ac_groups_properties",
                    .caption = "&Group properties",
                    .category = "Groups",
                    .run = [](Tf_Main& w, bool) { w.goToTaskByCaption("Group properties"); },
                    .enabled = [](const CommandState& s) { return s.inGroup; }};
    // Ctrl+Alt+A switches to the "all" tab and has no rule.
    rows << Command{.name = "ac_groups_goToAll",
                    .caption = "Go to &all cards",
                    .category = "Groups",
                    .shortcuts = keys({"Ctrl+Alt+A"}),
                    .run = [](Tf_Main& w, bool) { w.session().selectAllTab(); }};
    // Checkable and kept with the window's state, like the view toggles. Its toggled callback sets
    // the session's group order.
    rows << Command{.name = "ac_groups_sort",
                    .caption = "&Sort by title",
                    .category = "Groups",
                    .checkable = true,
                    .persistTag = persistTagUpdated,
                    .toggled = [](Tf_Main& w, bool on) { w.session().setSortGroupsByTitle(on); }};
    // The group tabs are a view toggle that is shown by default.
    rows << viewToggle("ac_show_groups", "&Groups", true, [](Tf_Main& w, bool on) { w.groupTabs()->setVisible(on); });
}

void addNavigationCommands(QList<Command>& rows)
{
    rows << Command{.name = "ac_history_back",
                    .caption = "&History",
                    .category = "Navigation",
                    .run = [](Tf_Main& w, bool) { w.session().historyBack(); },
                    // Back also returns to the last visited card after moving
                    // away from it without a visit.
                    .enabled =
                        [](const CommandState& s) {
                            // Example: the history holds one entry and the current card is a
                            // different one. canGoBack is false, but count > 0 and the uids
                            // differ, so Back is enabled and returns to the card last visited.
                            const History& h = s.session.history();
                            return h.canGoBack() || (h.count() > 0 && h.currentUid() != s.session.currentUid());
                        }};
    // Forward depends on canGoForward alone and has no extra case like Back's.
    rows << Command{.name = "ac_history_forward",
                    .caption = "&Forward",
                    .category = "Navigation",
                    .run = [](Tf_Main& w, bool) { w.session().historyForward(); },
                    .enabled = [](const CommandState& s) { return s.session.history().canGoForward(); }};

    // Runs through the digits in the order of the keyboard's number row, 1 to 9 then 0. Each digit
    // adds a set command and a go-to command, both capturing the digit n by value.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        const QString digit = QString::number(n);
        // Example: n = 3 gives ac_set_bookmark_3, captioned "Set Bookmark &3" with Ctrl+Shift+3.
        // Setting a bookmark writes to the file, so it needs whenWritable.
        rows << Command{.name = "ac_set_bookmark_" + digit,
                        .caption = "Set Bookmark &" + digit,
                        .category = "Set Bookmarks",
                        .shortcuts = {QKeySequence("Ctrl+Shift+" + digit)},
                        .run = [n](Tf_Main& w, bool) { w.session().setBookmark(n); },
                        .enabled = whenWritable};
        // Ctrl plus the digit goes to that bookmark. The command is enabled only while the session
        // reports bookmark n as valid.
        rows << Command{.name = "ac_goto_bookmark_" + digit,
                        .caption = "Go To Bookmark &" + digit,
                        .category = "Goto Bookmarks",
                        .shortcuts = {QKeySequence("Ctrl+" + digit)},
                        .run = [n](Tf_Main& w, bool) { w.session().goToBookmark(n); },
                        .enabled = [n](const CommandState& s) { return s.session.bookmarkValid(n); }};
    }
}

void addImportCommands(QList<Command>& rows)
{
    // One row per import format: the command name, the menu caption, the dialog filter in
    // description|pattern form, and whether more than one file may be chosen.
    struct Import {
        const char* name;
        const char* caption;
        const char* filter;
        bool several;
    };
    // The filters are written in the pipe form and turned into Qt filters below. Only Import/Merge
    // allows several files.
    static const Import imports[] = {
        {"ac_FileImport", "&Import/Merge...",
         "files for importing (*.qvm; *.qvmx; *.xml; *.crd; *.txt; *.csv; *.xmldb; *.vcf)|*.qvm; *.qvmx; *.xml; "
         "*.crd; *.txt; *.csv; *.xmldb; *.vcf; *.qvmdbs|qvm cardfile (*.qvm; *.qvmx)|*.qvm; *.qvmx|xml files "
         "(*.xml)|*.xml|MS cardfile (*.crd)|*.crd|text files (*.txt; *.csv)|*.txt; *.csv|VCARD file (*.vcf)|*.vcf|"
         "Brevann data file for Android|*.qvmdbs",
         true},
        {"ac_FileImport_qvmdb", "Brevann &data (.qvmdb)", "Brevann data file|*.qvmdb", false},
        {"ac_FileImport_qvm_old", "Brevann &versions 1-4",
         "Brevann version 1-4|*.qvm;*.qvmx|Brevann-4 compressed|*.qvm|Brevann-4 uncompressed|*.qvmx", false},
        {"ac_FileImport_crd", "&Microsoft Cardfile (.crd)", "MS Cardfile|*.crd", false},
        {"ac_FileImport_qvmdbs", "&Stripped Brevann data file (.qvmdbs)", "stripped Brevann data file|*.qvmdbs", false},
        {"ac_FileImport_txt", "&Text/CSV file ",
         "Text files|*.txt;*.csv|Plain text file|*.txt|Comma delimited file|*.csv", false},
        {"ac_FileImport_vcf", "v&Card file", "vCard contact file|*.vcf", false},
    };
    for (const Import& i : imports) {
        // "; " is collapsed to ";" before qtFileFilter converts the filter. Example: "*.qvm;
        // *.qvmx" becomes "*.qvm;*.qvmx".
        const QString filter = qtFileFilter(QString::fromLatin1(i.filter).replace("; ", ";"));
        const bool several = i.several;
        // Only the stripped-data import starts in the Android folder. importFiles falls back to
        // the data folder when that folder is not a directory.
        const bool android = QString::fromLatin1(i.name) == "ac_FileImport_qvmdbs";
        // The lambda captures the filter, several and android by value, so each command carries
        // its own settings. Importing adds to the file, so every import needs whenWritable.
        rows << Command{.name = i.name,
                        .caption = i.caption,
                        .category = "File_import",
                        .run = [filter, several,
                                android](Tf_Main& w, bool) { w.fileCommands().importFiles(filter, several, android); },
                        .enabled = whenWritable};
    }
}

void addExportCommands(QList<Command>& rows)
{
    using Folder = Tf_Main::ExportFolder;
    // One row per export format: the name, caption, dialog filter, the default suffix, the hint,
    // and which of Tf_Main's ExportFolder values is passed to cmdExport.
    struct Export {
        const char* name;
        const char* caption;
        const char* filter;
        const char* suffix;
        const char* hint;
        Folder folder;
    };
    // A format whose writer is missing still has its command: the
    // dispatcher then says it is not supported.
    static const Export exports[] = {
        {"ac_FileExport", "&Export...",
         "xml files|*.xml|Brevann 4 files|*.qvmx|plain text file|*.txt|rich text format|*.rtf|"
         "MS Word fiile|*.docx|Brevann data file for Android|*.qvmdbs",
         ".xml", "Saves the active file with a new name", Folder::SaveAs},
        {"ac_FileExport_qvmx", "&Brevann version 4 (.qvmx)", "Brevann v4 file|*.qvmx", ".qvmx",
         "Export to older version of file for reading with older version of program ", Folder::Export},
        {"ac_FileExport_qvmdbs", "&Data file for Android", "Brevann data file for Android|*.qvmdbs", ".qvmdbs",
         "Export file for importing to Brevann app for Android ", Folder::Android},
        {"ac_FileExport_txt", "&Plain text file", "text file|*.txt", ".txt",
         "Export cards to plain text file without formatting", Folder::Export},
        {"ac_FileExport_rtf", "&Rich Text document", "rtf file|*.rtf", ".rtf", "Export cards in the Rich Text format",
         Folder::Export},
        {"ac_FileExport_xml", "&xml file", "xml files|*.xml", ".xml",
         "Export cards to xml file for text analyze and repair purposes", Folder::Export},
        {"ac_FileExport_docx", "MS &Word document", "MS Word file|*.docx", ".docx",
         "Export cards to MS Office Word document.", Folder::SaveAs},
        {"ac_FileExport_html", "Web page (&html file)", "html file|*.html", ".html", "Export cards in html format",
         Folder::SaveAs},
        {"ac_FileExport_pdf", "PD&F document", "PDF document|*.pdf", ".pdf",
         "Export cards to a PDF document laid out as they are printed", Folder::SaveAs},
    };
    // The fields are copied into QStrings and the enum before the loop builds each row, and the
    // lambda captures those copies by value.
    for (const Export& e : exports) {
        const QString filter = e.filter;
        const QString suffix = e.suffix;
        const Folder folder = e.folder;
        // Exports only read: a read-only file may be exported too.
        rows << Command{.name = e.name,
                        .caption = e.caption,
                        .category = "File_export",
                        .hint = e.hint,
                        .run = [filter, suffix, folder](Tf_Main& w, bool) { w.cmdExport(filter, suffix, folder); },
                        .enabled = whenOpen};
    }
    // Takes over the phone's cards: the file must be writable.
    rows << Command{.name = "ac_file_synch_Android",
                    .caption = "An&droid synchronize",
                    .category = "File",
                    .run = [](Tf_Main& w, bool) { AndroidCommands::synchronize(w); },
                    .enabled = whenWritable};
}

}  // namespace

// Keys of the main window that no menu shows.
void addWindowKeys(QList<Command>& rows)
{
    // The next four rows have keys but no menu. F4 moves the focus to the filter box, and F8 below
    // moves it to the card list.
    rows << Command{.name = "ac_focus_filter",
                    .caption = "Filter",
                    .category = "View",
                    .shortcuts = keys({"F4"}),
                    .run = [](Tf_Main& w, bool) { w.filterBox()->setFocus(); }};
    rows << Command{.name = "ac_focus_list",
                    .caption = "Card list",
                    .category = "View",
                    .shortcuts = keys({"F8"}),
                    .run = [](Tf_Main& w, bool) { w.cardList()->setFocus(); }};
    // Ctrl+Tab and Ctrl+Shift+Tab step through the groups in the session, and neither has a rule.
    rows << Command{.name = "ac_group_next",
                    .caption = "Next group",
                    .category = "Groups",
                    .shortcuts = keys({"Ctrl+Tab"}),
                    .run = [](Tf_Main& w, bool) { w.session().selectNextGroup(); }};
    rows << Command{.name = "ac_group_previous",
                    .caption = "Previous group",
                    .category = "Groups",
                    .shortcuts = keys({"Ctrl+Shift+Tab"}),
                    .run = [](Tf_Main& w, bool) { w.session().selectPreviousGroup(); }};
}

// Builds the rows in the order of the add* calls below. The editor, find, tool and options rows
// come after this file's own rows, and the window keys come last.
QList<Command> mainCommands()
{
    // A new list on each call. The add* functions only append to it.
    QList<Command> rows;
    addFileCommands(rows);
    addListCommands(rows);
    addViewCommands(rows);
    addTaskCommands(rows);
    addCardCommands(rows);
    addGroupCommands(rows);
    addNavigationCommands(rows);
    addImportCommands(rows);
    addExportCommands(rows);
    addEditorCommands(rows);
    addFindCommands(rows);
    addEditorToolCommands(rows);
    addOptionsCommands(rows);
    addWindowKeys(rows);
    return rows;
}

}  // namespace brevann
