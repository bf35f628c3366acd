#include "gui/Tf_Main.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "document/PictureRule.h"
#include "gui/editor/CardEditor.h"
#include "gui/widgets/CardHeader.h"
#include "gui/taskpanel/CardIconsPage.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/CardListModel.h"
#include "gui/taskpanel/CardPropertiesPage.h"
#include "gui/widgets/ColorConvert.h"
#include "gui/taskpanel/FilePropertiesPage.h"
#include "gui/widgets/FilterBox.h"
#include "gui/FormState.h"
#include "gui/Version.h"
#include "gui/taskpanel/BookmarksPage.h"
#include "gui/taskpanel/GettingStartedPage.h"
#include "gui/taskpanel/GroupPropertiesPage.h"
#include "gui/widgets/GroupTabs.h"
#include "gui/taskpanel/HistoryPage.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/taskpanel/HeaderStylePage.h"
#include "gui/widgets/HeaderStyles.h"
#include "services/DesktopServices.h"
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "services/TimeStamps.h"
#include "session/CardFileSession.h"
#include "session/ExportRun.h"
#include "session/Importer.h"
#include "settings/AppFolders.h"
#include "settings/DefaultStyle.h"
#include "settings/Options.h"
#include "settings/SettingsError.h"
#include "settings/UserSettings.h"
#include "store/Folders.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

// The task pages in the chooser's order.
const char* const kTaskCaptions[] = {"Getting started", "Card properties", "Group properties", "Advanced Search",
                                     "Bookmarks",       "History",         "Styles",           "Header style",
                                     "Card icons",      "File properties"};

QWidget* placeholderPage(const QString& caption)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel("<b>" + caption.toHtmlEscaped() + "</b>");
    layout->addWidget(title);
    layout->addStretch();
    return page;
}

}  // namespace

Tf_Main::Tf_Main(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), m_arguments(arguments), m_options(std::make_unique<Options>(Options::fromUserSettings()))
{
    setObjectName("f_Main");
    setPersistTag(this);
    setWindowTitle("Brevann");
    m_prompts = std::make_unique<GuiPrompts>(this);
    m_session = std::make_unique<CardFileSession>(*m_prompts, *m_options);
    // The handlers that follow the session keep out while the window is built.
    std::optional<ActivityGuard> building(std::in_place, m_session->activity(), Activity::CreatingWindow);
    m_headerStyles = std::make_unique<HeaderStyles>();

    createActions();
    createWidgets();
    createMenus();
    createTaskPanel();
    connectSession();

    loadMainSettings();
    QString why;
    if (!m_headerStyles->load(&why) && !why.isEmpty())
        m_prompts->showError(why);
    m_header->setTemplates(m_headerStyles.get());
    m_filter->clear();
    m_filter->fromStartAction()->setChecked(m_options->chb_filterFromStart);
    applyLooksFromOptions();
    QDir().mkpath(m_options->backupFolder());
    QDir().mkpath(m_options->exportFolder());
    QDir().mkpath(m_options->androidFolder());
    setTaskPanelVisible(action("ac_show_taskPanel")->isChecked());
    keepOnScreen();
    building.reset();
    updateSaveCommand();
    refreshRecentFiles();

    PictureOptions pictures;
    pictures.resize = m_options->chb_maxPicWidth;
    pictures.maxWidth = m_options->se_maxPicWidth;
    pictures.compress = m_options->chb_compressPic;
    pictures.quality = m_options->se_compressPic;
    m_editor->setPictureOptions(pictures);
    m_session->setFileOpenElsewhereCheck(
        [this](const QString& path, bool terminate) { return isFileOpenElsewhere(path, terminate); });
    UpdateFormTitle();
    UpdateStatusBar();
}

Tf_Main::~Tf_Main() = default;

// ----------------------------------------------------------------- actions

QAction* Tf_Main::addAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                            bool checkable)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    a->setCheckable(checkable);
    QMainWindow::addAction(a);
    return a;
}

