#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace brevann {

class CardFileSession;
class ColorBox;

// The "Card properties" task-panel page: the current card's title, time
// stamps, phone number, location, lock and colour. The fields follow the
// session's current card; what the user types goes back through the session,
// which stores it.
class CardPropertiesPage : public QWidget {
    Q_OBJECT

public:
    explicit CardPropertiesPage(CardFileSession& session, QWidget* parent = nullptr);

    // The colour shown for a card without a colour of its own (a Windows
    // colour value from the options).
    void setDefaultColor(int color);
    int defaultColor() const { return m_defaultColor; }

    // Reads the current card into the fields and sets which of them may be
    // edited (after a temporary unlock, for instance).
    void refresh();
    // Refills "Member of groups:" for the current card.
    void refreshGroups();

    // The controls, for the main window's state keeping and for tests.
    QWidget* fieldPanel() const { return m_fields; }
    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* createdEdit() const { return m_created; }
    QLineEdit* modifiedEdit() const { return m_modified; }
    QLineEdit* phoneEdit() const { return m_phone; }
    QLineEdit* locationEdit() const { return m_location; }
    QCheckBox* lockedBox() const { return m_locked; }
    ColorBox* colorBox() const { return m_color; }
    QPushButton* defaultColorButton() const { return m_defaultColorButton; }
    QListWidget* groupList() const { return m_groups; }
    QPushButton* compressPicturesButton() const { return m_compressPictures; }

signals:
    // The user clicked "Locked" (the card is stored already): the header
    // and the unlock button are to be refitted.
    void lockedClicked();

private:
    void titleEditingFinished();
    void textEdited(QLineEdit* edit);
    void lockedClick(bool checked);
    void colorChosen(int color);
    void defaultColorClick();
    void groupItemChanged(QListWidgetItem* item);

    CardFileSession& m_session;
    int m_defaultColor;
    // Set while the page writes into its own controls, so their change
    // signals are not taken for the user's.
    bool m_refreshing = false;

    QWidget* m_fields;
    QLineEdit* m_title;
    QLineEdit* m_created;
    QLineEdit* m_modified;
    QLineEdit* m_phone;
    QLineEdit* m_location;
    QCheckBox* m_locked;
    ColorBox* m_color;
    QPushButton* m_defaultColorButton;
    QListWidget* m_groups;
    QPushButton* m_compressPictures;
};

}  // namespace brevann
