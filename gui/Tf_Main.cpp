/*
 * Builds the main window and ties it to the card-file session. The constructor creates prompts,
 * session, commands, widgets and menus, wires the task panel and session signals, loads header
 * templates and then the saved settings, and applies the option looks. It does all this while an
 * activity guard keeps session handlers out. Session signals drive the list, the card view, the
 * header, the card colour and the status bar, and the editor follows the session's current card. A
 * busy run swaps in a wait label and defers closing. The start-up file opens once, queued after
 * the first show. shutdown, which runs at most once, closes the file and saves settings and header
 * styles.
 */
#include "gui/Tf_Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "document/CardTextDocument.h"
#include "document/ColorConvert.h"
#include "document/HeaderDocument.h"
#include "document/StyleSheet.h"
#include "export/header/HeaderStyles.h"
#include "gui/FormState.h"
#include "gui/MainSettings.h"
#include "gui/SingleInstance.h"
#include "gui/Version.h"
#include "gui/commands/AndroidCommands.h"
#include "gui/commands/CardListMenu.h"
#include "gui/commands/CommandTable.h"
#include "gui/commands/EditorCommands.h"
#include "gui/commands/FileCommands.h"
#include "gui/commands/MainCommands.h"
#include "gui/commands/MainMenus.h"
#include "gui/commands/PrintCommands.h"
#include "gui/commands/RecentFilesMenu.h"
#include "gui/commands/ToolBarIcons.h"
#include "gui/dialogs/FindController.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/EditorTools.h"
#include "gui/editor/Ruler.h"
#include "gui/options/MissingFolders.h"
#include "gui/options/OptionsEffects.h"
#include "gui/options/RunOptionsDialog.h"
#include "gui/taskpanel/AdvancedSearchPage.h"
#include "gui/taskpanel/CardIconsPage.h"
#include "gui/taskpanel/CardPropertiesPage.h"
#include "gui/taskpanel/FilePropertiesPage.h"
#include "gui/taskpanel/GettingStartedPage.h"
#include "gui/taskpanel/GroupPropertiesPage.h"
#include "gui/taskpanel/HeaderStylePage.h"
#include "gui/taskpanel/StylesPage.h"
#include "gui/taskpanel/TaskPanel.h"
#include "gui/widgets/CardHeader.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/CardListModel.h"
#include "gui/widgets/FilterBox.h"
#include "gui/widgets/GroupTabs.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/ScreenFit.h"
#include "services/DesktopServices.h"
#include "services/FileHelpers.h"
#include "session/CardFileSession.h"
#include "session/CardRebuild.h"
#include "session/ExportRun.h"
#include "session/ImportRun.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/Folders.h"