QAction* Tf_Main::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void Tf_Main::createActions()
{
    connect(addAction("ac_FileNew", "&New file..."), &QAction::triggered, this, [this] { m_session->New_qvmdb(); });
    connect(addAction("ac_FileOpen", "&Open...", QKeySequence("Ctrl+O")), &QAction::triggered, this,
            &Tf_Main::cmdOpen);
    connect(addAction("ac_FileSave", "&Save", QKeySequence("Ctrl+S")), &QAction::triggered, this,
            [this] { m_session->Save(); });
    connect(addAction("ac_FileSaveAs", "Save &As...", QKeySequence("F12")), &QAction::triggered, this,
            &Tf_Main::cmdSaveAs);
    connect(addAction("ac_FileRestore", "Restore"), &QAction::triggered, this, &Tf_Main::cmdRestore);
    connect(addAction("ac_FileExit", "E&xit"), &QAction::triggered, this, &QWidget::close);
    addAction("ac_file_reopen", "Reopen");
    connect(addAction("ac_help_sample", "Sample tutorial"), &QAction::triggered, this, &Tf_Main::cmdSampleTutorial);
    connect(addAction("ac_refresh_files_list", "Refresh"), &QAction::triggered, this,
            [this] { refreshRecentFiles(); });

    // The recent-file slots: their captions are the paths, kept with the
    // window's state.
    for (int n = 0; n < RecentFiles::kSlots; ++n) {
        QAction* slot = addAction(RecentFiles::slotName(n), QString());
        slot->setVisible(false);
        setPersistTag(slot);
    }

    connect(addAction("ac_cards_new", "New", QKeySequence("Ctrl+N")), &QAction::triggered, this,
            &Tf_Main::cmdNewCard);
    action("ac_cards_new")->setToolTip("Add new card");
    connect(addAction("ac_ClearFilter", "Clear Filter"), &QAction::triggered, this,
            [this] { m_session->clearFilter(); });
    connect(addAction("ac_list_first", "First"), &QAction::triggered, this, [this] { m_session->goToRow(0); });
    connect(addAction("ac_list_prior", "Prior"), &QAction::triggered, this,
            [this] { m_session->goToRow(m_session->currentRow() - 1); });
    connect(addAction("ac_list_next", "Next"), &QAction::triggered, this,
            [this] { m_session->goToRow(m_session->currentRow() + 1); });
    connect(addAction("ac_list_last", "Last"), &QAction::triggered, this,
            [this] { m_session->goToRow(m_session->cardCount() - 1); });

    // View toggles kept with the window (their update runs after loading).
    QAction* taskPanel = addAction("ac_show_taskPanel", "Task Panel", QKeySequence("Shift+F1"), true);
    taskPanel->setChecked(true);
    setPersistTag(taskPanel, persistTagUpdated);
    connect(taskPanel, &QAction::toggled, this, &Tf_Main::setTaskPanelVisible);
    QAction* icons = addAction("ac_show_CardIcons", "Card Icons", {}, true);
    setPersistTag(icons, persistTagUpdated);
    QAction* statusBarAction = addAction("ac_show_statusbar", "Status Bar", {}, true);
    statusBarAction->setChecked(true);
    setPersistTag(statusBarAction, persistTagUpdated);
    connect(statusBarAction, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    QAction* title = addAction("ac_show_title", "Card Title", {}, true);
    title->setChecked(true);
    setPersistTag(title, persistTagUpdated);
    QAction* toolbar = addAction("ac_show_toolbar", "Toolbar", {}, true);
    toolbar->setChecked(true);
    setPersistTag(toolbar, persistTagUpdated);
    QAction* menu = addAction("ac_show_menu", "Menu", {}, true);
    menu->setChecked(true);
    setPersistTag(menu, persistTagUpdated);

    struct Task {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const Task tasks[] = {
        {"ac_tasks_gettingStarted", "Getting started", "Shift+F12"},
        // Alt+Enter and Ctrl+Alt+Enter belong to "Properties" and "Group
        // properties", which show the same pages.
        {"ac_tasks_cardProperties", "Card properties", ""},
        {"ac_tasks_groupProperties", "Group properties", ""},
        {"ac_tasks_fileProperties", "File properties", "Ctrl+Shift+F"},
        {"ac_tasks_search", "Advanced search", "Ctrl+Shift+F3"},
        {"ac_tasks_history", "History", "Ctrl+Shift+H"},
        {"ac_tasks_bookmarks", "Bookmarks", "Ctrl+Shift+B"},
        {"ac_tasks_styles", "Styles", "Ctrl+Shift+S"},
        {"ac_tasks_headerStyle", "Header style", "Ctrl+Shift+E"},
        {"ac_tasks_cardIcons", "Card icons", "Ctrl+Shift+I"},
    };
    for (const Task& t : tasks) {
        const QString caption = QString::fromLatin1(t.caption);
        connect(addAction(t.name, caption, QKeySequence(QString::fromLatin1(t.shortcut))), &QAction::triggered, this,
                [this, caption] { goToTaskByCaption(caption); });
    }
    QAction* close = addAction("ac_tasks_close", "Show/Hide tasks", {}, true);
    close->setChecked(true);
    connect(close, &QAction::triggered, this, [this](bool on) { action("ac_show_taskPanel")->setChecked(on); });

    createCardCommands();
    createImportCommands();
    createExportCommands();

    // Keys of the main window.
    connect(new QShortcut(QKeySequence("F4"), this), &QShortcut::activated, this, [this] { m_filter->setFocus(); });
    connect(new QShortcut(QKeySequence("F8"), this), &QShortcut::activated, this, [this] { m_list->setFocus(); });
}

void Tf_Main::createImportCommands()
{
    struct Import {
        const char* name;
        const char* caption;
        const char* filter;
        bool several;
    };
    static const Import imports[] = {
        {"ac_FileImport", "&Import/Merge...",
         "files for importing (*.qvm; *.qvmx; *.xml; *.crd; *.txt; *.csv; *.xmldb; *.vcf)|*.qvm; *.qvmx; *.xml; "
         "*.crd; *.txt; *.csv; *.xmldb; *.vcf; *.qvmdbs|qvm cardfile (*.qvm; *.qvmx)|*.qvm; *.qvmx|xml files "
         "(*.xml)|*.xml|MS cardfile (*.crd)|*.crd|text files (*.txt; *.csv)|*.txt; *.csv|VCARD file (*.vcf)|*.vcf|"
         "Brevann data file for Android|*.qvmdbs",
         true},
        {"ac_FileImport_qvmdb", "Brevann data (.qvmdb)", "Brevann data file|*.qvmdb", false},
        {"ac_FileImport_qvm_old", "Brevann versions 1-4",
         "Brevann version 1-4|*.qvm;*.qvmx|Brevann-4 compressed|*.qvm|Brevann-4 uncompressed|*.qvmx", false},
        {"ac_FileImport_crd", "Microsoft Cardfile (.crd)", "MS Cardfile|*.crd", false},
        {"ac_FileImport_qvmdbs", "Stripped Brevann data file (.qvmdbs)", "stripped Brevann data file|*.qvmdbs",
         false},
        {"ac_FileImport_txt", "Text/CSV file ", "Text files|*.txt;*.csv|Plain text file|*.txt|Comma delimited file|*.csv",
         false},
        {"ac_FileImport_vcf", "vCard file", "vCard contact file|*.vcf", false},
    };
    for (const Import& i : imports) {
        QAction* a = addAction(i.name, i.caption);
        const QString filter = qtFileFilter(QString::fromLatin1(i.filter).replace("; ", ";"));
        const bool several = i.several;
        const bool android = QString::fromLatin1(i.name) == "ac_FileImport_qvmdbs";
        connect(a, &QAction::triggered, this, [this, filter, several, android] {
            if (!m_session->isOpen())
                return;
            QString folder = android ? m_options->androidFolder() : getDataFolder(*m_options);
            if (!QFileInfo(folder).isDir())
                folder = getDataFolder(*m_options);
            const QStringList files = several ? QFileDialog::getOpenFileNames(this, QString(), folder, filter)
                                              : QStringList{QFileDialog::getOpenFileName(this, QString(), folder, filter)};
            QStringList chosen;
            for (const QString& f : files)
                if (!f.isEmpty())
                    chosen << f;
            if (!chosen.isEmpty())
                m_session->importer().ImportFiles(chosen);
        });
    }
}

void Tf_Main::createExportCommands()
{
    struct Export {
        const char* name;
        const char* caption;
        const char* filter;
        const char* suffix;
        const char* hint;
    };
    static const Export exports[] = {
        {"ac_FileExport_qvmx", "Brevann version 4 (.qvmx)", "Brevann v4 file|*.qvmx", ".qvmx",
         "Export to older version of file for reading with older version of program "},
        {"ac_FileExport_xml", "xml file", "xml files|*.xml", ".xml",
         "Export cards to xml file for text analyze and repair purposes"},
    };
    for (const Export& e : exports) {
        QAction* a = addAction(e.name, e.caption);
        a->setStatusTip(e.hint);
        a->setToolTip(e.hint);
        // Nothing to export until a file is open.
        a->setEnabled(false);
        const QString filter = e.filter;
        const QString suffix = e.suffix;
        connect(a, &QAction::triggered, this, [this, filter, suffix] { cmdExport(filter, suffix); });
    }
}

void Tf_Main::cmdExport(const QString& filter, const QString& suffix)
{
    if (!m_session->isOpen())
        return;
    QString folder = m_options->exportFolder();
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir())
        folder = getDataFolder(*m_options);
    Prompts::FileDialog dialog;
    dialog.folder = folder;
    dialog.fileName = fileBaseName(m_session->dbFile());
    dialog.filter = filter;
    dialog.defaultSuffix = suffix;
    if (const auto path = m_prompts->saveFileName(dialog))
        exportFile(*path);
}

void Tf_Main::exportFile(const QString& path)
{
    ExportRun(*m_session).exportFile(path);
}

void Tf_Main::createCardCommands()
{
    auto on = [this](QAction* a, auto handler) { connect(a, &QAction::triggered, this, handler); };
    QAction* del = addAction("ac_cards_delete", "Delete");
    del->setToolTip("Delete card");
    on(del, [this] {
        if (m_prompts->confirmWarning("delete selected cards?"))
            m_session->DeleteSelectedCards();
    });
    QAction* duplicate = addAction("ac_cards_duplicate", "Duplicate");
    duplicate->setShortcuts({QKeySequence("Ctrl+D"), QKeySequence("F9")});
    on(duplicate, [this] {
        const CardRow* card = m_session->currentCard();
        if (!card)
            return;
        if (const auto title = m_prompts->inputBox("Duplicate Card", "Enter new Title", shownText(card->title)))
            m_session->CloneCurrCard(*title);
    });
    on(addAction("ac_cards_rename", "Rename", QKeySequence("F2")), [this] {
        const CardRow* card = m_session->currentCard();
        if (!card || !m_session->CanEditCard())
            return;
        if (const auto title = m_prompts->inputBox("Rename Card", "Enter new Title", shownText(card->title)))
            m_session->renameCurrentCard(*title);
    });
    on(addAction("ac_cards_lock", "Lock", QKeySequence("F11")), [this] { m_session->SetCardsLocked(true); });
    on(addAction("ac_cards_unlock", "Unlock", QKeySequence("Ctrl+F11")), [this] { m_session->SetCardsLocked(false); });
    on(addAction("ac_cards_copy", "Copy Cards", QKeySequence("Ctrl+Shift+C")), [this] {
        m_session->copySelectedCards();
        m_list->syncFromSession();
    });
    on(addAction("ac_cards_cut", "Cut Cards", QKeySequence("Ctrl+Shift+X")), [this] { m_session->cutSelectedCards(); });
    on(addAction("ac_cards_paste", "Paste Cards", QKeySequence("Ctrl+Shift+V")), [this] { m_session->pasteCards(); });
    QAction* selectAll = addAction("ac_cards_selectall", "Select All");
    selectAll->setShortcuts({QKeySequence("Ctrl+A"), QKeySequence("Ctrl+Shift+A")});
    on(selectAll, [this] {
        if (m_editor->hasFocus()) {
            m_editor->selectAll();
            return;
        }
        m_session->selectAllcards();
        m_list->syncFromSession();
    });
    QAction* properties = addAction("ac_cards_properties", "Properties", QKeySequence("Alt+Return"));
    properties->setToolTip("Card properties");
    on(properties, [this] { goToTaskByCaption("Card properties"); });

    on(addAction("ac_cards_remove", "Remove from Group"),
       [this] { m_session->removeSelectedCardsFromGroup(m_session->groupUid()); });
    on(addAction("ac_groups_new", "New Group", QKeySequence("Ctrl+Alt+N")), [this] {
        if (const auto title = m_prompts->inputBox("New Group", "Enter group title"))
            m_session->AddNewGroup(*title, QString(), true);
    });
    on(addAction("ac_groups_delete", "Delete Group"), [this] { m_session->deleteGroup(m_session->groupUid()); });
    on(addAction("ac_groups_properties", "Group properties", QKeySequence("Ctrl+Alt+Return")),
       [this] { goToTaskByCaption("Group properties"); });
    on(addAction("ac_groups_goToAll", "Go to all cards", QKeySequence("Ctrl+Alt+A")),
       [this] { m_session->selectAllTab(); });
    QAction* sortGroups = addAction("ac_groups_sort", "Sort by title", {}, true);
    setPersistTag(sortGroups, persistTagUpdated);
    connect(sortGroups, &QAction::toggled, this, [this](bool on) { m_session->setSortGroupsByTitle(on); });
    QAction* showGroups = addAction("ac_show_groups", "Groups", {}, true);
    showGroups->setChecked(true);
    setPersistTag(showGroups, persistTagUpdated);

    QAction* back = addAction("ac_history_back", "History");
    back->setEnabled(false);
    on(back, [this] { m_session->historyBack(); });
    QAction* forward = addAction("ac_history_forward", "Forward");
    forward->setEnabled(false);
    on(forward, [this] { m_session->historyForward(); });

    // Twenty bookmark commands, two handlers: the digit ends the name.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        const QString digit = QString::number(n);
        QAction* set = addAction("ac_set_bookmark_" + digit, "Set Bookmark " + digit, QKeySequence("Ctrl+Shift+" + digit));
        on(set, [this, set] { onSetBookmark(set); });
        QAction* go = addAction("ac_goto_bookmark_" + digit, "Go To Bookmark " + digit, QKeySequence("Ctrl+" + digit));
        on(go, [this, go] { onGoToBookmark(go); });
    }

    connect(new QShortcut(QKeySequence("Ctrl+Tab"), this), &QShortcut::activated, this,
            [this] { m_session->selectNextGroup(); });
    connect(new QShortcut(QKeySequence("Ctrl+Shift+Tab"), this), &QShortcut::activated, this,
            [this] { m_session->selectPreviousGroup(); });
}

