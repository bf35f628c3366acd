#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace brevann {

class RadioGroup;

// "Process cards": which cards a printout or document export joins, and
// how. The choice is read from the user settings file when the dialog is
// made and written back on OK; Cancel writes nothing.
class Tdlg_selectCards : public QDialog {
    Q_OBJECT

public:
    // The items of "Select cards", in order.
    enum Selection { CurrentCard = 0, SelectedCards = 1, AllCards = 2 };

    explicit Tdlg_selectCards(QWidget* parent = nullptr);

    Selection selection() const;
    void setSelection(Selection selection);
    bool titlesOnly() const;
    bool pageBreaks() const;

    // Why the choice could not be kept on the last OK; empty when it was.
    QString saveError() const { return m_saveError; }

    RadioGroup* selectGroup() const { return m_select; }
    QCheckBox* titlesOnlyBox() const { return m_titlesOnly; }
    QCheckBox* pageBreaksBox() const { return m_pageBreaks; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void accept() override;

private:
    RadioGroup* m_select;
    QCheckBox* m_titlesOnly;
    QCheckBox* m_pageBreaks;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_saveError;
};

}  // namespace brevann