namespace brevann {

Tf_Main::Tf_Main(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), m_arguments(arguments), m_options(std::make_unique<Options>(Options::fromUserSettings()))
{
    setObjectName("f_Main");
    // The default tag makes FormState keep this window's own geometry.
    setPersistTag(this);
    setWindowTitle("Brevann");
    m_prompts = std::make_unique<GuiPrompts>(this);
    m_session = std::make_unique<CardFileSession>(*m_prompts, *m_options);
    // The handlers that follow the session keep out while the window is built.
    std::optional<ActivityGuard> building(std::in_place, m_session->activity(), Activity::CreatingWindow);
    m_headerStyles = std::make_unique<HeaderStyles>();
    m_cardStyles = std::make_unique<StyleSheet>();
    m_fileCommands = std::make_unique<FileCommands>(*this, *m_session, *m_prompts, *m_options);
    m_printCommands = std::make_unique<PrintCommands>(*this, *m_prompts);
    m_settings = std::make_unique<MainSettings>(*this);
    // Parented to the window, which owns and deletes it.
    m_instance = new SingleInstance(this);

    m_commands = std::make_unique<CommandTable>(mainCommands());
    // Actions are created before the widgets, since createWidgets looks up "ac_show_taskPanel" and
    // others by name.
    m_commands->createActions(*this);
    createWidgets();
    // After createWidgets: the card list menu is given m_list.
    createMenus();
    // After createMenus: this wiring uses m_recentFiles.
    connectTaskPanel();
    connectSession();

    // The header templates come before the saved state: the saved header
    // style number is kept only when the templates hold it.
    QString why;
    // A failed load is reported only when it gave a reason; an empty reason shows nothing.
    if (!m_headerStyles->load(&why) && !why.isEmpty())
        m_prompts->showError(why);
    m_header->setTemplates(m_headerStyles.get());
    m_taskPanel->headerStylePage()->setTemplates(m_headerStyles.get());
    loadMainSettings();
    // Whatever the saved state, the tables toolbar starts hidden.
    m_tablesToolBar->hide();
    // FilterBox is a tagged line edit whose text loadFormState restored. It is emptied here, and
    // its textChanged handler ignores the change because the activity guard is still held.
    m_filter->clear();
    // The option decides the from-start toggle, over any restored state.
    m_filter->fromStartAction()->setChecked(m_options->chb_filterFromStart);
    applyLooksFromOptions();
    // A custom folder that is gone (an unplugged drive) gives way to its
    // default before anything is created in it; the notice waits for the
    // window to show.
    m_missingFolders = fallBackFromMissingFolders(*m_options);
    m_effects->setInitialDirs();
    // Follows the checked state the action got from the saved settings.
    setTaskPanelVisible(action("ac_show_taskPanel")->isChecked());
    keepOnScreen();
    building.reset();
    // Runs only after the guard is released.
    updateCommands();
    m_recentFiles->refresh();

    // Installed last. The session asks it with a path and whether to end the program when another
    // window has the file.
    m_session->setFileOpenElsewhereCheck(
        [this](const QString& path, bool terminate) { return isFileOpenElsewhere(path, terminate); });
    UpdateFormTitle();
    UpdateStatusBar();
}

Tf_Main::~Tf_Main() = default;

// ---------------------------------------------------------------- commands

QAction* Tf_Main::action(const QString& name) const
{
    return m_commands->action(name);
}

void Tf_Main::updateCommands()
{
    // Without an editor, the commands are updated from a default EditorState.
    m_commands->updateStates(*m_session, *m_options, m_editor ? editorState(*m_editor) : EditorState{});
    // Pasting goes into the find or replace dialog while one shows.
    if (FindController::dialogShown(*this))
        if (QAction* paste = action("ac_edit_paste"))
            paste->setEnabled(false);
    if (m_editor)
        updateEditorChecks(*this);
}

void Tf_Main::OptionsExecute(int subPage)
{
    runOptionsDialog(*this, subPage);
}

void Tf_Main::cmdExport(const QString& filter, const QString& suffix, ExportFolder startIn)
{
    // Nothing happens with no file open.
    if (!m_session->isOpen())
        return;
    QString folder = getDataFolder(*m_options);
    // Save As keeps the data folder. The Android or export folder replaces it only when it exists
    // or can be created, since a failed mkpath leaves isDir false.
    if (startIn != ExportFolder::SaveAs) {
        const QString own = startIn == ExportFolder::Android ? m_options->androidFolder() : m_options->exportFolder();
        QDir().mkpath(own);
        if (QFileInfo(own).isDir())
            folder = own;
    }
    Prompts::FileDialog dialog;
    dialog.folder = folder;
    // The suggested name is the open file's base name.
    dialog.fileName = fileBaseName(m_session->dbFile());
    dialog.filter = filter;
    dialog.defaultSuffix = suffix;
    // A cancelled dialog gives no path and exports nothing.
    if (const auto path = m_prompts->saveFileName(dialog))
        exportFile(*path);
}

ExportRun Tf_Main::exportRun()
{
    ExportRun run(*m_session);
    // Joined cards get the header the card view shows, band colour included.
    // Taken now: the maker runs on the thread pool, away from the widgets.
    run.setHeaderMaker([style = m_header->style(), direction = m_header->titleDirection(),
                        palette = m_header->palette()](QTextDocument& header, const QString& title) {
        HeaderDocument::prepareJoined(header, title, style, direction, palette);
    });
    return run;
}

void Tf_Main::exportFile(const QString& path)
{
    exportRun().exportFile(path);
}

bool Tf_Main::joinCards()
{
    // Created on first use, parented to the window, and reused by later joins.
    if (!m_joined)
        m_joined = new CardTextDocument(this);
    // True when the join returned a value.
    return exportRun().joinCards(*m_joined).has_value();
}

void Tf_Main::createMenus()
{
    fillMenuBar(menuBar(), mainMenuBarLayout(), *m_commands);
    ToolBarIcons::apply(*m_commands);
    // Captions hidden: a button without an icon shows its short text.
    m_toolBar = addToolBar("Toolbar");
    m_toolBar->setObjectName("tb_main");
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setIconSize(QSize(16, 16));
    fillToolBar(m_toolBar, mainToolBarLayout(), *m_commands);
    // "Toolbar" in the View menu shows or hides it; the toolbar area's menu
    // offers only the tables toolbar.
    m_toolBar->toggleViewAction()->setVisible(false);
    // Hidden at start; the toolbar area's context menu shows it.
    // A row of its own: beside the main toolbar it would not fit.
    addToolBarBreak();
    m_tablesToolBar = addToolBar("Tables");
    m_tablesToolBar->setObjectName("tb_tables");
    m_tablesToolBar->setMovable(false);
    m_tablesToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_tablesToolBar->setIconSize(QSize(16, 16));
    fillToolBar(m_tablesToolBar, tablesToolBarLayout(), *m_commands);
    // Hidden again in the constructor after the saved settings load.
    m_tablesToolBar->hide();

    m_cardListMenu = new CardListMenu(this, *m_session, *m_options, *m_commands, m_list);
    m_recentFiles = new RecentFilesMenu(this, *m_session, *m_commands,
                                        {findChild<QMenu*>(kReopenMenuName), findChild<QMenu*>(kOpenDropDownName)});
    connect(m_recentFiles, &RecentFilesMenu::openRequested, this, &Tf_Main::Open_qvmdb_dlg);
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
    // Tagged, so FormState keeps its state with the window.
    setPersistTag(m_filter);
    m_list = new CardList(*m_session);
    setPersistTag(m_list);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    listLayout->addWidget(m_filter);
    m_groupTabs = new GroupTabs(*m_session);
    m_listArea = new QWidget;
    listLayout->addWidget(m_listArea, 1);
    // Starts on the left; OptionsEffects can move the tabs later through the callback given to it.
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
    m_ruler = new Ruler(*m_editor);
    m_ruler->hide();
    setPersistTag(m_ruler);
    // With this kind, FormState stores the ruler's unitsDisplay and unitsProgram under RVRulers.
    m_ruler->setProperty(persistKindProperty, QStringLiteral("ruler"));
    cardLayout->addWidget(m_header);
    cardLayout->addWidget(m_ruler);
    cardLayout->addWidget(m_editor, 1);
    m_waitLabel = new QLabel("wait...");
    m_waitLabel->setAlignment(Qt::AlignCenter);
    // The stack holds the empty-card button, the card pane and the wait label; setCardVisible and
    // setBusy switch between them by widget.
    m_cardStack->addWidget(m_emptyCard);
    m_cardStack->addWidget(m_cardPane);
    m_cardStack->addWidget(m_waitLabel);

    // The small button at the card's edge shows or hides the task panel.
    auto* cardArea = new QWidget;
    auto* cardAreaLayout = new QHBoxLayout(cardArea);
    cardAreaLayout->setContentsMargins(0, 0, 0, 0);
    cardAreaLayout->setSpacing(0);
    cardAreaLayout->addWidget(m_cardStack, 1);
    m_taskPanel = new TaskPanel(*m_session, *m_options, m_headerStyles.get(),
                                {action("ac_show_taskPanel"), action("ac_tasks_close"), action("ac_show_CardIcons")});
    cardAreaLayout->addWidget(m_taskPanel->toggleButton());

    // The list stands left of the card or above it, as the options say.
    m_listAndCard = new QSplitter(Qt::Horizontal);
    m_listAndCard->setObjectName("splitter_listCard");
    m_listAndCard->setChildrenCollapsible(false);
    m_listAndCard->addWidget(m_listPanel);
    m_listAndCard->addWidget(cardArea);
    // The list keeps its width and the card takes any extra space.
    m_listAndCard->setStretchFactor(0, 0);
    m_listAndCard->setStretchFactor(1, 1);
    m_listAndCard->setSizes({240, 560});
    m_splitter->addWidget(m_listAndCard);
    m_splitter->addWidget(m_taskPanel);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({800, 260});
    setCentralWidget(m_splitter);

    m_statusBar = std::make_unique<MainStatusBar>(statusBar());
    // A starting size; loadFormState later moves and resizes the window when geometry was saved.
    resize(1100, 720);
    // The callback lets an option change move the group tabs through placeGroupTabs.
    m_effects = std::make_unique<OptionsEffects>(
        *m_session, *m_options,
        OptionsEffects::Parts{m_listAndCard, m_filter, m_list, m_groupTabs, m_header, m_editor,
                              [this](int position) { placeGroupTabs(position); }});

    connect(m_emptyCard, &QToolButton::clicked, this, &Tf_Main::cmdNewCard);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Typing during a run does not refilter; only an idle session takes the text.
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
        // The title filter is applied again at once, now with the new from-start setting.
        m_session->applyTitleFilter();
    });
    connect(m_list, &CardList::focusEditorRequested, this, [this] {
        if (m_editor->isVisible() && m_editor->isEnabled())
            m_editor->setFocus();
    });
    connect(m_list, &CardList::firstRequested, this, [this] { m_session->selectRow(0); });
    connect(m_list, &CardList::lastRequested, this, [this] { m_session->selectRow(m_session->cardCount() - 1); });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { m_cardListMenu->show(at); });
    connect(m_list, &CardList::deleteRequested, this, [this] { m_session->deleteKeyPressed(); });
    connect(m_editor, &CardEditor::focusEntered, this, [this] {
        // A visit is recorded only when idle and with a card on screen.
        if (m_session->state_current() == Activity::Idle && m_session->currentCard())
            m_session->recordVisit();
    });
    connect(m_editor, &CardEditor::focusFilterRequested, this, [this] { m_filter->setFocus(); });
    connect(&m_editor->tools(), &EditorTools::zoomChanged, this,
            [this](const QString& text) { m_statusBar->setZoomText(text); });
    connect(m_editor, &CardEditor::focusListRequested, this, [this] { m_list->setFocus(); });
    // The editor's commands follow the caret: table commands inside a table,
    // the format toggles show the caret's format.
    for (auto signal : {&QTextEdit::cursorPositionChanged, &QTextEdit::selectionChanged})
        connect(m_editor, signal, this, &Tf_Main::updateCommands);
    connect(m_editor, &QTextEdit::undoAvailable, this, &Tf_Main::updateCommands);
    connect(m_editor, &QTextEdit::redoAvailable, this, &Tf_Main::updateCommands);
    // A double click on the header runs "Rename".
    connect(m_header, &CardHeader::renameRequested, this, [this] { action("ac_cards_rename")->trigger(); });
    connect(m_header, &CardHeader::unlockClicked, this, [this] {
        // The button is hidden and the command and editor states are worked out again before focus
        // goes back to the editor.
        m_session->unlockTemporarily();
        m_header->setUnlockVisible(false);
        disableControlsIfLocked();
        m_editor->setFocus();
    });
}