int Tf_Main::bookmarkNumber(const QAction* action)
{
    const QString name = action ? action->objectName() : QString();
    return name.isEmpty() ? -1 : name.right(1).toInt();
}

void Tf_Main::onSetBookmark(QAction* command)
{
    const int n = bookmarkNumber(command);
    if (n >= 0)
        m_session->setBookmark(n);
}

void Tf_Main::onGoToBookmark(QAction* command)
{
    const int n = bookmarkNumber(command);
    if (n >= 0)
        m_session->goToBookmark(n);
}

void Tf_Main::updateHistoryCommands()
{
    action("ac_history_back")->setEnabled(m_session->history().canGoBack() ||
                                          (m_session->history().count() > 0 &&
                                           m_session->history().currentUid() != m_session->currentUid()));
    action("ac_history_forward")->setEnabled(m_session->history().canGoForward());
}

void Tf_Main::updateGroupCommands()
{
    const bool group = !m_session->groupUid().isEmpty();
    const bool writable = m_session->isOpen() && !m_session->isReadOnly();
    action("ac_groups_delete")->setEnabled(group && writable);
    action("ac_groups_properties")->setEnabled(group);
    action("ac_cards_remove")->setEnabled(group && writable);
}

void Tf_Main::updateBookmarkCommands()
{
    for (int n = 0; n <= 9; ++n)
        action("ac_goto_bookmark_" + QString::number(n))->setEnabled(m_session->bookmarkValid(n));
}

