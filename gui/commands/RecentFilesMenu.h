#pragma once

#include <QList>
#include <QObject>

class QMenu;
class QWidget;

namespace brevann {

class CardFileSession;
class CommandTable;

// The recent files in the File menu's "Reopen" and the Open button's
// drop-down. The session keeps the list; the slot commands (ac_FMRU_nn)
// carry it in the window's saved state, so the two are synced around
// loading and saving.
class RecentFilesMenu : public QObject {
    Q_OBJECT

public:
    // menus: the menus to fill; the first is disabled while empty.
    RecentFilesMenu(QWidget* window, CardFileSession& session, const CommandTable& commands, QList<QMenu*> menus);

    // Puts the open file first, then fills the menus with one entry per slot
    // whose file exists.
    void refresh();
    void syncActionsFromSession();
    void syncSessionFromActions();

signals:
    void openRequested(const QString& path);
    void refreshed();

private:
    CardFileSession& m_session;
    const CommandTable& m_commands;
    QList<QMenu*> m_menus;
};

}  // namespace brevann
