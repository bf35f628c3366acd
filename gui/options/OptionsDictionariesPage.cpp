/*
 * Builds the Dictionaries page from two checkable lists: the installed list, filled by
 * setInstalled, and the available list of fixed languages. The install button is enabled only
 * while some available language is checked. updateInstallButton keeps it so on each item change.
 * Clicking the button emits installRequested with the checked languages.
 */
#include "gui/options/OptionsDictionariesPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace brevann {

namespace {

// Collects the texts of checked items in list order; an empty list gives an empty result.
QStringList checkedTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            texts << list->item(i)->text();
    }
    return texts;
}

void addCheckItem(QListWidget* list, const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, list);
    // The flags leave out ItemIsEditable, so the user can check an entry but not rename it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

OptionsDictionariesPage::OptionsDictionariesPage(QWidget* parent) : OptionsPage(parent)
{
    setObjectName("ts_dictionaries");
    m_installed = new QListWidget(this);
    m_installed->setObjectName("lv_dictionaries");
    m_live = checkBox("chb_spellcheck_live", "Live spellcheck");
    m_available = new QListWidget(this);
    m_available->setObjectName("lv_dictionaries_available");
    // The items are added before the itemChanged connection, so building the list does not call
    // updateInstallButton once per item.
    for (const QString& language : availableLanguages())
        addCheckItem(m_available, language, false);
    m_install = new QPushButton("&Install dictionaries", this);
    m_install->setObjectName("b_install_dictionaries");
    connect(m_available, &QListWidget::itemChanged, this, &OptionsDictionariesPage::updateInstallButton);
    connect(m_install, &QPushButton::clicked, this, [this] { emit installRequested(checkedAvailable()); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(labelFor("Installed &dictionaries", m_installed), 0, 0);
    grid->addWidget(m_installed, 1, 0);
    grid->addWidget(m_live, 2, 0);
    grid->addWidget(labelFor("&Available dictionaries", m_available), 0, 1);
    grid->addWidget(m_available, 1, 1);
    grid->addWidget(m_install, 2, 1);
    // All languages start unchecked, so the button starts disabled.
    updateInstallButton();
}

QStringList OptionsDictionariesPage::availableLanguages()
{
    QStringList languages = {"Arabic",     "Czech",         "Danish",     "Dutch",      "English-AU", "English-CA",
                             "English-GB", "English-NZ",    "English-US", "English-ZA", "Esperanto",  "French",
                             "German",     "Greek",         "Hebrew",     "Hindi",      "Hungarian",  "Irish",
                             "Italian",    "Korean",        "Latin",      "Lithuanian", "Malay",      "Norwegian",
                             "Polish",     "Portuguese-BR", "Romanian",   "Russian",    "Scottish",   "Slovak",
                             "Slovenian",  "Spanish",       "Spanish-MX", "Swedish",    "Thai",       "Ukrainian"};
    languages.sort(Qt::CaseInsensitive);
    return languages;
}

void OptionsDictionariesPage::setInstalled(const QStringList& names, const QStringList& active)
{
    // Clearing drops every old item and its check state, so only active decides what is checked. A
    // name in active but not in names is ignored.
    m_installed->clear();
    for (const QString& name : names)
        addCheckItem(m_installed, name, active.contains(name));
}

QStringList OptionsDictionariesPage::checkedInstalled() const
{
    return checkedTexts(m_installed);
}

void OptionsDictionariesPage::uncheckAvailable()
{
    for (int i = 0; i < m_available->count(); ++i)
        m_available->item(i)->setCheckState(Qt::Unchecked);
    updateInstallButton();
}

QStringList OptionsDictionariesPage::checkedAvailable() const
{
    return checkedTexts(m_available);
}

void OptionsDictionariesPage::updateInstallButton()
{
    m_install->setEnabled(!checkedAvailable().isEmpty());
}

}  // namespace brevann
