/*
 * Builds the options dialog as a notebook of six option pages, each wrapped to scroll, above a
 * footer of Restore Default, OK and Cancel. setOptions keeps the given options as the base and
 * loads each page from them. options() copies the base and lets each page store its controls over
 * it, so fields no page shows pass through unchanged. The notebook index travels in the options as
 * the page to reopen on. Restore Default also goes through setOptions, so it changes only the
 * controls until the caller takes options().
 */
#include "gui/options/Tdlg_Options.h"

#include <QCommandLinkButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/options/OptionsAdvancedPage.h"
#include "gui/options/OptionsDictionariesPage.h"
#include "gui/options/OptionsFoldersPage.h"
#include "gui/options/OptionsGeneralPage.h"
#include "gui/options/OptionsPicturesPage.h"
#include "gui/options/OptionsViewPage.h"
#include "gui/widgets/ScreenFit.h"
#include "session/Prompts.h"
#include "settings/IniFile.h"
#include "settings/UserSettings.h"

namespace brevann {

Tdlg_Options::Tdlg_Options(const Options& options, Prompts* prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_base(options)
{
    setObjectName(QLatin1String(Options::formName));
    setWindowTitle("Brevann Options");
    m_notebook = new QTabWidget(this);
    m_notebook->setObjectName("notebook");
    m_general = new OptionsGeneralPage;
    m_folders = new OptionsFoldersPage;
    m_view = new OptionsViewPage;
    m_pictures = new OptionsPicturesPage;
    m_dictionaries = new OptionsDictionariesPage;
    m_advanced = new OptionsAdvancedPage;
    // The tab order must match the Page enum, because showViewPage and showPage select tabs by
    // those indexes.
    m_notebook->addTab(scrollingPage(m_general), "General");
    m_notebook->addTab(scrollingPage(m_folders), "Folders");
    m_notebook->addTab(scrollingPage(m_view), "View");
    m_notebook->addTab(scrollingPage(m_pictures), "Pictures");
    m_notebook->addTab(scrollingPage(m_dictionaries), "Dictionaries");
    m_notebook->addTab(scrollingPage(m_advanced), "Advanced");

    m_restore = new QCommandLinkButton("Restore Default", this);
    m_restore->setObjectName("b_restoreDefault");
    m_ok = new QPushButton("OK", this);
    m_ok->setObjectName("b_ok");
    m_ok->setDefault(true);
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("b_cancel");
    connect(m_restore, &QPushButton::clicked, this, &Tdlg_Options::restoreDefault);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* footer = new QHBoxLayout;
    footer->addWidget(m_restore);
    footer->addStretch();
    footer->addWidget(m_ok);
    footer->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_notebook, 1);
    layout->addLayout(footer);
    resize(640, 520);
    // This runs last, once every page and the notebook exist, because setOptions reaches all of
    // them.
    setOptions(options);
}

void Tdlg_Options::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Fitting runs after the base handler, so it acts on the dialog as it is about to appear.
    fitToScreen(*this);
}

void Tdlg_Options::setOptions(const Options& options)
{
    m_base = options;
    for (OptionsPage* page :
         std::initializer_list<OptionsPage*>{m_general, m_folders, m_view, m_pictures, m_dictionaries, m_advanced})
        page->load(options);
    showPage(options.notebook);
}

Options Tdlg_Options::options() const
{
    Options o = m_base;
    for (const OptionsPage* page : std::initializer_list<const OptionsPage*>{m_general, m_folders, m_view, m_pictures,
                                                                             m_dictionaries, m_advanced})
        page->store(o);
    // Saving the current tab makes the next dialog reopen where this one was left.
    o.notebook = m_notebook->currentIndex();
    return o;
}

void Tdlg_Options::showViewPage(int subPage)
{
    m_notebook->setCurrentIndex(View);
    m_view->showSubPage(subPage);
}

void Tdlg_Options::showPage(int page)
{
    // Example: page 7 or -1 selects General (0); 3 selects Pictures.
    m_notebook->setCurrentIndex(page >= 0 && page < m_notebook->count() ? page : General);
}

int Tdlg_Options::currentPage() const
{
    return m_notebook->currentIndex();
}

void Tdlg_Options::restoreDefault()
{
    if (m_prompts && !m_prompts->confirmWarning("All Settings settings will be changed to Default"))
        return;
    const QString path = getDefaultIniFile();
    // Without a shipped defaults file nothing is reset, not even to the built-in values.
    if (path.isEmpty())
        return;
    // A fresh Options holds the built-in values; loading the shipped file then lays its values
    // over them.
    Options defaults;
    defaults.load(IniFile(path));
    // The page in view stays in view.
    defaults.notebook = m_notebook->currentIndex();
    defaults.lb_view = m_view->subPage();
    setOptions(defaults);
}

}  // namespace brevann
