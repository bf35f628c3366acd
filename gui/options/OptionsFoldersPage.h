#pragma once

#include "gui/options/OptionsPage.h"

class QLineEdit;
class QToolButton;

namespace brevann {

// Page "Folders": the data, backup, export and Android folders, each a
// read-only field with a browse button and a "Default" box. A field is
// enabled only while its box is off; a box that is on, or an empty field,
// gets the default folder.
class OptionsFoldersPage : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsFoldersPage(QWidget* parent = nullptr);

    void load(const Options& options) override;
    void store(Options& options) const override;

    // Applies the folder rule to the four fields, the data folder first.
    void refreshFolders();

private:
    struct Row {
        QLineEdit* field;
        QCheckBox* useDefault;
        QToolButton* browse;
    };
    Row addRow(class QGridLayout* grid, int row, const char* field, const QString& label, const char* box);
    void browse(const Row& row, QString (Options::*defaultFolder)() const);

    Row m_data;
    Row m_backup;
    Row m_export;
    Row m_android;
};

}  // namespace brevann
