#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "services/WindowsColor.h"
#include "settings/DefaultStyle.h"

class QAction;
class QComboBox;
class QLabel;
class QLocalServer;
class QMenu;
class QStackedWidget;
class QSplitter;
class QToolButton;

namespace brevann {

class CardEditor;
class CardFileSession;
class CardHeader;
class CardIconsPage;
class CardList;
class CardPropertiesPage;
class FilePropertiesPage;
class FilterBox;
class BookmarksPage;
class GettingStartedPage;
class GroupPropertiesPage;
class GroupTabs;
class HistoryPage;
class GuiPrompts;
class HeaderStylePage;
class HeaderStyles;
class Options;

// The main window: one card file, its card list with the filter box, the
// current card with its header and editor, the task panel and the status
// bar. The rules live in the session; this class wires widgets to it.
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

    int defaultColor = kNoColor;
    bool headerStylesModified = false;
    // The last used file as loaded from the settings.
    QString lastUsedFile() const { return m_lastUsedFile; }

    QAction* action(const QString& name) const;
    CardList* cardList() const { return m_list; }
    FilterBox* filterBox() const { return m_filter; }
    CardEditor* editor() const { return m_editor; }
    CardHeader* header() const { return m_header; }

    // Shows the task panel on the page with that caption (any case).
    void goToTaskByCaption(const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createActions();
    void createCardCommands();
    void createImportCommands();
    void createExportCommands();
    // Asks for a target in the export folder, the open file's name preset,
    // and writes the cards the list shows.
    void cmdExport(const QString& filter, const QString& suffix);
    // Writes the cards in view by the extension of path (as typed).
    void exportFile(const QString& path);
    static int bookmarkNumber(const QAction* action);
    void onSetBookmark(QAction* command);
    void onGoToBookmark(QAction* command);
    void updateHistoryCommands();
    void updateBookmarkCommands();
    void updateGroupCommands();
    void showCardListMenu(const QPoint& at);
    void createMenus();
    void createWidgets();
    void createTaskPanel();
    void connectSession();
    QAction* addAction(const QString& name, const QString& caption, const QKeySequence& shortcut = {},
                       bool checkable = false);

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
    void refreshRecentFiles();
    void syncRecentActionsFromSession();
    void syncSessionFromRecentActions();
    void updateSaveCommand();
    // The filter box and card list take the looks the options hold.
    void applyLooksFromOptions();
    void placeGroupTabs(int position);
    void setTaskPanelVisible(bool visible);
    void listenForOtherInstances();
    void keepOnScreen();

    void cmdNewCard();
    void cmdOpen();
    void cmdSaveAs();
    void cmdRestore();
    void cmdSampleTutorial();
    void openInNewWindow(const QString& path);

    QStringList m_arguments;
    std::unique_ptr<Options> m_options;
    std::unique_ptr<GuiPrompts> m_prompts;
    std::unique_ptr<CardFileSession> m_session;
    std::unique_ptr<HeaderStyles> m_headerStyles;
    QString m_lastUsedFile;
    DefaultStyle m_defaultStyle;
    bool m_startupDone = false;
    bool m_startupOpened = false;
    bool m_closed = false;
    bool m_busyOnce = false;

    QSplitter* m_splitter = nullptr;
    QWidget* m_listPanel = nullptr;
    FilterBox* m_filter = nullptr;
    CardList* m_list = nullptr;
    QWidget* m_listArea = nullptr;
    GroupTabs* m_groupTabs = nullptr;
    GroupPropertiesPage* m_groupProperties = nullptr;
    HistoryPage* m_historyPage = nullptr;
    BookmarksPage* m_bookmarksPage = nullptr;
    QStackedWidget* m_cardStack = nullptr;
    QWidget* m_cardPane = nullptr;
    QToolButton* m_emptyCard = nullptr;
    QLabel* m_waitLabel = nullptr;
    CardHeader* m_header = nullptr;
    CardEditor* m_editor = nullptr;
    QToolButton* m_taskToggle = nullptr;
    QWidget* m_taskPanel = nullptr;
    QComboBox* m_taskChooser = nullptr;
    QStackedWidget* m_taskPages = nullptr;
    GettingStartedPage* m_gettingStarted = nullptr;
    CardPropertiesPage* m_cardProperties = nullptr;
    FilePropertiesPage* m_fileProperties = nullptr;
    CardIconsPage* m_cardIcons = nullptr;
    HeaderStylePage* m_headerStylePage = nullptr;
    QMenu* m_reopenMenu = nullptr;
    QMenu* m_openDropDown = nullptr;
    QMenu* m_sortMenu = nullptr;
    QList<QLabel*> m_statusPanels;
    QLocalServer* m_server = nullptr;
};

}  // namespace brevann
