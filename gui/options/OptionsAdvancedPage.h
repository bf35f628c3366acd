#pragma once

#include "gui/options/OptionsPage.h"

class QLineEdit;

namespace brevann {

// Page "Advanced": the custom date-time pattern with its live sample, the
// HTML form of cards, the longest stored text and the HTML copy kept for
// Android.
class OptionsAdvancedPage : public OptionsPage {
    Q_OBJECT
public:
    explicit OptionsAdvancedPage(QWidget* parent = nullptr);

    void load(const Options& options) override;
    void store(Options& options) const override;

    // Shows the current time in the pattern being edited; a pattern Qt
    // cannot use shows the locale's format and says so.
    void refreshDateTimeSample();

private:
    QLineEdit* m_customDt;
    QLabel* m_dtSample;
    QLabel* m_dtMessage;
    QCheckBox* m_useCss;
    QCheckBox* m_markersAsText;
    QCheckBox* m_removePictures;
    QSpinBox* m_maxStringSize;
    QCheckBox* m_keepHtml;
    QSpinBox* m_largeFileSize;
};

}  // namespace brevann
