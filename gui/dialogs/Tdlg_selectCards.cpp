/*
 * Builds the "Process cards" dialog: a three-item radio group and two check boxes above OK and
 * Cancel. Each control is tagged for persistence, and the stored state is loaded once all the
 * controls exist. Callers read selection(), titlesOnly() and pageBreaks() after the dialog closes.
 * accept() tries to save the state, but a failed save never keeps the dialog open; the failure's
 * text is kept for saveError() instead.
 */
#include "gui/dialogs/Tdlg_selectCards.h"

#include "gui/dialogs/DialogLooks.h"
#include "gui/dialogs/OkCancelButtons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/FormState.h"
#include "gui/widgets/RadioGroup.h"
#include "settings/SettingsError.h"

namespace brevann {

Tdlg_selectCards::Tdlg_selectCards(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_selectCards"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Process cards"));

    m_select = new RadioGroup(QStringLiteral("Select cards"), this);
    m_select->setObjectName(QStringLiteral("rg_selectCards"));
    m_select->setItems({QStringLiteral("Current card"), QStringLiteral("Selected cards"), QStringLiteral("All cards")});
    // CurrentCard is only the starting value; loadFormState below can replace it with a stored
    // choice.
    m_select->setItemIndex(CurrentCard);
    setPersistTag(m_select);

    m_titlesOnly = new QCheckBox(QStringLiteral("Titles only"), this);
    m_titlesOnly->setObjectName(QStringLiteral("chb_titlesOnly"));
    setPersistTag(m_titlesOnly);
    m_pageBreaks = new QCheckBox(QStringLiteral("Page breaks between cards"), this);
    m_pageBreaks->setObjectName(QStringLiteral("chb_pageBreaks"));
    setPersistTag(m_pageBreaks);

    QBoxLayout* buttons = addOkCancelButtons(this, m_ok, m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_select);
    layout->addSpacing(4);
    layout->addWidget(m_titlesOnly);
    layout->addWidget(m_pageBreaks);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Called after every tagged control has been made, so a stored state can reach each of them.
    loadFormState(this);
    setMinimumWidth(260);
    fixToContents(*this);
}

Tdlg_selectCards::Selection Tdlg_selectCards::selection() const
{
    const int index = m_select->itemIndex();
    // Any index other than 1 or 2 falls back to CurrentCard, including -1 when no item is checked;
    // for example, index 5 gives CurrentCard.
    return index == SelectedCards || index == AllCards ? Selection(index) : CurrentCard;
}

void Tdlg_selectCards::setSelection(Selection selection)
{
    m_select->setItemIndex(selection);
}

bool Tdlg_selectCards::titlesOnly() const
{
    return m_titlesOnly->isChecked();
}

bool Tdlg_selectCards::pageBreaks() const
{
    return m_pageBreaks->isChecked();
}

void Tdlg_selectCards::accept()
{
    // Cleared first, so a successful OK after an earlier failed one reports no error.
    m_saveError.clear();
    try {
        saveFormState(this);
    } catch (const SettingsError& e) {
        // The choice still applies to this run; only keeping it failed.
        m_saveError = e.text();
    }
    // Reached after a failed save as well, so OK always closes the dialog with the choice in
    // effect.
    QDialog::accept();
}

}  // namespace brevann
