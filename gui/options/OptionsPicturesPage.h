#pragma once

#include "gui/options/OptionsPage.h"

namespace brevann {

// Page "Pictures": the width limit and the JPEG quality applied to inserted,
// pasted and dropped pictures. A value and its note are enabled only while
// its check box is on.
class OptionsPicturesPage : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsPicturesPage(QWidget* parent = nullptr);

    void load(const Options& options) override;
    void store(Options& options) const override;

private:
    void updateEnabled();

    QCheckBox* m_maxWidth;
    QSpinBox* m_maxWidthValue;
    QLabel* m_maxWidthNote;
    QCheckBox* m_compress;
    QSpinBox* m_compressValue;
    QLabel* m_compressNote;
};

}  // namespace brevann