void Tf_Main::showCardListMenu(const QPoint& at)
{
    QMenu menu;
    menu.addMenu(m_sortMenu);
    menu.addSeparator();
    for (const char* name : {"ac_cards_new", "ac_cards_delete", "ac_cards_duplicate", "ac_cards_rename"})
        menu.addAction(action(name));
    menu.addSeparator();
    QMenu* assign = menu.addMenu("Assi&gn to group");
    const QStringList memberOf = m_session->currentCardGroups();
    const QList<CardFile::Group> groups = m_session->groups();
    for (const CardFile::Group& group : groups) {
        QAction* item = assign->addAction(escapeAmpersands(shownText(group.title)));
        item->setEnabled(!memberOf.contains(group.uid));
        const QString uid = group.uid;
        connect(item, &QAction::triggered, this, [this, uid] { m_session->addSelectedCardsToGroup(uid); });
    }
    assign->setEnabled(!groups.isEmpty());
    assign->menuAction()->setVisible(m_session->isOpen() && !m_session->isReadOnly());
    menu.addAction(action("ac_cards_remove"));
    menu.addSeparator();
    for (const char* name : {"ac_cards_selectall", "ac_cards_copy", "ac_cards_cut", "ac_cards_paste"})
        menu.addAction(action(name));
    menu.addSeparator();
    menu.addAction(action("ac_cards_lock"));
    menu.addAction(action("ac_cards_unlock"));
    menu.addSeparator();
    menu.addAction(action("ac_cards_properties"));
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

void Tf_Main::createMenus()
{
    action("ac_FileNew")->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    action("ac_FileOpen")->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    action("ac_FileSave")->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    action("ac_cards_new")->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    action("ac_show_taskPanel")->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction(action("ac_FileNew"));
    file->addAction(action("ac_FileOpen"));
    m_reopenMenu = file->addMenu("Reopen");
    m_reopenMenu->setObjectName("mi_reopen");
    file->addAction(action("ac_FileSave"));
    file->addAction(action("ac_FileSaveAs"));
    file->addSeparator();
    QMenu* importMenu = file->addMenu("Import");
    for (const char* name : {"ac_FileImport", "ac_FileImport_qvmdb", "ac_FileImport_qvm_old", "ac_FileImport_crd",
                             "ac_FileImport_qvmdbs", "ac_FileImport_txt", "ac_FileImport_vcf"})
        importMenu->addAction(action(name));
    QMenu* exportMenu = file->addMenu("&Export...");
    for (const char* name : {"ac_FileExport_qvmx", "ac_FileExport_xml"})
        exportMenu->addAction(action(name));
    file->addSeparator();
    file->addAction(action("ac_FileRestore"));
    file->addSeparator();
    file->addAction(action("ac_FileExit"));

    QMenu* cards = menuBar()->addMenu("&Cards");
    for (const char* name : {"ac_cards_new", "ac_cards_delete", "ac_cards_duplicate", "ac_cards_rename"})
        cards->addAction(action(name));
    cards->addSeparator();
    for (const char* name : {"ac_cards_selectall", "ac_cards_copy", "ac_cards_cut", "ac_cards_paste"})
        cards->addAction(action(name));
    cards->addSeparator();
    cards->addAction(action("ac_cards_lock"));
    cards->addAction(action("ac_cards_unlock"));
    cards->addAction(action("ac_cards_properties"));
    cards->addSeparator();
    cards->addAction(action("ac_history_back"));
    cards->addAction(action("ac_history_forward"));
    QMenu* setBookmarks = cards->addMenu("Set Bookmark");
    QMenu* goBookmarks = cards->addMenu("Go To Bookmark");
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        setBookmarks->addAction(action("ac_set_bookmark_" + QString::number(n)));
        goBookmarks->addAction(action("ac_goto_bookmark_" + QString::number(n)));
    }
    cards->addSeparator();
    QMenu* groupsMenu = menuBar()->addMenu("&Groups");
    for (const char* name : {"ac_groups_new", "ac_groups_delete", "ac_groups_properties", "ac_groups_goToAll",
                             "ac_cards_remove"})
        groupsMenu->addAction(action(name));
    groupsMenu->addSeparator();
    groupsMenu->addAction(action("ac_groups_sort"));
    cards->addSeparator();
    cards->addAction(action("ac_list_first"));
    cards->addAction(action("ac_list_prior"));
    cards->addAction(action("ac_list_next"));
    cards->addAction(action("ac_list_last"));
    cards->addSeparator();
    cards->addAction(action("ac_ClearFilter"));

    QMenu* view = menuBar()->addMenu("&View");
    view->addAction(action("ac_show_taskPanel"));
    view->addAction(action("ac_show_groups"));
    view->addAction(action("ac_show_CardIcons"));
    view->addAction(action("ac_show_title"));
    view->addAction(action("ac_show_statusbar"));
    view->addAction(action("ac_show_toolbar"));
    QMenu* tasks = menuBar()->addMenu("&Tasks");
    for (const char* name : {"ac_tasks_gettingStarted", "ac_tasks_cardProperties", "ac_tasks_groupProperties",
                             "ac_tasks_fileProperties", "ac_tasks_search", "ac_tasks_history", "ac_tasks_bookmarks",
                             "ac_tasks_styles", "ac_tasks_headerStyle", "ac_tasks_cardIcons"})
        tasks->addAction(action(name));
    tasks->addSeparator();
    tasks->addAction(action("ac_tasks_close"));
    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction(action("ac_help_sample"));

    QToolBar* bar = addToolBar("Toolbar");
    bar->setObjectName("tb_main");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    bar->addAction(action("ac_FileNew"));
    auto* openButton = new QToolButton(bar);
    openButton->setDefaultAction(action("ac_FileOpen"));
    openButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_openDropDown = new QMenu(openButton);
    openButton->setMenu(m_openDropDown);
    openButton->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addWidget(openButton);
    bar->addAction(action("ac_FileSave"));
    bar->addSeparator();
    bar->addAction(action("ac_cards_new"));
    bar->addSeparator();
    bar->addAction(action("ac_show_taskPanel"));
    connect(action("ac_show_toolbar"), &QAction::toggled, bar, &QWidget::setVisible);
    connect(action("ac_show_menu"), &QAction::toggled, menuBar(), &QWidget::setVisible);

    // The list's "Sort by" menu: radio items that set the sort option.
    m_sortMenu = new QMenu("&Sort by", this);
    auto* group = new QActionGroup(this);
    const QStringList items = Options::sortCardsItems();
    for (int i = 0; i < items.size(); ++i) {
        QAction* item = m_sortMenu->addAction(items[i]);
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] {
            m_options->cb_SortCards = i;
            m_session->setSortingFromOptions();
        });
    }
}

