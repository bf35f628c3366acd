#pragma once

#include "gui/options/OptionsPage.h"

namespace brevann {

// Page "General": sorting, file mode, filter, direction, recent files and
// what happens at start-up and exit.
class OptionsGeneralPage : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsGeneralPage(QWidget* parent = nullptr);

    void load(const Options& options) override;
    void store(Options& options) const override;

private:
    QComboBox* m_sortCards;
    QCheckBox* m_descending;
    QCheckBox* m_fileMode;
    QCheckBox* m_filterFromStart;
    QComboBox* m_bidi;
    QSpinBox* m_mruCount;
    QComboBox* m_openAtStartup;
    QCheckBox* m_goToLastUsedCard;
    QCheckBox* m_checkUpdates;
    QCheckBox* m_cleanClipboard;
};

}  // namespace brevann
