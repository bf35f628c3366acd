#pragma once

#include <QLineEdit>

class QAction;

namespace brevann {

// The title filter box `e_Filter` above the card list. Typing filters;
// Esc clears; Enter goes to the list (or offers to add a card titled as
// typed when nothing matches); Down and F6 go to the list.
class FilterBox : public QLineEdit {
    Q_OBJECT

public:
    explicit FilterBox(QWidget* parent = nullptr);

    // The context menu's "Match start of Title" item (mi_filter_fromStart).
    QAction* fromStartAction() const { return m_fromStart; }

signals:
    void clearRequested();
    void enterPressed();
    void focusListRequested();
    void taskPanelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QAction* m_fromStart;
};

}  // namespace brevann