void Tf_Main::createWidgets()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("splitter");
    m_splitter->setChildrenCollapsible(false);

    m_listPanel = new QWidget;
    m_listPanel->setObjectName("pn_List");
    auto* listLayout = new QVBoxLayout(m_listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    m_filter = new FilterBox;
    setPersistTag(m_filter);
    m_list = new CardList(*m_session);
    setPersistTag(m_list);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    listLayout->addWidget(m_filter);
    m_groupTabs = new GroupTabs(*m_session);
    m_listArea = new QWidget;
    listLayout->addWidget(m_listArea, 1);
    placeGroupTabs(GroupTabs::Left);

    m_cardStack = new QStackedWidget;
    m_cardStack->setObjectName("pn_Card");
    m_emptyCard = new QToolButton;
    m_emptyCard->setObjectName("b_emptyCard");
    m_emptyCard->setText("Click to create new card...");
    m_emptyCard->setAutoRaise(true);
    m_emptyCard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_cardPane = new QWidget;
    auto* cardLayout = new QVBoxLayout(m_cardPane);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    m_header = new CardHeader;
    m_editor = new CardEditor(*m_session, *m_prompts);
    cardLayout->addWidget(m_header);
    cardLayout->addWidget(m_editor, 1);
    m_waitLabel = new QLabel("wait...");
    m_waitLabel->setAlignment(Qt::AlignCenter);
    m_cardStack->addWidget(m_emptyCard);
    m_cardStack->addWidget(m_cardPane);
    m_cardStack->addWidget(m_waitLabel);

    // The small button at the card's edge shows or hides the task panel.
    auto* cardArea = new QWidget;
    auto* cardAreaLayout = new QHBoxLayout(cardArea);
    cardAreaLayout->setContentsMargins(0, 0, 0, 0);
    cardAreaLayout->setSpacing(0);
    cardAreaLayout->addWidget(m_cardStack, 1);
    m_taskToggle = new QToolButton;
    m_taskToggle->setObjectName("b_taskPanel");
    m_taskToggle->setAutoRaise(true);
    m_taskToggle->setFixedWidth(16);
    m_taskToggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    cardAreaLayout->addWidget(m_taskToggle);
    connect(m_taskToggle, &QToolButton::clicked, this, [this] { action("ac_show_taskPanel")->toggle(); });

    m_taskPanel = new QWidget;
    m_taskPanel->setObjectName("pn_TaskPanel");

    m_splitter->addWidget(m_listPanel);
    m_splitter->addWidget(cardArea);
    m_splitter->addWidget(m_taskPanel);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    m_splitter->setSizes({240, 560, 260});
    setCentralWidget(m_splitter);

    // Status bar: cards, selected, created, modified, size, zoom.
    const int widths[] = {80, 80, 160, 160, 80, 50};
    for (int w : widths) {
        auto* panel = new QLabel;
        panel->setMinimumWidth(w);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(panel);
        m_statusPanels.append(panel);
    }
    resize(1100, 720);

    connect(m_emptyCard, &QToolButton::clicked, this, &Tf_Main::cmdNewCard);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_session->state_current() == Activity::Idle)
            m_session->setFilterText(text);
    });
    connect(m_filter, &FilterBox::clearRequested, this, [this] {
        m_session->clearFilter();
        m_filter->setFocus();
    });
    connect(m_filter, &FilterBox::enterPressed, this, &Tf_Main::onFilterEnter);
    connect(m_filter, &FilterBox::focusListRequested, this, [this] { m_list->setFocus(); });
    connect(m_filter, &FilterBox::taskPanelRequested, this, [this] { action("ac_show_taskPanel")->toggle(); });
    connect(m_filter->fromStartAction(), &QAction::triggered, this, [this](bool on) {
        m_options->chb_filterFromStart = on;
        m_session->applyTitleFilter();
    });
    connect(m_list, &CardList::focusEditorRequested, this, [this] {
        if (m_editor->isVisible() && m_editor->isEnabled())
            m_editor->setFocus();
    });
    connect(m_list, &CardList::firstRequested, this, [this] { m_session->goToRow(0); });
    connect(m_list, &CardList::lastRequested, this, [this] { m_session->goToRow(m_session->cardCount() - 1); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &Tf_Main::showCardListMenu);
    connect(m_list, &CardList::deleteRequested, this, [this] { m_session->deleteKeyPressed(); });
    connect(m_editor, &CardEditor::focusEntered, this, [this] {
        if (m_session->state_current() == Activity::Idle && m_session->currentCard())
            m_session->recordVisit();
    });
    connect(m_editor, &CardEditor::focusFilterRequested, this, [this] { m_filter->setFocus(); });
    connect(m_editor, &CardEditor::focusListRequested, this, [this] { m_list->setFocus(); });
    connect(action("ac_show_CardIcons"), &QAction::toggled, m_list->cardModel(), &CardListModel::setShowIcons);
    connect(action("ac_show_title"), &QAction::toggled, m_header, &QWidget::setVisible);
    // A double click on the header runs "Rename".
    connect(m_header, &CardHeader::renameRequested, this, [this] { action("ac_cards_rename")->trigger(); });
    connect(m_header, &CardHeader::unlockClicked, this, [this] {
        m_session->unlockTemporarily();
        m_header->setUnlockVisible(false);
        disableControlsIfLocked();
        m_editor->setFocus();
    });
}