void Tf_Main::connectTaskPanel()
{
    GettingStartedPage* gettingStarted = m_taskPanel->gettingStarted();
    GroupPropertiesPage* groupProperties = m_taskPanel->groupProperties();
    HeaderStylePage* headerStylePage = m_taskPanel->headerStylePage();
    connect(gettingStarted, &GettingStartedPage::openRequested, this, &Tf_Main::Open_qvmdb_dlg);
    connect(gettingStarted, &GettingStartedPage::openFolderRequested, this,
            [](const QString& path) { openContainingFolder(path); });
    connect(gettingStarted, &GettingStartedPage::openInNewWindowRequested, this,
            [this](const QString& path) { m_fileCommands->openInNewWindow(path); });
    connect(gettingStarted, &GettingStartedPage::newFileRequested, this, [this] { m_session->New_qvmdb(); });
    connect(gettingStarted, &GettingStartedPage::sampleTutorialRequested, this,
            [this] { m_fileCommands->sampleTutorial(); });
    connect(gettingStarted, &GettingStartedPage::recentFilesEdited, this, [this] { m_recentFiles->refresh(); });
    // Each refresh of the recent files also refreshes the start page's lists.
    connect(m_recentFiles, &RecentFilesMenu::refreshed, gettingStarted, &GettingStartedPage::refreshStartLists);
    connect(m_taskPanel->fileProperties(), &FilePropertiesPage::restoreRequested, this,
            [this] { m_fileCommands->restore(); });
    connect(m_taskPanel->fileProperties(), &FilePropertiesPage::encryptRequested, action("ac_FileEncrypt"),
            &QAction::trigger);
    connect(m_taskPanel->fileProperties(), &FilePropertiesPage::compressPicturesRequested, action("ac_FileCompressPic"),
            &QAction::trigger);
    connect(groupProperties, &GroupPropertiesPage::newGroupRequested, action("ac_groups_new"), &QAction::trigger);
    connect(groupProperties, &GroupPropertiesPage::deleteGroupRequested, action("ac_groups_delete"), &QAction::trigger);
    // The group tabs' requests run the same actions as the menus, so one handler serves both.
    connect(m_groupTabs, &GroupTabs::newGroupRequested, action("ac_groups_new"), &QAction::trigger);
    connect(m_groupTabs, &GroupTabs::deleteGroupRequested, action("ac_groups_delete"), &QAction::trigger);
    connect(m_groupTabs, &GroupTabs::groupPropertiesRequested, action("ac_groups_properties"), &QAction::trigger);
    connect(m_groupTabs, &GroupTabs::customizeRequested, action("ac_customize_groups"), &QAction::trigger);
    connect(m_taskPanel->cardProperties(), &CardPropertiesPage::lockedClicked, this, [this] { showCurrentCard(); });
    connect(m_taskPanel->cardIcons(), &CardIconsPage::setIconRequested, this,
            [this](int icon) { m_session->setCardsIcon(icon); });
    connect(headerStylePage, &HeaderStylePage::styleNumberChanged, this,
            [this](int n) { m_header->setStyleNumber(n); });
    // Checked at shutdown to decide whether the header styles file is written.
    connect(headerStylePage, &HeaderStylePage::modified, this, [this] { headerStylesModified = true; });
    m_taskPanel->stylesPage()->setup(m_cardStyles.get(), m_editor, m_prompts.get());
    m_taskPanel->advancedSearchPage()->setEditor(m_editor);
    connect(m_taskPanel->stylesPage(), &StylesPage::stylesChanged, this, &Tf_Main::cardStylesChanged);
    connect(headerStylePage, &HeaderStylePage::templatesChanged, this, [this] { updateHeader(); });
    // When the header adjusts its style number, the page shows the adjusted one.
    connect(m_header, &CardHeader::styleNumberAdjusted, headerStylePage, &HeaderStylePage::setStyleNumber);
}

