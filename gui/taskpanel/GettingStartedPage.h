#pragma once

#include <QWidget>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

namespace brevann {

class CardFileSession;
class Options;

// The "Getting started" task-panel page: the recently used card files, the
// card files of the data folder, and the commands to make a new file or open
// the sample. The page only tells the main window what the user asked for;
// the main window opens files and folders.
class GettingStartedPage : public QWidget {
    Q_OBJECT

public:
    // The data role of a Recent files entry that holds its slot number.
    static constexpr int SlotRole = Qt::UserRole;

    GettingStartedPage(CardFileSession& session, Options& options, QWidget* parent = nullptr);

    // Rebuilds the Recent files list from the live slots below the
    // option's count and sizes its panel to fit them.
    void fillRecentList();
    // Rebuilds the Available files list from the data folder.
    void fillAvailableFiles();
    // Both lists, then the division of the height between them.
    void refreshStartLists();

    // Prepares the context menu of list (the Recent or the Available files
    // list): its commands then act on that list's selected entry.
    QMenu* contextMenuFor(QListWidget* list);

    // The file an entry stands for: the slot's path for a Recent files
    // entry, data folder + text + ".qvmdb" for an Available files entry.
    QString entryPath(QListWidget* list, QListWidgetItem* item) const;

    QListWidget* recentList() const { return m_recent; }
    QListWidget* availableList() const { return m_available; }
    QWidget* recentPanel() const { return m_recentPanel; }
    QWidget* availablePanel() const { return m_availablePanel; }
    QMenu* recentMenu() const { return m_recentMenu; }
    QMenu* availableMenu() const { return m_availableMenu; }
    QPushButton* newFileButton() const { return m_newFile; }
    QPushButton* sampleButton() const { return m_sample; }

signals:
    // Open this card file in this window.
    void openRequested(const QString& path);
    // Show this folder (the one holding the chosen file) in the file manager.
    void openFolderRequested(const QString& folder);
    // Open this card file in another instance of the program.
    void openInNewWindowRequested(const QString& path);
    // Recent-file slots were emptied: the open file is to be put back into
    // slot 0 and the lists refreshed.
    void recentFilesEdited();
    void newFileRequested();
    void sampleTutorialRequested();

private:
    QListWidget* makeList(const char* name);
    QWidget* makePanel(const char* name, const QString& caption, QListWidget* list);
    void recentClicked(QListWidgetItem* item);
    void availableClicked(QListWidgetItem* item);
    QListWidgetItem* menuEntry() const;
    void goToFolder();
    void openInNewWindow();
    void deleteLink();
    void deleteAllLinks();

    CardFileSession& m_session;
    Options& m_options;

    QPushButton* m_newFile;
    QPushButton* m_sample;
    QListWidget* m_recent;
    QListWidget* m_available;
    QWidget* m_recentPanel;
    QWidget* m_availablePanel;
    QMenu* m_recentMenu;
    QMenu* m_availableMenu;
    QAction* m_refreshAction;
    QAction* m_gotoFolderAction;
    QAction* m_openInNewWindowAction;
    QAction* m_deleteLinkAction;
    QAction* m_deleteAllLinksAction;
    // The list whose context menu was opened last.
    QListWidget* m_menuList = nullptr;
};

}  // namespace brevann