void Tf_Main::createTaskPanel()
{
    auto* layout = new QVBoxLayout(m_taskPanel);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* heading = new QLabel("<b>Task Panel</b>");
    layout->addWidget(heading);
    m_taskChooser = new QComboBox;
    m_taskChooser->setObjectName("cb_Tasks");
    setPersistTag(m_taskChooser);
    layout->addWidget(m_taskChooser);
    m_taskPages = new QStackedWidget;
    m_taskPages->setObjectName("pc_tasks");
    layout->addWidget(m_taskPages, 1);

    m_gettingStarted = new GettingStartedPage(*m_session, *m_options);
    m_cardProperties = new CardPropertiesPage(*m_session);
    m_fileProperties = new FilePropertiesPage(*m_session);
    m_groupProperties = new GroupPropertiesPage(*m_session);
    m_historyPage = new HistoryPage(*m_session);
    m_bookmarksPage = new BookmarksPage(*m_session);
    m_cardIcons = new CardIconsPage;
    m_cardIcons->setShowIconsAction(action("ac_show_CardIcons"));
    m_headerStylePage = new HeaderStylePage(m_headerStyles.get());
    for (const char* c : kTaskCaptions) {
        const QString caption = QString::fromLatin1(c);
        QWidget* page = nullptr;
        if (caption == "Getting started")
            page = m_gettingStarted;
        else if (caption == "Card properties")
            page = m_cardProperties;
        else if (caption == "Header style")
            page = m_headerStylePage;
        else if (caption == "Card icons")
            page = m_cardIcons;
        else if (caption == "File properties")
            page = m_fileProperties;
        else if (caption == "Group properties")
            page = m_groupProperties;
        else if (caption == "History")
            page = m_historyPage;
        else if (caption == "Bookmarks")
            page = m_bookmarksPage;
        else
            page = placeholderPage(caption);
        m_taskPages->addWidget(page);
        m_taskChooser->addItem(caption);
    }
    connect(m_taskChooser, &QComboBox::currentIndexChanged, m_taskPages, &QStackedWidget::setCurrentIndex);

    connect(m_gettingStarted, &GettingStartedPage::openRequested, this, &Tf_Main::Open_qvmdb_dlg);
    connect(m_gettingStarted, &GettingStartedPage::openFolderRequested, this,
            [](const QString& path) { openContainingFolder(path); });
    connect(m_gettingStarted, &GettingStartedPage::openInNewWindowRequested, this, &Tf_Main::openInNewWindow);
    connect(m_gettingStarted, &GettingStartedPage::newFileRequested, this, [this] { m_session->New_qvmdb(); });
    connect(m_gettingStarted, &GettingStartedPage::sampleTutorialRequested, this, &Tf_Main::cmdSampleTutorial);
    connect(m_gettingStarted, &GettingStartedPage::recentFilesEdited, this, [this] { refreshRecentFiles(); });
    connect(m_fileProperties, &FilePropertiesPage::restoreRequested, this, &Tf_Main::cmdRestore);
    connect(m_groupProperties, &GroupPropertiesPage::newGroupRequested, action("ac_groups_new"), &QAction::trigger);
    connect(m_groupProperties, &GroupPropertiesPage::deleteGroupRequested, action("ac_groups_delete"),
            &QAction::trigger);
    connect(m_groupTabs, &GroupTabs::newGroupRequested, action("ac_groups_new"), &QAction::trigger);
    connect(m_groupTabs, &GroupTabs::deleteGroupRequested, action("ac_groups_delete"), &QAction::trigger);
    connect(m_groupTabs, &GroupTabs::groupPropertiesRequested, action("ac_groups_properties"), &QAction::trigger);
    connect(action("ac_show_groups"), &QAction::toggled, m_groupTabs, &QWidget::setVisible);
    connect(m_cardProperties, &CardPropertiesPage::lockedClicked, this, [this] { showCurrentCard(); });
    connect(m_cardIcons, &CardIconsPage::setIconRequested, this, [this](int icon) { m_session->setCardsIcon(icon); });
    connect(m_headerStylePage, &HeaderStylePage::styleNumberChanged, this, [this](int n) {
        m_header->setStyleNumber(n);
    });
    connect(m_headerStylePage, &HeaderStylePage::modified, this, [this] { headerStylesModified = true; });
    connect(m_headerStylePage, &HeaderStylePage::templatesChanged, this, [this] { updateHeader(); });
    connect(m_header, &CardHeader::styleNumberAdjusted, m_headerStylePage, &HeaderStylePage::setStyleNumber);
}

void Tf_Main::connectSession()
{
    connect(m_session.get(), &CardFileSession::fileChanged, this, &Tf_Main::onFileChanged);
    connect(m_session.get(), &CardFileSession::fileOpened, this, [this] {
        m_fileProperties->loadArchiveOptions();
        // The start-up group and card were chosen while the file opened:
        // the list and the card view catch up now.
        m_list->syncFromSession();
        showCurrentCard();
        refreshRecentFiles();
        disableControlsIfDbReadOnly();
        m_filter->setFocus();
    });
    connect(m_session.get(), &CardFileSession::listRebuilt, this, &Tf_Main::onListRebuilt);
    connect(m_session.get(), &CardFileSession::currentCardChanged, this, &Tf_Main::onCurrentCardChanged);
    connect(m_session.get(), &CardFileSession::selectionChanged, this, [this] {
        if (m_session->state_current() == Activity::Idle)
            UpdateStatusBar();
    });
    connect(m_session.get(), &CardFileSession::recentFilesChanged, this, [this] { refreshRecentFiles(); });
    connect(m_session.get(), &CardFileSession::busyChanged, this, &Tf_Main::setBusy);
    connect(m_session.get(), &CardFileSession::historyChanged, this, &Tf_Main::updateHistoryCommands);
    connect(m_session.get(), &CardFileSession::bookmarksChanged, this, &Tf_Main::updateBookmarkCommands);
    connect(m_session.get(), &CardFileSession::groupsChanged, this, &Tf_Main::updateGroupCommands);
    m_session->setMarkerInserter([this](CardRow& row, const QString& name) { m_editor->insertMarker(row, name); });
    connect(m_session.get(), &CardFileSession::sortChanged, this, [this](const QString& field) {
        for (QAction* item : m_sortMenu->actions())
            item->setChecked(!field.isEmpty() && item->text().compare(field, Qt::CaseInsensitive) == 0);
    });
}

// ------------------------------------------------------- title and status

QString Tf_Main::getWindowTitle(const QString& path) const
{
    if (path.isEmpty())
        return "Brevann";
    return getDisplayName(path, getDataFolder(*m_options)) + " - " + "Brevann" + " " + BREVANN_VERSION;
}

void Tf_Main::UpdateFormTitle()
{
    const QString title = getWindowTitle(m_session->isOpen() ? m_session->dbFile() : QString());
    setWindowTitle(title);
    QApplication::setApplicationDisplayName(QString());
}

QString Tf_Main::statusText(int panel) const
{
    return m_statusPanels.value(panel) ? m_statusPanels[panel]->text() : QString();
}

void Tf_Main::UpdateStatusBar()
{
    if (!m_session->isOpen()) {
        for (QLabel* panel : m_statusPanels)
            panel->clear();
        return;
    }
    const CardRow* card = m_session->currentCard();
    m_statusPanels[0]->setText("Cards: " + QString::number(m_session->cardCount()));
    m_statusPanels[1]->setText("Selected: " + QString::number(m_session->GetSelectedCardsCount()));
    m_statusPanels[2]->setText(card && !card->created.isNull() ? "Created: " + displayTimestamp(card->created)
                                                                : QString());
    m_statusPanels[3]->setText(card && !card->modified.isNull() ? "Modified: " + displayTimestamp(card->modified)
                                                                 : QString());
    m_statusPanels[4]->setText(card ? "Size: " + formatThousands(card->c_size) : QString());
    m_statusPanels[5]->setText("Zoom: 100%");
}

// ------------------------------------------------------- session follows

void Tf_Main::onFileChanged()
{
    UpdateFormTitle();
    listenForOtherInstances();
}

void Tf_Main::onListRebuilt()
{
    // The box shows the filter in effect, also when the session cleared it
    // (Esc, "Clear Filter", going to a card the filter hid).
    if (m_filter->text() != m_session->filterText()) {
        const QSignalBlocker blocker(m_filter);
        m_filter->setText(m_session->filterText());
    }
    m_list->cardModel()->rebuilt();
    m_list->syncFromSession();
    setCardVisible(m_session->currentCard() != nullptr);
    updateHeader();
    UpdateStatusBar();
}

void Tf_Main::onCurrentCardChanged()
{
    // The editor always shows the session's current card, whatever runs:
    // an edit must never land on another card than the one on screen.
    showCurrentCard();
}

void Tf_Main::showCurrentCard()
{
    const CardRow* card = m_session->currentCard();
    setCardVisible(card != nullptr);
    m_editor->showCard();
    disableControlsIfLocked();
    applyCardColour();
    updateHeader();
    if (m_session->state_current() == Activity::Idle)
        m_list->syncFromSession();
    UpdateStatusBar();
}

