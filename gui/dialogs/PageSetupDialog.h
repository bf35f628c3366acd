#pragma once

#include <QDialog>

#include "export/print/PageSetup.h"

class QDoubleSpinBox;
class QLineEdit;

namespace brevann {

// "Page Setup": the margins (in millimetres) and the page header of printed
// cards, the preview and PDF exports.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    PageSetupDialog(const PageSetup& setup, QWidget* parent = nullptr);

    PageSetup pageSetup() const;

private:
    QDoubleSpinBox* addMargin(const char* objectName);

    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_right = nullptr;
    QDoubleSpinBox* m_bottom = nullptr;
    QLineEdit* m_header = nullptr;
};

}  // namespace brevann