void Tf_Main::connectSession()
{
    connect(m_session.get(), &CardFileSession::fileChanged, this, &Tf_Main::onFileChanged);
    connect(m_session.get(), &CardFileSession::fileOpened, this, [this] {
        m_taskPanel->fileProperties()->loadArchiveOptions();
        // The start-up group and card were chosen while the file opened:
        // the list and the card view catch up now.
        m_list->syncFromSession();
        showCurrentCard();
        m_recentFiles->refresh();
        disableControlsIfDbReadOnly();
        m_filter->setFocus();
        // Queued: the phone's newer copy is offered once the window shows the file.
        QMetaObject::invokeMethod(
            this, [this] { AndroidCommands::offerAfterOpen(*this); }, Qt::QueuedConnection);
    });
    connect(m_session.get(), &CardFileSession::listRebuilt, this, &Tf_Main::onListRebuilt);
    connect(m_session.get(), &CardFileSession::currentCardChanged, this, &Tf_Main::onCurrentCardChanged);
    connect(m_session.get(), &CardFileSession::selectionChanged, this, [this] {
        // During a run the status bar is not updated on each selection change.
        if (m_session->state_current() == Activity::Idle)
            UpdateStatusBar();
    });
    connect(m_session.get(), &CardFileSession::recentFilesChanged, this, [this] { m_recentFiles->refresh(); });
    connect(m_session.get(), &CardFileSession::busyChanged, this, &Tf_Main::setBusy);
    connect(m_session.get(), &CardFileSession::encryptStateChanged, this, [this](bool isProtected) {
        if (QAction* encrypt = action(QStringLiteral("ac_FileEncrypt")))
            encrypt->setText(isProtected ? QStringLiteral("Decr&ypt") : QStringLiteral("Encr&ypt..."));
    });
    // The commands that depend on them follow history, bookmarks and groups.
    for (auto signal :
         {&CardFileSession::historyChanged, &CardFileSession::bookmarksChanged, &CardFileSession::groupsChanged})
        connect(m_session.get(), signal, this, &Tf_Main::updateCommands);
    // The session inserts markers through the editor.
    m_session->setMarkerInserter([this](CardRow& row, const QString& name) { m_editor->insertMarker(row, name); });
}

