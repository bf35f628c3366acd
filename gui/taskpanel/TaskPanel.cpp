/*
 * Builds the task panel: a heading, a combo box of page captions and a stacked widget whose
 * current page follows the combo box's index. Each page is created once from the session, options,
 * header styles and actions. The pages are then added in kTaskCaptions order, each wrapped by
 * scrollingPage(), so combo index i and stack index i always belong to the same page. A caption
 * without a page of its own gets a placeholder with just its title. The edge button toggles the
 * show action; setPanelVisible() and showPage() keep visibility, button text and the actions'
 * checked states in line.
 */
#include "gui/taskpanel/TaskPanel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/FormState.h"
#include "gui/taskpanel/AdvancedSearchPage.h"
#include "gui/taskpanel/BookmarksPage.h"
#include "gui/taskpanel/CardIconsPage.h"
#include "gui/taskpanel/CardPropertiesPage.h"
#include "gui/taskpanel/FilePropertiesPage.h"
#include "gui/taskpanel/GettingStartedPage.h"
#include "gui/taskpanel/GroupPropertiesPage.h"
#include "gui/taskpanel/HeaderStylePage.h"
#include "gui/taskpanel/HistoryPage.h"
#include "gui/taskpanel/StylesPage.h"
#include "gui/widgets/ScreenFit.h"

namespace brevann {

namespace {

// The task pages in the chooser's order.
const char* const kTaskCaptions[] = {"Getting started", "Card properties", "Group properties", "Advanced Search",
                                     "Bookmarks",       "History",         "Styles",           "Header style",
                                     "Card icons",      "File properties"};

QWidget* placeholderPage(const QString& caption)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The caption is HTML-escaped because the label renders its text as rich text.
    auto* title = new QLabel("<b>" + caption.toHtmlEscaped() + "</b>");
    layout->addWidget(title);
    layout->addStretch();
    return page;
}

}  // namespace

TaskPanel::TaskPanel(CardFileSession& session, Options& options, HeaderStyles* headerStyles, Actions actions,
                     QWidget* parent)
    : QWidget(parent), m_actions(actions)
{
    setObjectName("pn_TaskPanel");
    m_toggle = new QToolButton;
    m_toggle->setObjectName("b_taskPanel");
    m_toggle->setAutoRaise(true);
    m_toggle->setFixedWidth(16);
    m_toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The button only toggles the show action; whatever reacts to that action decides the panel's
    // visibility.
    connect(m_toggle, &QToolButton::clicked, this, [this] { m_actions.show->toggle(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* heading = new QLabel("<b>Task Panel</b>");
    layout->addWidget(heading);
    m_chooser = new QComboBox;
    m_chooser->setObjectName("cb_Tasks");
    setPersistTag(m_chooser);
    layout->addWidget(m_chooser);
    m_pages = new QStackedWidget;
    m_pages->setObjectName("pc_tasks");
    layout->addWidget(m_pages, 1);

    m_gettingStarted = new GettingStartedPage(session, options);
    m_cardProperties = new CardPropertiesPage(session);
    m_fileProperties = new FilePropertiesPage(session);
    m_groupProperties = new GroupPropertiesPage(session);
    m_historyPage = new HistoryPage(session);
    m_bookmarksPage = new BookmarksPage(session);
    m_cardIcons = new CardIconsPage;
    // The icons page gets the showIcons action, the one that decides whether the card list shows
    // card icons.
    m_cardIcons->setShowIconsAction(m_actions.showIcons);
    m_headerStylePage = new HeaderStylePage(headerStyles);
    m_stylesPage = new StylesPage;
    m_advancedSearchPage = new AdvancedSearchPage(session);
    // Captions are matched to pages by exact text, so an entry added to kTaskCaptions without its
    // own branch here gets a placeholder page.
    for (const char* c : kTaskCaptions) {
        const QString caption = QString::fromLatin1(c);
        QWidget* page = nullptr;
        if (caption == "Getting started")
            page = m_gettingStarted;
        else if (caption == "Card properties")
            page = m_cardProperties;
        else if (caption == "Styles")
            page = m_stylesPage;
        else if (caption == "Header style")
            page = m_headerStylePage;
        else if (caption == "Card icons")
            page = m_cardIcons;
        else if (caption == "File properties")
            page = m_fileProperties;
        else if (caption == "Group properties")
            page = m_groupProperties;
        else if (caption == "History")
            page = m_historyPage;
        else if (caption == "Bookmarks")
            page = m_bookmarksPage;
        else if (caption == "Advanced Search")
            page = m_advancedSearchPage;
        else
            page = placeholderPage(caption);
        // The page and its caption are added in the same pass, which keeps the stack and combo
        // indices equal.
        m_pages->addWidget(scrollingPage(page));
        m_chooser->addItem(caption);
    }
    // Connected after filling, so adding the first item, which makes it current, does not go
    // through this link; the stack shows its first page by default anyway.
    connect(m_chooser, &QComboBox::currentIndexChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

void TaskPanel::setPanelVisible(bool visible)
{
    setVisible(visible);
    // The toggle's text depends on the state, showing a different arrow when the panel is shown
    // and when it is hidden.
    m_toggle->setText(visible ? QStringLiteral("\u25BA") : QStringLiteral("\u25C4"));
    // Keeps the menu action's check mark equal to the panel's visibility.
    m_actions.close->setChecked(visible);
}

bool TaskPanel::showPage(const QString& caption)
{
    for (int i = 0; i < m_chooser->count(); ++i) {
        // Captions compare without regard to case, and the first match wins.
        if (m_chooser->itemText(i).compare(caption, Qt::CaseInsensitive) == 0) {
            m_chooser->setCurrentIndex(i);
            // Checking the show action marks the panel as shown along with the page change.
            m_actions.show->setChecked(true);
            return true;
        }
    }
    return false;
}

}  // namespace brevann
