#pragma once

#include <QWidget>

class QAction;
class QBoxLayout;
class QDropEvent;
class QFrame;
class QMenu;
class QTabBar;

namespace brevann {

class CardFileSession;
class Options;

// The group tabs beside the card list: the strip `ts_control` with the one
// tab "all", and the strip `ts_groups` with a tab per group (caption: the
// title with "&" doubled, data: the group uid). Exactly one strip shows a
// selected tab, in the selected-tab colour; the other shows none. The tabs
// follow the session's groups and shown group; a click asks the session to
// show that group. Card-list rows dropped on a group tab join that group.
class GroupTabs : public QWidget {
    Q_OBJECT

public:
    // Where the strips stand beside the card list (the option's item order).
    enum Position { Left = 0, Top = 1, Bottom = 2, Right = 3 };
    // A light amber, as a Windows colour value.
    static constexpr int kDefaultSelectedColor = 8577279;

    explicit GroupTabs(CardFileSession& session, QWidget* parent = nullptr);

    // Position, tab style, font, direction and selected colour from the
    // options (the group-tab sample's look).
    void applyOptions(const Options& options);

    // A value outside Left..Right counts as Left.
    void setPosition(int position);
    int position() const { return m_position; }
    // Square corners instead of rounded ones.
    void setRectangleTabs(bool rectangle);
    bool rectangleTabs() const { return m_rectangle; }
    // A Windows colour value; "no colour" shows the selected tab like the others.
    void setSelectedColor(int windowsColor);
    int selectedColor() const { return m_selectedColor; }

    // Rebuilds the group tabs when the groups differ from them and selects
    // the tab of the group the session shows.
    void refresh();

    QTabBar* allStrip() const { return m_all; }
    QTabBar* groupStrip() const { return m_groups; }
    // The context menu of both strips.
    QMenu* contextMenu() const { return m_menu; }
    QAction* newGroupAction() const { return m_newGroup; }
    QAction* deleteGroupAction() const { return m_deleteGroup; }
    QAction* propertiesAction() const { return m_properties; }
    QAction* customizeAction() const { return m_customize; }

    // True while the "all" strip holds the selection.
    bool allSelected() const { return !m_groupSelected; }
    QString tabUid(int index) const;
    int indexOfUid(const QString& uid) const;
    // The group tab marked as the drop target of a drag in progress; -1 for none.
    int highlightedTab() const { return m_highlighted; }

signals:
    void newGroupRequested();
    void deleteGroupRequested();
    void groupPropertiesRequested();
    void customizeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The widget a drag comes from. Only a platform drag in progress has
    // one (QDropEvent::source()); a subclass may tell it otherwise.
    virtual QObject* dragSource(const QDropEvent* event) const;

private:
    bool acceptsDrag(const QDropEvent* event) const;
    bool dragEvent(QEvent* event);
    void highlightTab(int index);
    void groupTabChanged(int index);
    void selectGroupTab(int index);
    void selectAll();
    void showMenu(QTabBar* strip, const QPoint& at);
    void syncSelection(int index);
    void applyShapes();
    void applyStyles();
    QString styleSheetFor(bool selectedStrip) const;

    CardFileSession& m_session;
    QBoxLayout* m_layout;
    QTabBar* m_all;
    QTabBar* m_groups;
    QFrame* m_dropMark;
    QMenu* m_menu;
    QAction* m_newGroup;
    QAction* m_deleteGroup;
    QAction* m_properties;
    QAction* m_customize;
    int m_position = Left;
    bool m_rectangle = false;
    int m_selectedColor = kDefaultSelectedColor;
    bool m_groupSelected = false;
    int m_highlighted = -1;
    // Set while the strips are changed from the session, so their change
    // signals are not taken for the user's.
    bool m_syncing = false;
};

}  // namespace brevann
