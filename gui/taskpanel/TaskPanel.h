#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QStackedWidget;
class QToolButton;

namespace brevann {

class AdvancedSearchPage;
class BookmarksPage;
class CardFileSession;
class CardIconsPage;
class CardPropertiesPage;
class FilePropertiesPage;
class GettingStartedPage;
class GroupPropertiesPage;
class HeaderStylePage;
class HeaderStyles;
class HistoryPage;
class StylesPage;
class Options;

// The task panel beside the card: a chooser over its pages, and the small
// button at the card's edge that shows or hides it.
class TaskPanel : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        QAction* show;       // shows or hides the panel (checked: shown)
        QAction* close;      // the Tasks menu's "Show/Hide tasks"
        QAction* showIcons;  // the card list shows card icons
    };

    TaskPanel(CardFileSession& session, Options& options, HeaderStyles* headerStyles, Actions actions,
              QWidget* parent = nullptr);

    // Shows the page with that caption (any case); false when there is none.
    bool showPage(const QString& caption);
    void setPanelVisible(bool visible);
    QToolButton* toggleButton() const { return m_toggle; }

    GettingStartedPage* gettingStarted() const { return m_gettingStarted; }
    CardPropertiesPage* cardProperties() const { return m_cardProperties; }
    FilePropertiesPage* fileProperties() const { return m_fileProperties; }
    GroupPropertiesPage* groupProperties() const { return m_groupProperties; }
    HistoryPage* historyPage() const { return m_historyPage; }
    BookmarksPage* bookmarksPage() const { return m_bookmarksPage; }
    CardIconsPage* cardIcons() const { return m_cardIcons; }
    HeaderStylePage* headerStylePage() const { return m_headerStylePage; }
    StylesPage* stylesPage() const { return m_stylesPage; }
    AdvancedSearchPage* advancedSearchPage() const { return m_advancedSearchPage; }

private:
    Actions m_actions;
    QToolButton* m_toggle = nullptr;
    QComboBox* m_chooser = nullptr;
    QStackedWidget* m_pages = nullptr;
    GettingStartedPage* m_gettingStarted = nullptr;
    CardPropertiesPage* m_cardProperties = nullptr;
    FilePropertiesPage* m_fileProperties = nullptr;
    GroupPropertiesPage* m_groupProperties = nullptr;
    HistoryPage* m_historyPage = nullptr;
    BookmarksPage* m_bookmarksPage = nullptr;
    CardIconsPage* m_cardIcons = nullptr;
    HeaderStylePage* m_headerStylePage = nullptr;
    StylesPage* m_stylesPage = nullptr;
    AdvancedSearchPage* m_advancedSearchPage = nullptr;
};

}  // namespace brevann
