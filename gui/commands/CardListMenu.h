#pragma once

#include <QObject>

class QMenu;
class QPoint;
class QWidget;

namespace brevann {

class CardFileSession;
class CardList;
class CommandTable;
class Options;

// The card list's context menu: the commands of its layout, the "Sort by"
// choice and the groups the selected cards may be assigned to.
class CardListMenu : public QObject {
    Q_OBJECT

public:
    // The "Sort by" menu is window's child, so it lives as long as the window.
    CardListMenu(QWidget* window, CardFileSession& session, Options& options, const CommandTable& commands,
                 CardList* list);

    QMenu* sortMenu() const { return m_sortMenu; }
    // Shows the menu at a point of the list's viewport and runs the choice.
    void show(const QPoint& at);
    // Puts the menu's entries into menu, as show() shows them.
    void fill(QMenu* menu);

private:
    void fillAssignToGroup(QMenu* menu);

    CardFileSession& m_session;
    Options& m_options;
    const CommandTable& m_commands;
    CardList* m_list;
    QMenu* m_sortMenu = nullptr;
};

}  // namespace brevann