void Tf_Main::setCardVisible(bool visible)
{
    if (m_cardStack->currentWidget() == m_waitLabel)
        return;
    m_cardStack->setCurrentWidget(visible ? m_cardPane : static_cast<QWidget*>(m_emptyCard));
}

void Tf_Main::updateHeader()
{
    const CardRow* card = m_session->currentCard();
    m_header->setTitle(card ? card->title : QString());
    m_header->setUnlockVisible(card && card->isLocked() && !m_session->temporaryUnlocked() &&
                               m_options->chb_header_unlockButton);
}

void Tf_Main::disableControlsIfLocked()
{
    const bool e = m_session->CanEditCard();
    const bool card = m_session->currentCard() != nullptr;
    action("ac_cards_delete")->setEnabled(e);
    action("ac_cards_rename")->setEnabled(e);
    action("ac_cards_lock")->setEnabled(e);
    action("ac_cards_unlock")->setEnabled(card && !e && !m_session->isReadOnly());
    m_editor->updateEditable();
    m_header->setUnlockVisible(m_session->IscardLocked() && !m_session->temporaryUnlocked() &&
                               m_options->chb_header_unlockButton);
    Q_UNUSED(e);
}

void Tf_Main::disableControlsIfDbReadOnly()
{
    const bool writable = m_session->isOpen() && !m_session->isReadOnly();
    for (const char* name : {"ac_cards_new", "ac_cards_remove", "ac_cards_duplicate", "ac_cards_paste", "ac_cards_cut",
                             "ac_groups_new", "ac_cards_lock", "ac_cards_unlock", "ac_FileImport",
                             "ac_FileImport_qvmdb", "ac_FileImport_qvm_old", "ac_FileImport_crd",
                             "ac_FileImport_qvmdbs", "ac_FileImport_txt", "ac_FileImport_vcf"})
        action(name)->setEnabled(writable);
    for (int n = 0; n <= 9; ++n)
        action("ac_set_bookmark_" + QString::number(n))->setEnabled(writable);
    // Exports only read: a read-only file may be exported too.
    for (const char* name : {"ac_FileExport_qvmx", "ac_FileExport_xml"})
        action(name)->setEnabled(m_session->isOpen());
    action("ac_groups_delete")->setVisible(writable);
    m_cardIcons->setEnabled(writable);
}

void Tf_Main::applyCardColour()
{
    if (m_session->state_current() != Activity::Idle && m_session->state_current() != Activity::ListRefill)
        return;
    const CardRow* card = m_session->currentCard();
    const int color = card && card->c_color >= 0 ? card->c_color : defaultColor;
    m_editor->setCardColor(colorFromWindows(color, QPalette::Base));
    m_cardProperties->setDefaultColor(defaultColor);
}

void Tf_Main::setBusy(bool busy)
{
    m_splitter->setEnabled(!busy);
    if (busy) {
        m_cardStack->setCurrentWidget(m_waitLabel);
    } else {
        m_cardStack->setCurrentWidget(m_cardPane);
        setCardVisible(m_session->currentCard() != nullptr);
        if (!m_busyOnce) {
            m_busyOnce = true;
            m_emptyCard->setText("Click to create new Card...");
        }
    }
}

void Tf_Main::onFilterEnter()
{
    const QString text = m_filter->text();
    if (text.isEmpty())
        return;
    if (m_session->currentCard()) {
        m_list->setFocus();
        return;
    }
    if (m_prompts->confirmYesNo("Add Card \"" + text + "\"?") && m_session->AddNewCard(text)) {
        m_filter->blockSignals(true);
        m_filter->clear();
        m_filter->blockSignals(false);
        m_editor->setFocus();
    }
}

void Tf_Main::placeGroupTabs(int position)
{
    // The tabs stand beside the card list on the side the options choose.
    delete m_listArea->layout();
    QBoxLayout* layout = nullptr;
    switch (position) {
    case GroupTabs::Top:
    case GroupTabs::Bottom:
        layout = new QVBoxLayout(m_listArea);
        break;
    default:
        layout = new QHBoxLayout(m_listArea);
        break;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const bool before = position == GroupTabs::Left || position == GroupTabs::Top;
    layout->addWidget(before ? static_cast<QWidget*>(m_groupTabs) : m_list, before ? 0 : 1);
    layout->addWidget(before ? static_cast<QWidget*>(m_list) : m_groupTabs, before ? 1 : 0);
}

void Tf_Main::applyLooksFromOptions()
{
    m_groupTabs->applyOptions(*m_options);
    placeGroupTabs(m_groupTabs->position());
    applyControlLook(m_filter, m_options->e_filter_sample, QPalette::Base);
    // The hint text must stay readable on whatever colour the box has.
    QPalette filterPalette = m_filter->palette();
    QColor hint = filterPalette.color(QPalette::Text);
    hint.setAlpha(150);
    filterPalette.setColor(QPalette::PlaceholderText, hint);
    m_filter->setPalette(filterPalette);
    applyControlLook(m_list, m_options->lv_sample, QPalette::Base);
    m_list->setProperty("gridLines", m_options->chb_list_grid);
    // Columns: entries flow top to bottom and wrap into further columns.
    m_list->setWrapping(m_options->chb_list_columns);
    m_cardIcons->setListBackground(m_list->palette().color(QPalette::Base));
}

// ----------------------------------------------------------- task panel

void Tf_Main::setTaskPanelVisible(bool visible)
{
    m_taskPanel->setVisible(visible);
    m_taskToggle->setText(visible ? QStringLiteral("\u25BA") : QStringLiteral("\u25C4"));
    action("ac_tasks_close")->setChecked(visible);
}

void Tf_Main::goToTaskByCaption(const QString& caption)
{
    for (int i = 0; i < m_taskChooser->count(); ++i) {
        if (m_taskChooser->itemText(i).compare(caption, Qt::CaseInsensitive) == 0) {
            m_taskChooser->setCurrentIndex(i);
            action("ac_show_taskPanel")->setChecked(true);
            return;
        }
    }
}

// ------------------------------------------------------------ recent files

void Tf_Main::syncRecentActionsFromSession()
{
    for (int n = 0; n < RecentFiles::kSlots; ++n)
        action(RecentFiles::slotName(n))->setText(m_session->recentFiles().slot(n));
}

void Tf_Main::syncSessionFromRecentActions()
{
    for (int n = 0; n < RecentFiles::kSlots; ++n)
        m_session->recentFiles().setSlot(n, action(RecentFiles::slotName(n))->text());
}

void Tf_Main::refreshRecentFiles()
{
    if (m_session->isOpen())
        m_session->recentFiles().updateRecentFiles(m_session->dbFile());
    syncRecentActionsFromSession();
    m_reopenMenu->clear();
    m_openDropDown->clear();
    for (int n = 0; n < RecentFiles::kSlots; ++n) {
        if (!m_session->recentFiles().isLive(n))
            continue;
        const QString path = m_session->recentFiles().slot(n);
        const QString caption = QString::asprintf("&%d: %s", n, escapeAmpersands(path).toUtf8().constData());
        for (QMenu* menu : {m_reopenMenu, m_openDropDown})
            connect(menu->addAction(caption), &QAction::triggered, this, [this, path] { Open_qvmdb_dlg(path); });
    }
    m_reopenMenu->setEnabled(!m_reopenMenu->isEmpty());
    m_gettingStarted->refreshStartLists();
}

// ------------------------------------------------------------ file commands

void Tf_Main::updateSaveCommand()
{
    action("ac_FileSave")->setVisible(m_options->chb_fileMode);
}

void Tf_Main::cmdOpen()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), getDataFolder(*m_options),
        "Brevann card files (*.qvmdb);;Brevann files (*.qvmdb *.qvm *.qvmx);;Old Brevann files (*.qvm *.qvmx);;"
        "All files (*)");
    if (!path.isEmpty())
        Open_file(path);
}