// ------------------------------------------------------- title and status

QString Tf_Main::getWindowTitle(const QString& path) const
{
    // With no file, the title is the bare program name.
    if (path.isEmpty())
        return "Brevann";
    // The file is named relative to the data folder, followed by the program name and version.
    return getDisplayName(path, getDataFolder(*m_options)) + " - " + "Brevann" + " " + BREVANN_VERSION;
}

void Tf_Main::UpdateFormTitle()
{
    const QString title = getWindowTitle(m_session->isOpen() ? m_session->dbFile() : QString());
    setWindowTitle(title);
    // An empty display name keeps Qt from adding an application name to the title.
    QApplication::setApplicationDisplayName(QString());
}

QString Tf_Main::statusText(int panel) const
{
    return m_statusBar->text(panel);
}

void Tf_Main::UpdateStatusBar()
{
    m_statusBar->update(*m_session);
}

// ------------------------------------------------------- session follows

void Tf_Main::onFileChanged()
{
    UpdateFormTitle();
    // The listener follows the open file; with no file, the empty path stops listening.
    m_instance->listen(m_session->isOpen() ? m_session->dbFile() : QString());
}

void Tf_Main::onListRebuilt()
{
    // The box shows the filter in effect, also when the session cleared it
    // (Esc, "Clear Filter", going to a card the filter hid).
    if (m_filter->text() != m_session->filterText()) {
        // Blocked so the restored text does not emit textChanged and feed back into the session's
        // filter.
        const QSignalBlocker blocker(m_filter);
        m_filter->setText(m_session->filterText());
    }
    // The model learns of the rebuild before the list syncs its selection from the session.
    m_list->cardModel()->rebuilt();
    m_list->syncFromSession();
    setCardVisible(m_session->currentCard() != nullptr);
    applyCardColour();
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
    if (m_taskPanel)
        m_taskPanel->advancedSearchPage()->markFoundWords();
    disableControlsIfLocked();
    applyCardColour();
    updateHeader();
    UpdateStatusBar();
}

