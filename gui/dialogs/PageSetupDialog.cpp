/*
 * Edits page margins and a page header. The four millimetre spin boxes and the header line are
 * filled from the given setup, and pageSetup() builds a new PageSetup from whatever the fields
 * currently hold, so it is meant to be read after the dialog is accepted. Only the margins and the
 * header are set on the result; any other field keeps its default value.
 */
#include "gui/dialogs/PageSetupDialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs/OkCancelButtons.h"

namespace brevann {

PageSetupDialog::PageSetupDialog(const PageSetup& setup, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_pageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));

    auto* form = new QFormLayout;
    m_left = addMargin("se_marginLeft");
    m_top = addMargin("se_marginTop");
    m_right = addMargin("se_marginRight");
    m_bottom = addMargin("se_marginBottom");
    form->addRow(QStringLiteral("&Left margin:"), m_left);
    form->addRow(QStringLiteral("&Top margin:"), m_top);
    form->addRow(QStringLiteral("&Right margin:"), m_right);
    form->addRow(QStringLiteral("&Bottom margin:"), m_bottom);
    m_header = new QLineEdit(setup.header, this);
    m_header->setObjectName(QStringLiteral("ed_header"));
    form->addRow(QStringLiteral("&Header:"), m_header);
    // "&&" shows a single '&' in a QLabel, where a lone '&' would mark a shortcut, so the label
    // reads "&p".
    auto* hint = new QLabel(QStringLiteral("&&p in the header stands for the page number."), this);
    hint->setWordWrap(true);
    form->addRow(hint);

    // These run after addMargin has set each range and the single decimal, so a negative margin
    // shows as 0, one above kMaxMarginMm shows as that maximum, and 12.34 shows as 12.3.
    m_left->setValue(setup.marginsMm.left());
    m_top->setValue(setup.marginsMm.top());
    m_right->setValue(setup.marginsMm.right());
    m_bottom->setValue(setup.marginsMm.bottom());

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(addOkCancelButtons(this, ok, cancel));
}

QDoubleSpinBox* PageSetupDialog::addMargin(const char* objectName)
{
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromLatin1(objectName));
    // The range applies both to what the user types and to the initial values set from the setup.
    box->setRange(0, PageSetup::kMaxMarginMm);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

PageSetup PageSetupDialog::pageSetup() const
{
    PageSetup setup;
    setup.marginsMm = QMarginsF(m_left->value(), m_top->value(), m_right->value(), m_bottom->value());
    setup.header = m_header->text();
    return setup;
}

}  // namespace brevann
