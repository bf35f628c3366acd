/*
 * Shows a TableLook in a form for editing and, when asked to size a new table, a row and a column
 * count as well; the caller reads look(), rows() and columns() once the dialog is done. The border
 * colour has no field: it passes from the given look to the result unchanged. Without size the
 * count boxes are never made, so rows() and columns() give 0.
 */
#include "gui/editor/TablePropertiesDialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>

#include "gui/dialogs/OkCancelButtons.h"

namespace brevann {

namespace {

// Distances run from 0 to 100 px in tenths; the box clamps a value beyond that.
QDoubleSpinBox* distanceBox(qreal value)
{
    auto* box = new QDoubleSpinBox;
    box->setRange(0, 100);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" px"));
    box->setValue(value);
    return box;
}

// At least one, so a new table never has zero rows or columns.
QSpinBox* countBox(int value)
{
    auto* box = new QSpinBox;
    box->setRange(1, 100);
    box->setValue(value);
    return box;
}

}  // namespace

TablePropertiesDialog::TablePropertiesDialog(const TableLook& look, bool size, QWidget* parent)
    : QDialog(parent), m_color(look.borderColor)
{
    setWindowTitle(size ? tr("Insert Table") : tr("Table Properties"));
    auto* form = new QFormLayout;
    if (size) {
        m_rows = countBox(2);
        m_columns = countBox(2);
        form->addRow(tr("&Rows:"), m_rows);
        form->addRow(tr("&Columns:"), m_columns);
    }
    m_border = distanceBox(look.borderWidth);
    m_padding = distanceBox(look.cellPadding);
    m_spacing = distanceBox(look.cellSpacing);
    m_width = new QSpinBox;
    m_width->setRange(0, 100);
    m_width->setSuffix(QStringLiteral(" %"));
    // The box shows this text at its minimum, 0, which TableLook reads as a table as wide as its
    // text.
    m_width->setSpecialValueText(tr("Fit to text"));
    m_width->setValue(look.widthPercent);
    form->addRow(tr("&Border width:"), m_border);
    form->addRow(tr("Cell &padding:"), m_padding);
    form->addRow(tr("Cell &spacing:"), m_spacing);
    form->addRow(tr("&Width:"), m_width);
    layOutFormDialog(this, form);
}

TableLook TablePropertiesDialog::look() const
{
    TableLook look;
    look.borderWidth = m_border->value();
    look.cellPadding = m_padding->value();
    look.cellSpacing = m_spacing->value();
    look.widthPercent = m_width->value();
    look.borderColor = m_color;
    return look;
}

int TablePropertiesDialog::rows() const
{
    return m_rows ? m_rows->value() : 0;
}

int TablePropertiesDialog::columns() const
{
    return m_columns ? m_columns->value() : 0;
}

}  // namespace brevann