void Tf_Main::setCardVisible(bool visible)
{
    // While the wait label shows, the card view stays as it is; setBusy switches it back.
    if (m_cardStack->currentWidget() == m_waitLabel)
        return;
    m_cardStack->setCurrentWidget(visible ? m_cardPane : static_cast<QWidget*>(m_emptyCard));
}

void Tf_Main::updateHeader()
{
    const CardRow* card = m_session->currentCard();
    m_header->setTitle(card ? card->title : QString());
    // The unlock button shows only for a locked card that is not temporarily unlocked, and only
    // when the option allows it.
    m_header->setUnlockVisible(card && card->isLocked() && !m_session->temporaryUnlocked()
                               && m_options->chb_header_unlockButton);
}

void Tf_Main::disableControlsIfLocked()
{
    updateCommands();
    m_editor->updateEditable();
    // The ruler is usable only while the current card can be edited.
    m_ruler->setEnabled(m_session->CanEditCard());
    m_header->setUnlockVisible(m_session->IscardLocked() && !m_session->temporaryUnlocked()
                               && m_options->chb_header_unlockButton);
}

void Tf_Main::disableControlsIfDbReadOnly()
{
    updateCommands();
    m_taskPanel->cardIcons()->setEnabled(m_session->isOpen() && !m_session->isReadOnly());
    m_taskPanel->stylesPage()->setWritable(m_session->isOpen() && !m_session->isReadOnly());
}

