#pragma once

#include <QDialog>
#include <QTextBlockFormat>

class QComboBox;
class QDoubleSpinBox;

namespace brevann {

// The paragraph settings of the caret's paragraph: alignment, indents,
// spacing and line spacing. The result is merged into every selected
// paragraph, so what was not touched here stays as each paragraph had it.
class ParagraphDialog : public QDialog {
    Q_OBJECT

public:
    explicit ParagraphDialog(const QTextBlockFormat& current, QWidget* parent = nullptr);

    QTextBlockFormat format() const;

private:
    QComboBox* m_alignment;
    QDoubleSpinBox* m_left;
    QDoubleSpinBox* m_right;
    QDoubleSpinBox* m_firstLine;
    QDoubleSpinBox* m_before;
    QDoubleSpinBox* m_after;
    QComboBox* m_lineSpacing;
};

}  // namespace brevann
