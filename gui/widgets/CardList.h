#pragma once

#include <QListView>

namespace brevann {

class CardFileSession;
class CardListModel;

// The card list `lv`: one column of titles over CardListModel, several
// rows selectable, renamed in place, dragged onto group tabs. Its selection
// and current row follow the session and drive it, never both at once.
class CardList : public QListView {
    Q_OBJECT
    // The option "Grid": a line under each entry (kept with the window's
    // state under this name).
    Q_PROPERTY(bool gridLines READ gridLines WRITE setGridLines)

public:
    CardList(CardFileSession& session, QWidget* parent = nullptr);

    CardListModel* cardModel() const { return m_model; }
    // Puts the session's selection and current card into the view and
    // scrolls the current row into sight. A view that already shows them is
    // left alone, so a selection the user is extending keeps its anchor.
    void syncFromSession();

    bool gridLines() const;
    void setGridLines(bool on);

signals:
    void focusEditorRequested();
    void deleteRequested();
    void firstRequested();
    void lastRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // Whatever moved the session's current card or selection, the view
    // follows once the move is over; also after a move the view itself
    // asked for, as storing the card left may have read the list again.
    void scheduleSync();
    void runScheduledSync();
    // The session's selected rows as one range per run.
    QItemSelection sessionSelection() const;

    CardFileSession& m_session;
    CardListModel* m_model;
    bool m_syncing = false;  // the view takes the session's state
    bool m_syncScheduled = false;
};

}  // namespace brevann