void Tf_Main::cardStylesChanged()
{
    // The first style of the sheet is the style new cards get.
    m_session->setNewCardStyle(m_cardStyles->at(0));
    m_taskPanel->stylesPage()->reloadList();
}

void Tf_Main::applyCardColour()
{
    // Not held back while a run changes cards: the run's last move leaves
    // the card it shows, and the editor must have that card's colour then,
    // not the one of a card the run passed on its way.
    const CardRow* card = m_session->currentCard();
    // A negative c_color means the card uses the default: for example -1 gives defaultColor.
    const int color = card && card->c_color >= 0 ? card->c_color : defaultColor;
    // The Windows colour integer is turned into a QColor, with Base as the role a system colour
    // resolves against.
    m_editor->setCardColor(colorFromWindows(color, QPalette::Base));
    m_taskPanel->cardProperties()->setDefaultColor(defaultColor);
}

void Tf_Main::closeWhenIdle()
{
    // A close during a run is remembered and carried out by setBusy when the run ends.
    if (m_busy) {
        m_closeWhenIdle = true;
        return;
    }
    close();
}

void Tf_Main::setBusy(bool busy)
{
    m_busy = busy;
    if (!busy && m_closeWhenIdle) {
        // After the run has returned to the window's own event loop.
        m_closeWhenIdle = false;
        QTimer::singleShot(0, this, [this] { closeWhenIdle(); });
    }
    // The whole splitter is disabled during a run, so no input reaches list or card.
    m_splitter->setEnabled(!busy);
    if (busy) {
        m_cardStack->setCurrentWidget(m_waitLabel);
    } else {
        // The card pane goes up first, so setCardVisible's wait-label check does not return early.
        m_cardStack->setCurrentWidget(m_cardPane);
        setCardVisible(m_session->currentCard() != nullptr);
        // Changes the empty-card text once, after the first run ends.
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
    // When the filter matches a card, Enter moves focus to the list; a new card is offered only
    // when no card is current.
    if (m_session->currentCard()) {
        m_list->setFocus();
        return;
    }
    if (m_prompts->confirmYesNo("Add Card \"" + text + "\"?") && m_session->AddNewCard(text)) {
        // Signals blocked so clearing the box does not reach the session's filter.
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
    // For Left, a horizontal box gets the tabs then the list with stretch 1. For Bottom, a
    // vertical box gets the list with stretch 1 then the tabs.
    const bool before = position == GroupTabs::Left || position == GroupTabs::Top;
    layout->addWidget(before ? static_cast<QWidget*>(m_groupTabs) : m_list, before ? 0 : 1);
    layout->addWidget(before ? static_cast<QWidget*>(m_list) : m_groupTabs, before ? 1 : 0);
}

void Tf_Main::applyLooksFromOptions()
{
    m_effects->setTabsFromOptions();
    m_effects->setFilterLookFromOptions();
    m_effects->setLvStyleFromOptions();
    m_effects->setListAlignFromOptions();
    m_effects->setBiDiFromOptions();
    m_effects->setRulerUnitsFromOptions();
    // Display and program units both take the one units value from the options.
    m_ruler->setUnitsDisplay(m_effects->rulerUnits());
    m_ruler->setUnitsProgram(m_effects->rulerUnits());
    // Read after the list look is applied, so the icon page matches the list's new background.
    m_taskPanel->cardIcons()->setListBackground(m_list->palette().color(QPalette::Base));
}

void Tf_Main::UpdateFromOptions(const Options& before)
{
    // The selection is stored before the filter and order change and restored after the filter is
    // applied again.
    m_session->storeSelectedCards();
    applyLooksFromOptions();
    m_effects->setSortingFromOptions();
    m_effects->setInitialDirs();
    // The default colour is recomputed from the options, given the current one.
    defaultColor = m_effects->defaultColorFromOptions(defaultColor);
    m_filter->fromStartAction()->setChecked(m_options->chb_filterFromStart);
    // The list already holds the file's rows in the new order and filter:
    // reading them all again would hold the window for a second on a large
    // file and show nothing new.
    m_session->applyTitleFilter();
    m_session->restoreSelectedCards();
    applyCardColour();
    updateHeader();
    // Given the options from before the change, so it can decide whether the cards need
    // rebuilding.
    CardRebuild(*m_session).runIfNeeded(before);
}

// ----------------------------------------------------------- task panel

void Tf_Main::setTaskPanelVisible(bool visible)
{
    m_taskPanel->setPanelVisible(visible);
}

void Tf_Main::goToTaskByCaption(const QString& caption)
{
    m_taskPanel->showPage(caption);
}

// ------------------------------------------------------------ file commands

void Tf_Main::Open_file(const QString& path)
{
    m_session->Open_file(path);
}

void Tf_Main::Open_qvmdb_dlg(const QString& path)
{
    m_session->Open_qvmdb(path, false, false);
}

void Tf_Main::showAbout()
{
    m_prompts->showInfo(QStringLiteral("Brevann %1\nA card-file notebook: cards with rich text, kept in one file.")
                            .arg(BREVANN_VERSION));
}

void Tf_Main::cmdNewCard()
{
    if (!m_session->isOpen())
        return;
    const auto title = m_prompts->inputBox("New Card", "Enter card title");
    // A cancelled prompt creates no card.
    if (!title)
        return;
    if (m_session->AddNewCard(*title)) {
        setCardVisible(true);
        m_editor->setFocus();
    }
}

// ---------------------------------------------------------- one instance

QString Tf_Main::instanceKey(const QString& path)
{
    return SingleInstance::instanceKey(path);
}

bool Tf_Main::isFileOpenElsewhere(const QString& path, bool terminate)
{
    // When no other window answers, the file is free and false lets the open go on.
    if (!SingleInstance::raiseOther(path))
        return false;
    m_prompts->showInfo("File is already opened");
    if (terminate) {
        // m_closed makes a later shutdown return at once without saving. The exit is queued, so
        // this call returns to the session first.
        m_closed = true;
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    return true;
}

// -------------------------------------------------------- start and end

void Tf_Main::keepOnScreen()
{
    // A window saved on a monitor that is gone comes back on the nearest one.
    // (One saved larger than the screen is fitted to it as its state is
    // loaded, and again with its frame when first shown.)
    const QRect frame = frameGeometry();
    // A window overlapping any screen's available area is left where it is.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(frame))
            return;
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Only shrinks: on an area of 1920x1040, a 2000x1100 window becomes 1720x880 and is placed 100
    // and 80 pixels inside the area's corner.
    resize(qMin(width(), area.width() - 200), qMin(height(), area.height() - 160));
    move(area.left() + 100, area.top() + 80);
}

void Tf_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Runs on the first show only.
    if (!m_startupDone) {
        m_startupDone = true;
        // Now with its frame: the title bar stays in reach.
        fitToScreen(*this);
        // Queued so the window finishes showing before the file is opened.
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
    noticeMissingFolders(m_missingFolders, *m_prompts);
    // The first command-line argument, or empty when there is none, is passed with the last used
    // file for the session to choose from.
    m_session->openStartupFile(m_arguments.value(1), m_lastUsedFile);
}

void Tf_Main::loadMainSettings()
{
    m_settings->load();
    // Copied after loading, for openStartupFile.
    m_lastUsedFile = m_settings->lastUsedFile();
}

void Tf_Main::saveMainSettings()
{
    m_settings->save();
}

bool Tf_Main::shutdown()
{
    // A second call returns at once, as does a call after isFileOpenElsewhere has ended the
    // program.
    if (m_closed)
        return true;
    m_closed = true;
    // Leave steps, tables and connection closed; "Database" keeps the path,
    // so the settings remember the last used file.
    m_session->closeFile();
    saveMainSettings();
    if (headerStylesModified) {
        // Shown around the header styles save.
        m_prompts->progressOpen("Save header styles", 100, 1);
        QString why;
        if (!m_headerStyles->save(&why))
            m_prompts->showError(why);
        m_prompts->progressClose();
    }
    // The clipboard file is deleted only when the option asks for it.
    if (m_options->chb_cleanClipboard)
        deleteFileIfExists(getClipboardFile());
    m_instance->close();
    return true;
}

void Tf_Main::closeEvent(QCloseEvent* event)
{
    shutdown();
    // The close is accepted in every case; shutdown cannot stop it.
    event->accept();
}

}  // namespace brevann
