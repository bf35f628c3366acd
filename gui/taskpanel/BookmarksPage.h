#pragma once

#include <QWidget>

class QAction;
class QMenu;
class QTableWidget;

namespace brevann {

class CardFileSession;

// The "Bookmarks" task-panel page: the ten bookmarks as a grid of their
// number and the title of their card (empty when the card is not in view),
// in the order of the number keys, 1 to 9 and then 0. Clicking a row, or
// moving to it with the keys, goes to its card; the context menu sets the
// bookmark of the row to the current card or deletes it.
class BookmarksPage : public QWidget {
    Q_OBJECT

public:
    explicit BookmarksPage(CardFileSession& session, QWidget* parent = nullptr);

    // The bookmark number shown in a row, and the row of a number.
    static int numberOfRow(int row);
    static int rowOfNumber(int number);

    void refresh();
    // Puts the cursor on the first row without going there.
    void resetCursor();

    QTableWidget* grid() const { return m_grid; }
    QMenu* contextMenu() const { return m_menu; }
    QAction* setCurrentAction() const { return m_setCurrent; }
    QAction* deleteAction() const { return m_delete; }

private:
    void rowChosen(int row);
    void showMenu(const QPoint& at);
    int cursorNumber() const;

    CardFileSession& m_session;
    QTableWidget* m_grid;
    QMenu* m_menu;
    QAction* m_setCurrent;
    QAction* m_delete;
    bool m_refreshing = false;
};

}  // namespace brevann
