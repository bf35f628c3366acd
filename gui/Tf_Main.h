#pragma once

#include <QMainWindow>
#include <memory>

#include "services/WindowsColor.h"

class QAction;
class QTextDocument;
class QLabel;
class QStackedWidget;
class QSplitter;
class QToolBar;
class QToolButton;

namespace brevann {

class CardEditor;
class ExportRun;
class CardFileSession;
class CardHeader;
class CardList;
class CardListMenu;
class CommandTable;
class FileCommands;
class FilterBox;
class GroupTabs;
class GuiPrompts;
class HeaderStyles;
class StyleSheet;
class MainSettings;
class MainStatusBar;
class PrintCommands;
class Options;
class OptionsEffects;
class RecentFilesMenu;
class Ruler;
class SingleInstance;
class TaskPanel;

// The main window: one card file, its card list with the filter box, the
// current card with its header and editor, the task panel and the status
// bar. The rules live in the session and the commands in their table; this
// class assembles the parts and wires widgets to the session.
class Tf_Main : public QMainWindow {
    Q_OBJECT

public:
    explicit Tf_Main(const QStringList& arguments, QWidget* parent = nullptr);
    ~Tf_Main() override;

    CardFileSession& session() { return *m_session; }
    GuiPrompts& prompts() { return *m_prompts; }
    Options& options() { return *m_options; }

    // "<display name> - Brevann <version>"; "Brevann" without a file.
    QString getWindowTitle(const QString& path) const;
    void UpdateFormTitle();
    void UpdateStatusBar();
    QString statusText(int panel) const;

    // Start-up: the command-line file, or the one the options choose. Runs
    // once per window (the first show asks for it too).
    void openStartupFile();
    // Another instance shows path: raise it, tell the user, maybe end.
    bool isFileOpenElsewhere(const QString& path, bool terminate);
    // Local socket name of a card file: one instance per file.
    static QString instanceKey(const QString& path);

    void Open_file(const QString& path);
    void Open_qvmdb_dlg(const QString& path);

    void loadMainSettings();
    void saveMainSettings();
    // Closes as the close button does: the leave steps, settings, clean-up.
    bool shutdown();
    // Closes now, or, while a run (an import, an export, a cleanup) is at
    // work, as soon as it has ended: closing the file under a run would
    // pull the card file from under it.
    void closeWhenIdle();

    int defaultColor = kNoColor;
    bool headerStylesModified = false;
    // The last used file as loaded from the settings.
    QString lastUsedFile() const { return m_lastUsedFile; }

    QAction* action(const QString& name) const;
    const CommandTable& commands() const { return *m_commands; }
    CardList* cardList() const { return m_list; }
    FilterBox* filterBox() const { return m_filter; }
    CardEditor* editor() const { return m_editor; }
    CardHeader* header() const { return m_header; }
    GroupTabs* groupTabs() const { return m_groupTabs; }
    QToolBar* mainToolBar() const { return m_toolBar; }
    QToolBar* tablesToolBar() const { return m_tablesToolBar; }
    Ruler* ruler() const { return m_ruler; }
    FileCommands& fileCommands() { return *m_fileCommands; }
    PrintCommands& printCommands() { return *m_printCommands; }
    RecentFilesMenu& recentFiles() { return *m_recentFiles; }

    // The card editor's style templates; style 0 is the style of new cards.
    StyleSheet& cardStyles() { return *m_cardStyles; }
    // After the templates changed: new cards and the Styles page follow.
    void cardStylesChanged();
    TaskPanel* taskPanel() const { return m_taskPanel; }
    CardListMenu* cardListMenu() const { return m_cardListMenu; }

    // Shows the task panel on the page with that caption (any case).
    void goToTaskByCaption(const QString& caption);
    void setTaskPanelVisible(bool visible);
    // Sets every command's enabled and visible state from its rule.
    void updateCommands();
    // Applies the options to the window after the options dialog closed
    // with OK; before: the options as they were when it opened. Rebuilds the
    // stored cards when an option that shapes them changed.
    void UpdateFromOptions(const Options& before);
    OptionsEffects& optionsEffects() { return *m_effects; }

    // The options dialog on the page shown last, or on the View page at
    // subPage; OK stores and applies the options.
    void OptionsExecute(int subPage = -1);

    // The program's name, version and purpose.
    void showAbout();

    // Asks for a title and adds the card.
    void cmdNewCard();
    // Where an export's save dialog starts: the export folder, the Android
    // folder, or (for a format without a folder of its own) where the Save
    // As dialog starts.
    enum class ExportFolder { Export, Android, SaveAs };
    // Asks for a target, the open file's name preset, and exports to it.
    void cmdExport(const QString& filter, const QString& suffix, ExportFolder folder = ExportFolder::Export);
    // "Process cards", then the chosen cards joined into the buffer that
    // printing and its preview use; false on Cancel or an error shown. The
    // buffer keeps them until the next join.
    bool joinCards();
    const QTextDocument* joinedCards() const { return m_joined; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes the cards in view by the extension of path (as typed).
    void exportFile(const QString& path);
    // The export run with the header the card view shows.
    ExportRun exportRun();
    void createMenus();
    void createWidgets();
    void connectTaskPanel();
    void connectSession();

    void onFileChanged();
    void onListRebuilt();
    void onCurrentCardChanged();
    void onFilterEnter();
    void showCurrentCard();
    void disableControlsIfLocked();
    void disableControlsIfDbReadOnly();
    void applyCardColour();
    void updateHeader();
    void setCardVisible(bool visible);
    void setBusy(bool busy);
    // The filter box and card list take the looks the options hold.
    void applyLooksFromOptions();
    void placeGroupTabs(int position);
    void keepOnScreen();

    QStringList m_arguments;
    std::unique_ptr<Options> m_options;
    std::unique_ptr<GuiPrompts> m_prompts;
    std::unique_ptr<CardFileSession> m_session;
    std::unique_ptr<HeaderStyles> m_headerStyles;
    std::unique_ptr<StyleSheet> m_cardStyles;
    std::unique_ptr<CommandTable> m_commands;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<PrintCommands> m_printCommands;
    std::unique_ptr<MainSettings> m_settings;
    std::unique_ptr<MainStatusBar> m_statusBar;
    std::unique_ptr<OptionsEffects> m_effects;
    QString m_lastUsedFile;
    QStringList m_missingFolders;  // given up at start, told once shown
    bool m_startupDone = false;
    bool m_startupOpened = false;
    bool m_closed = false;
    bool m_busyOnce = false;
    bool m_busy = false;
    bool m_closeWhenIdle = false;

    QSplitter* m_splitter = nullptr;
    QSplitter* m_listAndCard = nullptr;
    QWidget* m_listPanel = nullptr;
    FilterBox* m_filter = nullptr;
    CardList* m_list = nullptr;
    QWidget* m_listArea = nullptr;
    GroupTabs* m_groupTabs = nullptr;
    QStackedWidget* m_cardStack = nullptr;
    QWidget* m_cardPane = nullptr;
    QToolButton* m_emptyCard = nullptr;
    QLabel* m_waitLabel = nullptr;
    CardHeader* m_header = nullptr;
    CardEditor* m_editor = nullptr;
    TaskPanel* m_taskPanel = nullptr;
    QTextDocument* m_joined = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_tablesToolBar = nullptr;
    Ruler* m_ruler = nullptr;
    CardListMenu* m_cardListMenu = nullptr;
    RecentFilesMenu* m_recentFiles = nullptr;
    SingleInstance* m_instance = nullptr;
};

}  // namespace brevann
