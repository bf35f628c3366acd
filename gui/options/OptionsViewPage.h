#pragma once

#include "document/StyleTemplate.h"
#include "gui/options/OptionsPage.h"
#include "settings/ControlLook.h"

class QBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTextEdit;

namespace brevann {

class RadioGroup;

// Page "View": the list lb_view of six sub-pages (List, Filter, Header,
// Groups, Card, Status Bar) whose own tabs are hidden. The looks of the
// card list, filter box, header and group tabs are held by sample controls
// whose font and colour are what is stored.
class OptionsViewPage : public OptionsPage {
    Q_OBJECT
public:
    enum SubPage { List = 0, Filter = 1, Header = 2, Groups = 3, Card = 4, StatusBar = 5 };

    explicit OptionsViewPage(QWidget* parent = nullptr);

    void load(const Options& options) override;
    void store(Options& options) const override;

    // Selects the caption in lb_view and shows that sub-page.
    void showSubPage(int index);
    int subPage() const;

    // The default background colour of cards, as the sample card shows it.
    void setDefaultColor(int color);
    int defaultColor() const { return m_defaultColor; }

    // The first text and paragraph style of the sample card: the style of
    // new cards, which "Font" and "Paragraph" change.
    void setDefaultCardStyle(const StyleTemplate& style);
    StyleTemplate defaultCardStyle() const;

    // 99 entries "card sample 1" .. "card sample 99".
    void fillListSample();

    // The check boxes that stand for main-window commands.
    QCheckBox* groupsShowBox() const { return m_groupsShow; }
    QCheckBox* groupsSortBox() const { return m_groupsSort; }
    QCheckBox* showRulerBox() const { return m_showRuler; }
    QCheckBox* showStatusBarBox() const { return m_showStatusBar; }

private:
    QWidget* makeListPage();
    QWidget* makeFilterPage();
    QWidget* makeHeaderPage();
    QWidget* makeGroupsPage();
    QWidget* makeCardPage();
    QWidget* makeStatusBarPage();

    void applyListLook();
    void applyListAlign(int align);
    void applyFilterLook();
    void applyTabsLook();
    void applyTabsPosition(int position);
    void applyCardColor();
    void pickCardFont();
    void pickCardParagraph();

    QListWidget* m_pages;
    QStackedWidget* m_stack;

    ControlLook m_listLook;
    QListWidget* m_listSample = nullptr;
    QBoxLayout* m_listDock = nullptr;
    QCheckBox* m_grid = nullptr;
    QCheckBox* m_columns = nullptr;
    RadioGroup* m_align = nullptr;

    ControlLook m_filterLook;
    QLineEdit* m_filterSample = nullptr;

    ControlLook m_headerLook;
    QLabel* m_headerSample = nullptr;
    QCheckBox* m_unlockButton = nullptr;

    ControlLook m_tabsLook;
    QTabBar* m_tabsSample = nullptr;
    QBoxLayout* m_tabsDock = nullptr;
    QCheckBox* m_groupsShow = nullptr;
    QCheckBox* m_groupsSort = nullptr;
    QComboBox* m_groupsPosition = nullptr;
    QCheckBox* m_rectangleTabs = nullptr;

    QCheckBox* m_showRuler = nullptr;
    QComboBox* m_rulerUnits = nullptr;
    QPushButton* m_cardColor = nullptr;
    QCheckBox* m_transparent = nullptr;
    QTextEdit* m_cardSample = nullptr;
    QString m_cardStyleName;
    int m_defaultColor = kNoColor;

    QCheckBox* m_showStatusBar = nullptr;
};

}  // namespace brevann
