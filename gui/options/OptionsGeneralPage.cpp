/*
 * Builds the General page and moves its ten values between the widgets and Options. Combo boxes
 * store their current index, so an option's number is the position of its entry in the list
 * Options gives for it. Check boxes and the spin box store their plain values. load and store
 * touch the same ten fields in the same order.
 */
#include "gui/options/OptionsGeneralPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/options/OptionsHints.h"
#include "gui/widgets/BalloonHint.h"
#include "settings/Options.h"

namespace brevann {

OptionsGeneralPage::OptionsGeneralPage(QWidget* parent) : OptionsPage(parent)
{
    setObjectName("ts_general");
    // The entries come from Options, which keeps the item order and the stored index in one place.
    m_sortCards = comboBox("cb_SortCards", Options::sortCardsItems());
    m_descending = checkBox("chb_sortDescending", "&descending");
    m_fileMode = checkBox("chb_fileMode", "File mode");
    m_filterFromStart = checkBox("chb_filterFromStart", "&Match start of Title in Filter");
    m_bidi = comboBox("cb_bidi", Options::bidiItems());
    // Allows two to sixteen recent files, in steps of one.
    m_mruCount = spinEdit("se_MRUcount", 2, 16, 1);
    m_openAtStartup = comboBox("cb_openAtStartup", Options::openAtStartupItems());
    m_goToLastUsedCard = checkBox("chb_goToLastUsedCard", "Go to last used card");
    m_checkUpdates = checkBox("chb_CheckUpdates", "Check program updates");
    m_cleanClipboard = checkBox("chb_cleanClipboard", "Clean clipboard");

    auto* grid = new QGridLayout;
    grid->addWidget(labelFor("&Sort Cards by:", m_sortCards), 0, 0);
    grid->addWidget(m_sortCards, 0, 1);
    grid->addWidget(m_descending, 0, 2);
    auto* fileMode = new QHBoxLayout;
    fileMode->addWidget(m_fileMode);
    fileMode->addWidget(optionsHint(OptionsHint::FileMode));
    fileMode->addStretch();
    // Rows 1 and 2 span all three columns; their boxes have no label cell.
    grid->addLayout(fileMode, 1, 0, 1, 3);
    grid->addWidget(m_filterFromStart, 2, 0, 1, 3);
    grid->addWidget(labelFor("&Bidirectional mode:", m_bidi), 3, 0);
    grid->addWidget(m_bidi, 3, 1, 1, 2);
    grid->addWidget(labelFor("&Recenty used file list entries:", m_mruCount), 4, 0);
    auto* mru = new QHBoxLayout;
    mru->addWidget(m_mruCount);
    mru->addWidget(optionsHint(OptionsHint::MruCount));
    mru->addStretch();
    grid->addLayout(mru, 4, 1, 1, 2);
    // Only column 2 stretches, so the labels and combos keep their natural width.
    grid->setColumnStretch(2, 1);

    // Created without a parent; adding it to the page's layout below reparents it to the page.
    auto* startup = new QGroupBox("On startup");
    auto* startupGrid = new QGridLayout(startup);
    startupGrid->addWidget(labelFor("&Open:", m_openAtStartup), 0, 0);
    startupGrid->addWidget(m_openAtStartup, 0, 1);
    startupGrid->addWidget(m_goToLastUsedCard, 1, 0, 1, 2);
    startupGrid->addWidget(m_checkUpdates, 2, 0, 1, 2);
    startupGrid->setColumnStretch(1, 1);

    auto* exit = new QGroupBox("On exit");
    auto* exitLayout = new QVBoxLayout(exit);
    exitLayout->addWidget(m_cleanClipboard);

    // The grid comes first, then the startup and exit groups, with a stretch taking the spare
    // height at the bottom.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(startup);
    layout->addWidget(exit);
    layout->addStretch();
}

void OptionsGeneralPage::load(const Options& o)
{
    // An index outside the combo's range leaves no entry selected, and store would then write -1.
    m_sortCards->setCurrentIndex(o.cb_SortCards);
    m_descending->setChecked(o.chb_sortDescending);
    m_fileMode->setChecked(o.chb_fileMode);
    m_filterFromStart->setChecked(o.chb_filterFromStart);
    m_bidi->setCurrentIndex(o.cb_bidi);
    // The spin box clamps a value outside 2 to 16, so store may write back a different count.
    m_mruCount->setValue(o.se_MRUcount);
    m_openAtStartup->setCurrentIndex(o.cb_openAtStartup);
    m_goToLastUsedCard->setChecked(o.chb_goToLastUsedCard);
    m_checkUpdates->setChecked(o.chb_CheckUpdates);
    m_cleanClipboard->setChecked(o.chb_cleanClipboard);
}

void OptionsGeneralPage::store(Options& o) const
{
    o.cb_SortCards = m_sortCards->currentIndex();
    o.chb_sortDescending = m_descending->isChecked();
    o.chb_fileMode = m_fileMode->isChecked();
    o.chb_filterFromStart = m_filterFromStart->isChecked();
    o.cb_bidi = m_bidi->currentIndex();
    o.se_MRUcount = m_mruCount->value();
    o.cb_openAtStartup = m_openAtStartup->currentIndex();
    o.chb_goToLastUsedCard = m_goToLastUsedCard->isChecked();
    o.chb_CheckUpdates = m_checkUpdates->isChecked();
    o.chb_cleanClipboard = m_cleanClipboard->isChecked();
}

}  // namespace brevann
