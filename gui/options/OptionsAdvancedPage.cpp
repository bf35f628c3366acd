/*
 * Builds the Advanced options page and copies its values to and from Options. The date-time field
 * drives a sample label and a message label. Every edit, every load and construction itself call
 * refreshDateTimeSample, which formats the current time through formatCustomDateTime. The
 * large-file spin box is built disabled with a fixed value and is never loaded or stored.
 */
#include "gui/options/OptionsAdvancedPage.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/options/CustomDateTime.h"
#include "gui/options/OptionsHints.h"
#include "gui/widgets/BalloonHint.h"
#include "settings/Options.h"

namespace brevann {

OptionsAdvancedPage::OptionsAdvancedPage(QWidget* parent) : OptionsPage(parent)
{
    setObjectName("ts_advanced");
    m_customDt = new QLineEdit(this);
    m_customDt->setObjectName("e_customdt");
    m_dtSample = new QLabel(this);
    m_dtSample->setObjectName("lbl_dtsample");
    m_dtMessage = new QLabel(this);
    m_dtMessage->setObjectName("lbl_dtmessage");
    m_dtMessage->setWordWrap(true);
    // Every text change refreshes the sample, whether the user typed it or load set it.
    connect(m_customDt, &QLineEdit::textChanged, this, &OptionsAdvancedPage::refreshDateTimeSample);

    auto* html = new QGroupBox("Export to &HTML", this);
    m_useCss = checkBox("chb_UseCSS", "Use &CSS");
    m_markersAsText = checkBox("chb_MarkersAsText", "&List markers as text");
    m_removePictures = checkBox("chb_RemovePictures", "&Remove pictures");
    // The range is 30 to 1000 KB in steps of 10; the note beside it gives 500 as the default.
    m_maxStringSize = spinEdit("se_MaxStringSize", 30, 1000, 10);
    auto* htmlGrid = new QGridLayout(html);
    htmlGrid->addWidget(m_useCss, 0, 0, 1, 4);
    htmlGrid->addWidget(m_markersAsText, 1, 0, 1, 4);
    htmlGrid->addWidget(m_removePictures, 2, 0, 1, 4);
    htmlGrid->addWidget(labelFor("&Max String Size (KB)", m_maxStringSize), 3, 0);
    htmlGrid->addWidget(m_maxStringSize, 3, 1);
    htmlGrid->addWidget(note("default=500"), 3, 2);
    htmlGrid->addWidget(optionsHint(OptionsHint::MaxStringSize), 3, 3);
    // Column 4 holds nothing; stretching it keeps the controls packed to the left.
    htmlGrid->setColumnStretch(4, 1);

    m_keepHtml = checkBox("chb_KeepHTML", "&Keep HTML cards in qvmdb file (for Android)");
    // Shown for completeness; nothing reads it.
    m_largeFileSize = spinEdit("se_largefilesize", 0, 100000, 1);
    // The value 60 matches the "default=60" note, and store never writes it back.
    m_largeFileSize->setValue(60);
    m_largeFileSize->setEnabled(false);

    auto* dt = new QGridLayout;
    dt->addWidget(labelFor("Custom &date time format", m_customDt), 0, 0);
    dt->addWidget(m_customDt, 0, 1);
    dt->addWidget(m_dtSample, 0, 2);
    dt->addWidget(m_dtMessage, 1, 1, 1, 2);
    dt->setColumnStretch(2, 1);
    auto* keep = new QHBoxLayout;
    keep->addWidget(m_keepHtml);
    keep->addWidget(optionsHint(OptionsHint::KeepHtml));
    keep->addStretch();
    auto* large = new QHBoxLayout;
    auto* largeLabel = labelFor("Import large file size (MB)", m_largeFileSize);
    largeLabel->setEnabled(false);
    large->addWidget(largeLabel);
    large->addWidget(m_largeFileSize);
    auto* largeNote = note("default=60");
    largeNote->setEnabled(false);
    large->addWidget(largeNote);
    large->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dt);
    layout->addWidget(html);
    layout->addLayout(keep);
    layout->addLayout(large);
    layout->addStretch();
    // Fills the sample for the still-empty field before any load.
    refreshDateTimeSample();
}

void OptionsAdvancedPage::load(const Options& o)
{
    m_customDt->setText(o.e_customdt);
    m_useCss->setChecked(o.chb_UseCSS);
    m_markersAsText->setChecked(o.chb_MarkersAsText);
    m_removePictures->setChecked(o.chb_RemovePictures);
    m_maxStringSize->setValue(o.se_MaxStringSize);
    m_keepHtml->setChecked(o.chb_KeepHTML);
    // Refreshes even when the loaded text equals the old text, so the sample shows the time of
    // this load.
    refreshDateTimeSample();
}

void OptionsAdvancedPage::store(Options& o) const
{
    o.e_customdt = m_customDt->text();
    o.chb_UseCSS = m_useCss->isChecked();
    o.chb_MarkersAsText = m_markersAsText->isChecked();
    o.chb_RemovePictures = m_removePictures->isChecked();
    o.se_MaxStringSize = m_maxStringSize->value();
    o.chb_KeepHTML = m_keepHtml->isChecked();
}

void OptionsAdvancedPage::refreshDateTimeSample()
{
    // An empty pattern leaves usable true, so the message stays empty while the sample shows the
    // locale's short format.
    bool usable = true;
    m_dtSample->setText(formatCustomDateTime(m_customDt->text(), QDateTime::currentDateTime(), &usable));
    // Example: the pattern 'at' x has no field outside quotes, so the sample falls back to the
    // locale's format and the message quotes the pattern.
    m_dtMessage->setText(
        usable
            ? QString()
            : QStringLiteral("\"%1\" has no date or time field; the locale's format is used.").arg(m_customDt->text()));
}

}  // namespace brevann
