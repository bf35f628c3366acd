#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brevann {

class CardFileSession;

// The "Group properties" task-panel page: the title and notes of the group
// the session shows, whether the file opens on it, and the buttons "New
// Group" and "Delete Group" (the window asks for a title and runs them).
// With no group shown only "Group not selected" and "New Group" remain.
class GroupPropertiesPage : public QWidget {
    Q_OBJECT

public:
    explicit GroupPropertiesPage(CardFileSession& session, QWidget* parent = nullptr);

    // Shows the shown group's fields (storing what was typed for the group
    // shown before).
    void refresh();
    // The uid of the group whose fields are shown; empty for none.
    QString shownGroup() const { return m_groupUid; }

    // True while the page sets the start-up check box itself, so the change
    // is not taken for the user's click.
    bool changing_but_not_clicking_chb_startupGroup = false;

    QLabel* notSelectedLabel() const { return m_notSelected; }
    QWidget* fieldPanel() const { return m_fields; }
    QLineEdit* titleEdit() const { return m_title; }
    QPlainTextEdit* notesEdit() const { return m_notes; }
    QCheckBox* startupBox() const { return m_startup; }
    QPushButton* newGroupButton() const { return m_newGroup; }
    QPushButton* deleteGroupButton() const { return m_deleteGroup; }

signals:
    void newGroupRequested();
    void deleteGroupRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commitEdits();
    void commitTitle();
    void commitNotes();
    void startupClicked(bool checked);

    CardFileSession& m_session;
    QString m_groupUid;
    QString m_shownTitle;
    bool m_refreshing = false;
    // The notes were changed since they were shown or stored.
    bool m_notesEdited = false;

    QLabel* m_notSelected;
    QWidget* m_fields;
    QLineEdit* m_title;
    QPlainTextEdit* m_notes;
    QCheckBox* m_startup;
    QPushButton* m_newGroup;
    QPushButton* m_deleteGroup;
};

}  // namespace brevann
