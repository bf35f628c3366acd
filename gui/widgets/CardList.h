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

public:
    CardList(CardFileSession& session, QWidget* parent = nullptr);

    CardListModel* cardModel() const { return m_model; }
    // Puts the session's selection and current card into the view.
    void syncFromSession();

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
    CardFileSession& m_session;
    CardListModel* m_model;
    bool m_syncing = false;
};

}  // namespace brevann
