#pragma once

#include <QDialog>

#include "export/text/TextExportOptions.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brevann {

class RadioGroup;

// "Export to text file": which cards, the fields of the field line, Append
// and the card separation line. Made for each export, so it always opens
// with the defaults (nothing is kept).
class Tdlg_export_txt : public QDialog {
    Q_OBJECT

public:
    explicit Tdlg_export_txt(QWidget* parent = nullptr);

    // The choices as the controls show them.
    TextExportOptions options() const;
    void setOptions(const TextExportOptions& options);

    RadioGroup* cardsGroup() const { return m_cards; }
    QListWidget* fieldsList() const { return m_fields; }
    QCheckBox* appendBox() const { return m_append; }
    QCheckBox* separatorBox() const { return m_separator; }
    QLineEdit* separatorEdit() const { return m_separatorText; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    RadioGroup* m_cards;
    QListWidget* m_fields;
    QCheckBox* m_append;
    QCheckBox* m_separator;
    QLineEdit* m_separatorText;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace brevann
