/*
 * Builds a form for one paragraph's format and reads it back. The constructor fills alignment,
 * indents, spacing and line spacing from the current block format. format() then builds a fresh
 * block format from the widgets' values.
 */
#include "gui/editor/ParagraphDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

#include "gui/dialogs/OkCancelButtons.h"

namespace brevann {

namespace {

// The index order matches the alignment combo's items, so one index maps both ways.
const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
// Proportional line heights in percent, in the order of the line-spacing items.
const int kLineHeights[] = {100, 150, 200};

QDoubleSpinBox* distanceBox(qreal value, qreal minimum)
{
    auto* box = new QDoubleSpinBox;
    // Distances are pixels with one decimal, up to 1000. The minimum lets only the first-line
    // indent go negative, for a hanging first line.
    box->setRange(minimum, 1000);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" px"));
    box->setValue(value);
    return box;
}

}  // namespace

ParagraphDialog::ParagraphDialog(const QTextBlockFormat& current, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Paragraph"));
    m_alignment = new QComboBox;
    m_alignment->addItems({tr("Left"), tr("Center"), tr("Right"), tr("Justify")});
    // Only the horizontal part without AlignAbsolute is compared, e.g. left plus absolute still
    // selects "Left". An alignment not in the list leaves index 0.
    const Qt::Alignment horizontal = current.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    for (int i = 0; i < int(std::size(kAlignments)); ++i)
        if (horizontal == kAlignments[i])
            m_alignment->setCurrentIndex(i);
    // The indent steps of the indent commands count into the left indent.
    m_left = distanceBox(current.leftMargin(), 0);
    m_right = distanceBox(current.rightMargin(), 0);
    m_firstLine = distanceBox(current.textIndent(), -1000);
    m_before = distanceBox(current.topMargin(), 0);
    m_after = distanceBox(current.bottomMargin(), 0);
    m_lineSpacing = new QComboBox;
    m_lineSpacing->addItems({tr("Single"), tr("1.5 lines"), tr("Double")});
    // Values round down to a listed step, e.g. a proportional 175 shows as "1.5 lines". Other
    // height types keep "Single".
    if (current.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        m_lineSpacing->setCurrentIndex(current.lineHeight() >= 200 ? 2 : current.lineHeight() >= 150 ? 1 : 0);

    auto* form = new QFormLayout;
    form->addRow(tr("&Alignment:"), m_alignment);
    form->addRow(tr("&Left indent:"), m_left);
    form->addRow(tr("&Right indent:"), m_right);
    form->addRow(tr("&First line:"), m_firstLine);
    form->addRow(tr("Spacing &before:"), m_before);
    form->addRow(tr("Spacing a&fter:"), m_after);
    form->addRow(tr("Line &spacing:"), m_lineSpacing);
    layOutFormDialog(this, form);
}

QTextBlockFormat ParagraphDialog::format() const
{
    QTextBlockFormat f;
    // AlignAbsolute keeps left and right from swapping in right-to-left text.
    f.setAlignment(kAlignments[m_alignment->currentIndex()] | Qt::AlignAbsolute);
    f.setLeftMargin(m_left->value());
    f.setRightMargin(m_right->value());
    f.setTextIndent(m_firstLine->value());
    f.setTopMargin(m_before->value());
    f.setBottomMargin(m_after->value());
    // Line height is always written, so "Single" also sets a proportional 100 percent.
    f.setLineHeight(kLineHeights[m_lineSpacing->currentIndex()], QTextBlockFormat::ProportionalHeight);
    return f;
}

}  // namespace brevann
