#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QColor;
class QListWidget;
class QPushButton;

namespace brevann {

// The "Card icons" page of the task panel: the list of card icons, the
// buttons that give the selected cards an icon or take it away, and the
// check box of the "Card Icons" command. It only asks; the main window
// applies the icon to the selected cards.
class CardIconsPage : public QWidget {
    Q_OBJECT

public:
    explicit CardIconsPage(QWidget* parent = nullptr);

    // The icon list takes the card list's background colour.
    void setListBackground(const QColor& colour);

    // The command whose checked state the check box shows and toggles;
    // nullptr unbinds it.
    void setShowIconsAction(QAction* action);

    QListWidget* iconList() const { return lv_cardIcons; }

signals:
    // An icon number 0 to cardIconCount() - 1, or -1 for no icon.
    void setIconRequested(int number);

private:
    void requestChosenIcon();
    void showActionState();
    void checkBoxClicked(bool checked);

    QListWidget* lv_cardIcons;
    QPushButton* b_setIcon;
    QPushButton* b_resetIcon;
    QCheckBox* chb_showCardIcons;
    QPointer<QAction> showIconsAction;
};

}  // namespace brevann
