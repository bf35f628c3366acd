#pragma once

#include <QDialog>

#include "gui/editor/TableEditing.h"

class QSpinBox;
class QDoubleSpinBox;

namespace brevann {

class ColorBox;

// The look of a whole table (also the size of a new one): border width,
// cell padding and spacing, width as a share of the page.
class TablePropertiesDialog : public QDialog {
    Q_OBJECT

public:
    // With size: rows and columns are asked too (inserting a table).
    TablePropertiesDialog(const TableLook& look, bool size, QWidget* parent = nullptr);

    TableLook look() const;
    int rows() const;
    int columns() const;

private:
    QSpinBox* m_rows = nullptr;
    QSpinBox* m_columns = nullptr;
    QDoubleSpinBox* m_border;
    QDoubleSpinBox* m_padding;
    QDoubleSpinBox* m_spacing;
    QSpinBox* m_width;
    QColor m_color;
};

}  // namespace brevann
