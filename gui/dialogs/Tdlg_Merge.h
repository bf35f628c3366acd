#pragma once

#include <QDialog>

#include "session/Prompts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brevann {

class RadioGroup;

// "Duplicated cards": what to do with an incoming card whose title exists.
// There is no Cancel; closing the dialog in any way applies its settings.
class Tdlg_Merge : public QDialog {
    Q_OBJECT

public:
    explicit Tdlg_Merge(QWidget* parent = nullptr);

    // Shows the settings of dialog (title, proposal, earlier choices).
    void setSettings(const Prompts::DuplicateDialog& dialog);
    // The settings as the user left them.
    Prompts::DuplicateDialog settings() const;

    QLabel* titleLabel() const { return m_title; }
    QCheckBox* renameBox() const { return m_rename; }
    QLineEdit* renameEdit() const { return m_renameEdit; }
    RadioGroup* choiceGroup() const { return m_choice; }
    QCheckBox* addToGroupBox() const { return m_addToGroup; }
    QLineEdit* addToGroupEdit() const { return m_addToGroupEdit; }
    QCheckBox* doTheSameBox() const { return m_doTheSame; }
    QPushButton* okButton() const { return m_ok; }

private:
    void updateEnabling();

    QString m_clashTitle;
    QLabel* m_title;
    QCheckBox* m_rename;
    QLineEdit* m_renameEdit;
    RadioGroup* m_choice;
    QCheckBox* m_addToGroup;
    QLineEdit* m_addToGroupEdit;
    QCheckBox* m_doTheSame;
    QPushButton* m_ok;
};

}  // namespace brevann