void Tf_Main::Open_file(const QString& path)
{
    m_session->Open_file(path);
}

void Tf_Main::Open_qvmdb_dlg(const QString& path)
{
    m_session->Open_qvmdb(path, false, false);
}

void Tf_Main::cmdSaveAs()
{
    Prompts::FileDialog dialog;
    dialog.title = "Save As";
    dialog.folder = getDataFolder(*m_options);
    dialog.fileName = fileBaseName(m_session->dbFile());
    dialog.filter = "qvmdb|*.qvmdb|all|*.*";
    dialog.defaultSuffix = ".qvmdb";
    if (const auto path = m_prompts->saveFileName(dialog))
        m_session->SaveAs_qvmdb(*path);
}

void Tf_Main::cmdRestore()
{
    m_session->restoreFromBackup(true, true, true);
}

void Tf_Main::cmdNewCard()
{
    if (!m_session->isOpen())
        return;
    const auto title = m_prompts->inputBox("New Card", "Enter card title");
    if (!title)
        return;
    if (m_session->AddNewCard(*title)) {
        setCardVisible(true);
        m_editor->setFocus();
    }
}

void Tf_Main::openInNewWindow(const QString& path)
{
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {path});
}

void Tf_Main::cmdSampleTutorial()
{
    QString why;
    const QString sample = getSampleFile(&why);
    if (sample.isEmpty()) {
        m_prompts->showError(why);
        return;
    }
    if (m_session->dbFile() == sample) {
        m_prompts->showInfo("You are allready reading Sample and Tutorials file.\r\nFind help here.");
        return;
    }
    m_prompts->showOnce("show_once_help_sample", QString(),
                        "Sample and Tutorials file will be opened alongside to current file.");
    if (!isMaximized())
        move(pos() - QPoint(20, 20));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    openInNewWindow(sample);
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------- one instance

QString Tf_Main::instanceKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash((canonical.isEmpty() ? path : canonical).toUtf8(), QCryptographicHash::Sha1);
    return "brevann-" + QString::fromLatin1(hash.toHex().left(24));
}

void Tf_Main::listenForOtherInstances()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    if (!m_session->isOpen())
        return;
    m_server = new QLocalServer(this);
    const QString key = instanceKey(m_session->dbFile());
    QLocalServer::removeServer(key);
    if (!m_server->listen(key))
        return;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->write("raised\n");
            socket->flush();
            if (isMinimized())
                showNormal();
            raise();
            activateWindow();
        }
    });
}

bool Tf_Main::isFileOpenElsewhere(const QString& path, bool terminate)
{
    QLocalSocket socket;
    socket.connectToServer(instanceKey(path));
    if (!socket.waitForConnected(500))
        return false;
    socket.waitForReadyRead(1000);
    socket.disconnectFromServer();
    m_prompts->showInfo("File is already opened");
    if (terminate) {
        m_closed = true;
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    return true;
}

// -------------------------------------------------------- start and end

void Tf_Main::keepOnScreen()
{
    // A window saved on a monitor that is gone comes back on the nearest one.
    const QRect frame = frameGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(frame))
            return;
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    resize(qMin(width(), area.width() - 200), qMin(height(), area.height() - 160));
    move(area.left() + 100, area.top() + 80);
}

void Tf_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_startupDone) {
        m_startupDone = true;
        QMetaObject::invokeMethod(this, &Tf_Main::openStartupFile, Qt::QueuedConnection);
    }
}

void Tf_Main::openStartupFile()
{
    // Once per window: a second run would find this window's own file
    // "already opened" and end the program.
    if (m_startupOpened)
        return;
    m_startupOpened = true;
    m_session->openStartupFile(m_arguments.value(1), m_lastUsedFile);
}

void Tf_Main::loadMainSettings()
{
    IniFile ini(getUserIniFile(true));
    loadFormState(this, ini);
    syncSessionFromRecentActions();
    for (const auto& pair : readConnectionParams())
        if (pair.first.compare("Database", Qt::CaseInsensitive) == 0)
            m_lastUsedFile = pair.second;
    m_defaultStyle.load(ini);
    bool ok = false;
    const int color = readExtra("dbrv.color").toInt(&ok);
    defaultColor = ok ? color : kNoColor;
    const int bidi = readExtra("dbrv.BiDiMode").toInt(&ok);
    m_editor->setLayoutDirection(ok && bidi >= 1 && bidi <= 3 ? Qt::RightToLeft : Qt::LeftToRight);
}

void Tf_Main::saveMainSettings()
{
    const QString iniPath = getUserIniFile(false);
    if (QFileInfo::exists(iniPath) && isReadOnlyFile(iniPath)) {
        m_prompts->showError(readOnlyFileText(iniPath));
        return;
    }
    try {
        IniFile ini(getUserIniFile(true));
        syncRecentActionsFromSession();
        saveFormState(this, ini);
        writeConnectionParams(m_session->connectionParams());
        m_defaultStyle.save(ini);
        writeExtra("dbrv.color", QString::number(defaultColor));
        writeExtra("dbrv.BiDiMode", m_editor->layoutDirection() == Qt::RightToLeft ? "1" : "0");
    } catch (const SettingsError& e) {
        m_prompts->showError(e.text());
    }
}

bool Tf_Main::shutdown()
{
    if (m_closed)
        return true;
    m_closed = true;
    // Leave steps, tables and connection closed; "Database" keeps the path,
    // so the settings remember the last used file.
    m_session->closeFile();
    saveMainSettings();
    if (headerStylesModified) {
        m_prompts->progressOpen("Save header styles", 100, 1);
        QString why;
        if (!m_headerStyles->save(&why))
            m_prompts->showError(why);
        m_prompts->progressClose();
    }
    if (m_options->chb_cleanClipboard)
        deleteFileIfExists(getClipboardFile());
    if (m_server)
        m_server->close();
    return true;
}

void Tf_Main::closeEvent(QCloseEvent* event)
{
    shutdown();
    event->accept();
}

void Tf_Main::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}

}  // namespace brevann
