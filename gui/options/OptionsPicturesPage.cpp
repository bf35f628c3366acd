/*
 * Builds the Pictures page: two check boxes, each with a spin box and a default note, plus their
 * hints in a grid under an intro text. Toggling either box calls updateEnabled, which greys out
 * that box's value and note. load copies the four options into the controls, and store copies them
 * back as they stand.
 */
#include "gui/options/OptionsPicturesPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/options/OptionsHints.h"
#include "gui/widgets/BalloonHint.h"
#include "settings/Options.h"

namespace brevann {

OptionsPicturesPage::OptionsPicturesPage(QWidget* parent) : OptionsPage(parent)
{
    setObjectName("ts_pictures");
    auto* intro =
        new QLabel("Inserting many pictures considerably increases file size, slowing down the application .\n"
                   "To prevent this, modify pictures by resizing and/or compressing using settings below.\n"
                   "Pictures will be modified during inserting, pasting or dropping from the file explorer.\n"
                   "These settings can be applied to the card (press \"compress pictures\" in cards properties)\n"
                   "or to the entire file (File | Tools | Compress pictures)\n");
    intro->setObjectName("lbl_pictures");
    m_maxWidth = checkBox("chb_maxPicWidth", "&Resize picture to max width (px)");
    // QSpinBox clamps to 10..5000, so a loaded width of 6000 would show, and be stored, as 5000.
    m_maxWidthValue = spinEdit("se_maxPicWidth", 10, 5000, 10);
    m_maxWidthNote = note("default=800", "lbl_maxPicWidth_default");
    m_compress = checkBox("chb_compressPic", "&Compress jpeg pictures  (%)");
    m_compressValue = spinEdit("se_compressPic", 1, 100, 10);
    m_compressNote = note("default=60", "lbl_compressPic_default");
    connect(m_maxWidth, &QCheckBox::toggled, this, &OptionsPicturesPage::updateEnabled);
    connect(m_compress, &QCheckBox::toggled, this, &OptionsPicturesPage::updateEnabled);

    auto* grid = new QGridLayout;
    grid->addWidget(m_maxWidth, 0, 0);
    grid->addWidget(m_maxWidthValue, 0, 1);
    grid->addWidget(m_maxWidthNote, 0, 2);
    grid->addWidget(optionsHint(OptionsHint::MaxPicWidth), 0, 3);
    grid->addWidget(m_compress, 1, 0);
    grid->addWidget(m_compressValue, 1, 1);
    grid->addWidget(m_compressNote, 1, 2);
    grid->addWidget(optionsHint(OptionsHint::CompressPic), 1, 3);
    // Column 4 takes the spare width, so the four used columns stay at their natural size.
    grid->setColumnStretch(4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addStretch();
    // Runs once so the values and notes start out matching their still unchecked boxes.
    updateEnabled();
}

void OptionsPicturesPage::load(const Options& o)
{
    m_maxWidth->setChecked(o.chb_maxPicWidth);
    m_maxWidthValue->setValue(o.se_maxPicWidth);
    m_compress->setChecked(o.chb_compressPic);
    m_compressValue->setValue(o.se_compressPic);
    // Refreshes directly rather than relying on toggled, which setChecked emits only when the
    // state actually changes.
    updateEnabled();
}

void OptionsPicturesPage::store(Options& o) const
{
    o.chb_maxPicWidth = m_maxWidth->isChecked();
    // The value is stored even while its box is unchecked, so checking the box again brings back
    // the last width.
    o.se_maxPicWidth = m_maxWidthValue->value();
    o.chb_compressPic = m_compress->isChecked();
    o.se_compressPic = m_compressValue->value();
}

void OptionsPicturesPage::updateEnabled()
{
    m_maxWidthValue->setEnabled(m_maxWidth->isChecked());
    m_maxWidthNote->setEnabled(m_maxWidth->isChecked());
    m_compressValue->setEnabled(m_compress->isChecked());
    m_compressNote->setEnabled(m_compress->isChecked());
}

}  // namespace brevann
