#pragma once

#include <QWidget>

class QTableWidget;

namespace brevann {

class CardFileSession;

// The "History" task-panel page: the visited cards as a one-column grid of
// titles (empty for a card not in view), the current entry marked in the
// row header. Clicking a row, or Enter on it, goes back to that entry.
class HistoryPage : public QWidget {
    Q_OBJECT

public:
    explicit HistoryPage(CardFileSession& session, QWidget* parent = nullptr);

    // The marker shown in the row header of the current entry.
    static QString currentMarker();

    // Refills the grid from the session's history.
    void refresh();

    QTableWidget* grid() const { return m_grid; }

private:
    void rowChosen(int row);

    CardFileSession& m_session;
    QTableWidget* m_grid;
    bool m_refreshing = false;
};

}  // namespace brevann
