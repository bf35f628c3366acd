// The group tabs, the group and membership widgets, the history and
// bookmark pages and the card-selection dialog, driven against real card
// files in a temporary folder.

#include <functional>
#include <initializer_list>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/ColorConvert.h"
#include "gui/FormState.h"
#include "gui/dialogs/Tdlg_selectCards.h"
#include "gui/taskpanel/BookmarksPage.h"
#include "gui/taskpanel/CardPropertiesPage.h"
#include "gui/taskpanel/GroupPropertiesPage.h"
#include "gui/taskpanel/HistoryPage.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/CardListModel.h"
#include "gui/widgets/GroupTabs.h"
#include "gui/widgets/RadioGroup.h"
#include "services/FileHelpers.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/UserSettings.h"
#include "support/CardFileBuilder.h"
#include "support/SessionFixture.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

using namespace brevann;

namespace {

// Test fixture that opens generated card files into the session and looks up groups and cards by
// title. Every helper reads the session's current file, so it only gives meaningful results after
// open().
class GroupsTest : public test::SessionFixture {
protected:
    // The second argument is true only while no file is open yet. An ASSERT inside a helper
    // returns from the helper alone, so a test whose open fails carries on and fails at its next
    // check.
    void open(const QString& file) { ASSERT_TRUE(session.Open_qvmdb(file, !session.isOpen(), false)); }

    QString groupUid(const QString& title)
    {
        // Scans the groups in session order and returns the first one whose title matches exactly,
        // so with duplicate titles the earliest group wins.
        for (const CardFile::Group& g : session.groups())
            if (g.title == title)
                return g.uid;
        // This failure is non-fatal. The empty uid that follows lets the test go on and fail at
        // whichever comparison uses it.
        ADD_FAILURE() << "no group " << title.toStdString();
        return {};
    }

    QString cardUid(const QString& title)
    {
        CardRow row;
        // A failed read is reported here, and the uid of a default-constructed row is returned.
        EXPECT_TRUE(session.file().readCardByTitle(title, row)) << title.toStdString();
        return row.uid;
    }

    // The titles of the groups the card belongs to, in group order.
    QStringList membershipsOf(const QString& card)
    {
        // The result follows session.groups() order rather than the order groupsOfCard returns.
        // Uids the session does not list are dropped.
        const QStringList uids = session.file().groupsOfCard(cardUid(card));
        QStringList titles;
        for (const CardFile::Group& g : session.groups())
            if (uids.contains(g.uid))
                titles << g.title;
        return titles;
    }
};

// Returns the raw tab texts, so a mnemonic-escaped "&&" stays doubled in the comparison.
QStringList tabTexts(const QTabBar* strip)
{
    QStringList texts;
    for (int i = 0; i < strip->count(); ++i)
        texts << strip->tabText(i);
    return texts;
}

QStringList columnTexts(const QTableWidget* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return texts;
}

QStringList rowMarkers(const QTableWidget* grid)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << (grid->verticalHeaderItem(row) ? grid->verticalHeaderItem(row)->text() : QString());
    return texts;
}

using test::click;
using test::showAt;

void clickTab(QTabBar* strip, int index)
{
    // Sends a real mouse click instead of calling setCurrentIndex. Calling setCurrentIndex on the
    // already-current tab emits nothing, while a click still reaches the strip's own handling.
    click(strip, strip->tabRect(index).center());
}

void clickRow(QTableWidget* grid, int row)
{
    // visualItemRect is in viewport coordinates, so the click goes to the viewport. The row must
    // have an item in its last column.
    click(grid->viewport(), grid->visualItemRect(grid->item(row, grid->columnCount() - 1)).center());
}

// The colour a tab is painted in, read off the strip's image a little inside
// the tab's corner away from the text.
QColor tabFill(QTabBar* strip, int index)
{
    // grab() renders in device pixels, so logical tab coordinates are scaled by the ratio. For
    // example, a tab at left 0, top 30 with ratio 2 is sampled at pixel (8, 68), 4 logical pixels
    // inside its corner.
    const QImage image = strip->grab().toImage();
    const QRect r = strip->tabRect(index);
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int((r.left() + 4) * ratio), int((r.top() + 4) * ratio));
}

// The group tabs with the drag's source named, as a platform drag would.
class TabsWithSource : public GroupTabs {
public:
    using GroupTabs::GroupTabs;
    // Whatever this holds is what dragSource reports for every drop event. Left null, the strip
    // sees a drag without a source, the case the refusal test labels as coming from another
    // program.
    QObject* source = nullptr;

protected:
    // Lets a test pick the drag's source directly instead of starting a real drag.
    QObject* dragSource(const QDropEvent*) const override { return source; }
};

// Sends a drag event of this type to the strip at a point; whether it was accepted.
bool sendDrag(QWidget* strip, QEvent::Type type, const QPoint& at, const QMimeData* mime)
{
    // QDropEvent takes a QPointF position, while the enter and move events below take a QPoint. In
    // every branch the result is the event's accepted flag after the strip has handled it.
    if (type == QEvent::Drop) {
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &drop);
        return drop.isAccepted();
    }
    if (type == QEvent::DragEnter) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &enter);
        return enter.isAccepted();
    }
    // Any type other than Drop or DragEnter is sent as a DragMove.
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    return move.isAccepted();
}

// ------------------------------------------------------------------ group tabs

TEST_F(GroupsTest, TabsShowTheGroupsAndOneStripHoldsTheSelection)
{
    // Two cards and three groups, with only Beta in Work. "Tom & Jerry" checks mnemonic escaping
    // and "1999" checks a numeric title.
    open(newFile().titles({"Alpha", "Beta"}).groups({"Tom & Jerry", "Work", "1999"}).member("Beta", "Work").write());
    GroupTabs tabs(session);
    showAt(tabs, QSize(40, 500));
    QTabBar* all = tabs.allStrip();
    QTabBar* groups = tabs.groupStrip();
    // These object names are the keys the form state is stored under, as the "ts_groups." ini keys
    // in the look test show.
    EXPECT_EQ(all->objectName(), "ts_control");
    EXPECT_EQ(groups->objectName(), "ts_groups");
    EXPECT_EQ(tabTexts(all), QStringList({"all"}));
    // "&" doubled shows literally; a number title shows without its guard.
    EXPECT_EQ(tabTexts(groups), QStringList({"Tom && Jerry", "Work", "1999"}));
    // tabUid indexes the group strip alone, so index 1 is Work, the second group.
    EXPECT_EQ(tabs.tabUid(1), groupUid("Work"));
    EXPECT_TRUE(tabs.allSelected());

    // The selected tab is painted in the default selected colour after conversion from its
    // Windows-style value. Every fill check below compares against it.
    const QColor amber = colorFromWindows(GroupTabs::kDefaultSelectedColor);
    EXPECT_EQ(tabFill(all, 0), amber);
    // A tab bar with tabs always has a current index. While "all" holds the selection, the group
    // strip's current tab must still not be painted as selected.
    EXPECT_NE(tabFill(groups, groups->currentIndex()), amber) << "the group strip shows nothing selected";

    // Selecting Work filters the session to its one member, Beta, so the count drops from 2 to 1.
    clickTab(groups, 1);
    EXPECT_EQ(session.groupUid(), groupUid("Work"));
    EXPECT_EQ(session.cardCount(), 1);
    EXPECT_FALSE(tabs.allSelected());
    EXPECT_EQ(tabFill(groups, 1), amber);
    EXPECT_NE(tabFill(all, 0), amber);

    clickTab(all, 0);
    EXPECT_TRUE(session.groupUid().isEmpty());
    EXPECT_TRUE(tabs.allSelected());
    EXPECT_EQ(session.cardCount(), 2);

    // The group strip's current tab, shown unselected, still answers a click.
    ASSERT_EQ(groups->currentIndex(), 1);
    clickTab(groups, 1);
    EXPECT_EQ(session.groupUid(), groupUid("Work"));
    EXPECT_EQ(tabFill(groups, 1), amber);

    // Moves made elsewhere show on the strips.
    session.selectNextGroup();
    EXPECT_EQ(groups->currentIndex(), 2);
    session.selectNextGroup();
    EXPECT_TRUE(tabs.allSelected());
    session.selectPreviousGroup();
    EXPECT_EQ(groups->currentIndex(), 2);
    EXPECT_FALSE(tabs.allSelected());

    // Going to a card anywhere in the file (a bookmark, a link, history)
    // shows the whole list, and the "all" tab with it.
    ASSERT_TRUE(session.selectGroup(QString()));
    ASSERT_TRUE(session.goToRow(0));
    ASSERT_TRUE(session.setBookmark(4));
    // Each case pairs a label for SCOPED_TRACE with a navigation call captured by reference, so a
    // failure names the route that broke.
    for (const auto& [what, go] : std::initializer_list<std::pair<const char*, std::function<bool()>>>{
             {"a bookmark", [&] { return session.goToBookmark(4); }},
             {"a card by title", [&] { return session.goToCardByTitle("Alpha"); }}}) {
        SCOPED_TRACE(what);
        clickTab(groups, 1);
        ASSERT_FALSE(tabs.allSelected());
        ASSERT_TRUE(go());
        EXPECT_TRUE(session.groupUid().isEmpty());
        EXPECT_EQ(session.currentCard()->title, "Alpha");
        EXPECT_TRUE(tabs.allSelected());
        EXPECT_EQ(tabFill(all, 0), amber);
        EXPECT_NE(tabFill(groups, 1), amber);
    }
    // Previous from "all" lands on "1999", index 2, which the colour check below reads as the
    // selected tab.
    session.selectPreviousGroup();

    // As the expected colour shows, the Windows-style value 0x000000FF comes out as pure red, with
    // red in the low byte.
    tabs.setSelectedColor(0x000000FF);
    EXPECT_EQ(tabFill(groups, 2), QColor(Qt::red));

    // Strips made while a group is shown start with it selected.
    GroupTabs later(session);
    showAt(later, QSize(40, 500));
    EXPECT_EQ(tabFill(later.groupStrip(), 2), amber);
    EXPECT_NE(tabFill(later.allStrip(), 0), amber);
}

TEST_F(GroupsTest, TabsAreRebuiltFromTheSessionKeepingItsGroup)
{
    open(newFile().titles({"Alpha"}).groups({"Home", "Work"}).write());
    GroupTabs tabs(session);
    ASSERT_TRUE(session.selectGroup(groupUid("Work")));
    // Work is second in the unsorted order Home, Work.
    EXPECT_EQ(tabs.groupStrip()->currentIndex(), 1);

    // A group sorted before the shown one moves it; the selection follows it.
    session.setSortGroupsByTitle(true);
    ASSERT_TRUE(session.AddNewGroup("Apples"));
    EXPECT_EQ(tabTexts(tabs.groupStrip()), QStringList({"Apples", "Home", "Work"}));
    EXPECT_EQ(tabs.groupStrip()->currentIndex(), 2);
    EXPECT_EQ(session.groupUid(), groupUid("Work"));

    // A rename keeps the uid, so the selection stays put and only the text changes, with its
    // ampersand doubled.
    ASSERT_TRUE(session.renameGroup(groupUid("Work"), "Jobs & Tasks"));
    EXPECT_EQ(tabTexts(tabs.groupStrip()), QStringList({"Apples", "Home", "Jobs && Tasks"}));
    EXPECT_FALSE(tabs.allSelected());

    // Home is not the shown group, yet deleting it through the session leaves "all" selected.
    session.deleteGroup(groupUid("Home"));
    EXPECT_EQ(tabTexts(tabs.groupStrip()), QStringList({"Apples", "Jobs && Tasks"}));
    EXPECT_TRUE(tabs.allSelected());

    // A group removed behind the session's back: the tab now at its
    // position is shown instead.
    ASSERT_TRUE(session.selectGroup(groupUid("Apples")));
    session.file().deleteGroup(groupUid("Apples"));
    tabs.refresh();
    EXPECT_EQ(tabTexts(tabs.groupStrip()), QStringList({"Jobs && Tasks"}));
    EXPECT_EQ(session.groupUid(), groupUid("Jobs & Tasks"));
    EXPECT_EQ(tabs.groupStrip()->currentIndex(), 0);
    EXPECT_FALSE(tabs.allSelected());

    // After close, refresh() leaves no group tabs, and "all" holds the selection.
    session.closeFile();
    tabs.refresh();
    EXPECT_EQ(tabs.groupStrip()->count(), 0);
    EXPECT_TRUE(tabs.allSelected());
}

TEST_F(GroupsTest, PositionPlacesTheAllTabBeforeTheGroupTabs)
{
    open(newFile().titles({"Alpha"}).groups({"Home", "Work"}).write());
    GroupTabs tabs(session);
    struct Case {
        int position;
        QTabBar::Shape shape;
        bool vertical;
    };
    // Each case gives a position, the shape both strips must take, and whether the layout runs
    // vertically. The last case passes 7, which is none of the named positions, and expects the
    // same result as Left.
    const QList<Case> cases = {{GroupTabs::Left, QTabBar::RoundedWest, true},
                               {GroupTabs::Top, QTabBar::RoundedNorth, false},
                               {GroupTabs::Bottom, QTabBar::RoundedSouth, false},
                               {GroupTabs::Right, QTabBar::RoundedEast, true},
                               {7, QTabBar::RoundedWest, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        tabs.setPosition(c.position);
        // The widget is sized long along the layout axis and to its size hint across it, so the
        // check shows where the layout puts the "all" strip, which must end before the group strip
        // begins.
        showAt(tabs, c.vertical ? QSize(tabs.sizeHint().width(), 400) : QSize(400, tabs.sizeHint().height()));
        EXPECT_EQ(tabs.allStrip()->shape(), c.shape);
        EXPECT_EQ(tabs.groupStrip()->shape(), c.shape);
        const QRect all = tabs.allStrip()->geometry();
        const QRect groups = tabs.groupStrip()->geometry();
        if (c.vertical) {
            EXPECT_LT(all.bottom(), groups.top());
            EXPECT_GT(tabs.height(), tabs.width());
        } else {
            EXPECT_LT(all.right(), groups.left());
            EXPECT_GT(tabs.width(), tabs.height());
        }
    }
}

TEST_F(GroupsTest, ContextMenuOffersTheGroupCommands)
{
    open(newFile().titles({"Alpha"}).groups({"Work"}).write());
    GroupTabs tabs(session);
    QStringList entries;
    // Separators are written as "-" so the menu layout compares as one list.
    for (const QAction* action : tabs.contextMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, QStringList({"New Group", "Delete Group", "Group properties", "-", "Customize Groups ..."}));

    // Each action is expected only to emit its request signal. The list records the order the
    // signals arrive in.
    QStringList requests;
    QObject::connect(&tabs, &GroupTabs::newGroupRequested, [&] { requests << "new"; });
    QObject::connect(&tabs, &GroupTabs::deleteGroupRequested, [&] { requests << "delete"; });
    QObject::connect(&tabs, &GroupTabs::groupPropertiesRequested, [&] { requests << "properties"; });
    QObject::connect(&tabs, &GroupTabs::customizeRequested, [&] { requests << "customize"; });

    // Delete and properties need a shown group.
    emit tabs.allStrip()->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(tabs.newGroupAction()->isEnabled());
    EXPECT_FALSE(tabs.deleteGroupAction()->isEnabled());
    EXPECT_FALSE(tabs.propertiesAction()->isEnabled());
    tabs.contextMenu()->hide();
    ASSERT_TRUE(session.selectGroup(groupUid("Work")));
    emit tabs.groupStrip()->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(tabs.deleteGroupAction()->isEnabled());
    EXPECT_TRUE(tabs.propertiesAction()->isEnabled());
    tabs.contextMenu()->hide();
    // trigger() does nothing on a disabled action, so all four requests arrive only because Work
    // is shown. Triggering the separator adds nothing.
    for (QAction* action : tabs.contextMenu()->actions())
        action->trigger();
    EXPECT_EQ(requests, QStringList({"new", "delete", "properties", "customize"}));
}

TEST_F(GroupsTest, StoredLookOfTheGroupStripIsShownAndKept)
{
    open(newFile().titles({"Alpha"}).groups({"Work"}).write());
    // The form's object name and the strip names form the ini section and keys, "f_Test.TabSets"
    // and "ts_groups.*". The form owns the tabs through the parent pointer.
    QWidget form;
    form.setObjectName("f_Test");
    auto* tabs = new GroupTabs(session, &form);
    ASSERT_TRUE(session.selectGroup(groupUid("Work")));
    showAt(form, QSize(60, 300));

    const QString path = dir.path() + "/look.ini";
    IniFile ini(path);
    // As the checks below show, Font.Color 192 is read as RGB(192, 0, 0), and Font.Style 1 makes
    // the font bold.
    ini.writeSection("f_Test.TabSets",
                     {{"ts_groups.Font.Name", "DejaVu Sans"},
                      {"ts_groups.Font.CharSet", "1"},
                      {"ts_groups.Font.Color", "192"},
                      {"ts_groups.Font.Size", "11"},
                      {"ts_groups.Font.Style", "1"},
                      {"ts_groups.selectedcolor", "12648384"}});
    loadFormState(&form, ini);
    const QColor green = colorFromWindows(12648384);
    // The stored integer is kept as given and also paints Work's tab, which is shown.
    EXPECT_EQ(tabs->selectedColor(), 12648384);
    EXPECT_EQ(tabFill(tabs->groupStrip(), 0), green);
    // The text colour outlives the restyling that the new selected colour needs.
    EXPECT_EQ(tabs->groupStrip()->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_EQ(tabs->allStrip()->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_TRUE(tabs->allStrip()->font().bold()) << "the all tab reads like the group tabs";

    // The selected colour applies to the "all" strip as well, once it holds the selection.
    session.selectAllTab();
    EXPECT_EQ(tabFill(tabs->allStrip(), 0), green);
    IniFile saved(dir.path() + "/saved.ini");
    // Saving to a separate file writes the same keys back with the loaded values.
    saveFormState(&form, saved);
    EXPECT_EQ(saved.readString("f_Test.TabSets", "ts_groups.selectedcolor"), "12648384");
    EXPECT_EQ(saved.readString("f_Test.TabSets", "ts_groups.Font.Color"), "192");
    EXPECT_EQ(saved.readString("f_Test.TabSets", "ts_groups.Font.Style"), "1");
}

// ------------------------------------------------------------ drag and drop

class DropTest : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        // Three cards, with Beta already in Work. The list and the tabs watch the same session.
        open(newFile().titles({"Alpha", "Beta", "Gamma"}).groups({"Home", "Work"}).member("Beta", "Work").write());
        list = std::make_unique<CardList>(session);
        tabs = std::make_unique<TabsWithSource>(session);
        showAt(*tabs, QSize(40, 400));
        // All three cards are selected and pushed into the list's selection model. The mime data
        // is built from those indexes as a drag from the list would carry it, and the caller owns
        // it.
        session.selectAllcards();
        list->syncFromSession();
        ASSERT_EQ(list->selectionModel()->selectedIndexes().size(), 3);
        mime.reset(list->cardModel()->mimeData(list->selectionModel()->selectedIndexes()));
        // Clearing the prompts means any prompt a test sees came from its own drag.
        prompts.clear();
    }

    // Centre of a group tab in strip coordinates: index 0 is Home and 1 is Work.
    QPoint onTab(int index) const { return tabs->groupStrip()->tabRect(index).center(); }

    // These members are destroyed before the SessionFixture base, so the widgets go before the
    // session they watch.
    std::unique_ptr<CardList> list;
    std::unique_ptr<TabsWithSource> tabs;
    std::unique_ptr<QMimeData> mime;
};

TEST_F(DropTest, CardRowsDroppedOnAGroupTabJoinTheGroup)
{
    // The card list is the only source the strip lets card rows in from.
    tabs->source = list.get();
    QTabBar* strip = tabs->groupStrip();
    EXPECT_TRUE(sendDrag(strip, QEvent::DragEnter, onTab(0), mime.get()));
    EXPECT_TRUE(sendDrag(strip, QEvent::DragMove, onTab(1), mime.get()));
    EXPECT_EQ(tabs->highlightedTab(), 1) << "the tab under the cursor is marked";

    // A drop clears the highlight. processEvents lets anything the drop posted run before the
    // checks.
    EXPECT_TRUE(sendDrag(strip, QEvent::Drop, onTab(1), mime.get()));
    EXPECT_EQ(tabs->highlightedTab(), -1);
    QApplication::processEvents();
    // Beta was already in Work, so of the three dropped rows only two are added, and the message
    // counts 2.
    EXPECT_EQ(prompts.texts("info"), QStringList({"2 cards added to group Work"}));
    for (const QString card : {"Alpha", "Beta", "Gamma"})
        EXPECT_EQ(membershipsOf(card), QStringList({"Work"})) << card.toStdString();
    EXPECT_TRUE(tabs->allSelected()) << "dropping does not switch the view";
}

TEST_F(DropTest, OtherDropsAreRefused)
{
    QListWidget otherView;
    QMimeData plain;
    plain.setText("Alpha");
    // The point is 40 pixels below Work, the last tab: still inside the 400-pixel strip but on no
    // tab.
    const QPoint between(onTab(1).x(), tabs->groupStrip()->tabRect(1).bottom() + 40);
    struct Case {
        const char* what;
        QObject* source;
        const QMimeData* data;
        QPoint at;
        bool entered;  // the strip lets the drag in (it may still end between tabs)
    };
    // Only the last case passes the enter check. Its move and drop must still be refused because
    // no tab is under the point.
    const QList<Case> cases = {
        {"no source (a drag from another program)", nullptr, mime.get(), onTab(1), false},
        {"another list view", &otherView, mime.get(), onTab(1), false},
        {"the card list without card rows", list.get(), &plain, onTab(1), false},
        {"between the tabs", list.get(), mime.get(), between, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tabs->source = c.source;
        EXPECT_EQ(sendDrag(tabs->groupStrip(), QEvent::DragEnter, c.at, c.data), c.entered);
        EXPECT_FALSE(sendDrag(tabs->groupStrip(), QEvent::DragMove, c.at, c.data));
        EXPECT_EQ(tabs->highlightedTab(), -1);
        EXPECT_FALSE(sendDrag(tabs->groupStrip(), QEvent::Drop, c.at, c.data));
        QApplication::processEvents();
    }
    // The "all" strip does not let card rows in.
    tabs->source = list.get();
    // Even card rows from the card list are refused by the "all" strip at enter.
    EXPECT_FALSE(sendDrag(tabs->allStrip(), QEvent::DragEnter, tabs->allStrip()->tabRect(0).center(), mime.get()));

    // None of the refused drags wrote membership or showed a message.
    EXPECT_TRUE(prompts.texts("info").isEmpty());
    EXPECT_TRUE(membershipsOf("Alpha").isEmpty());
    EXPECT_TRUE(membershipsOf("Gamma").isEmpty());
}

// ------------------------------------------------------------ membership list

TEST_F(GroupsTest, MembershipListFollowsTheCurrentCardAndWritesChecks)
{
    // Alpha is in Work only. The list shows group titles unescaped, and checks() writes each as
    // title plus "+" for checked or "-" for not.
    open(newFile().titles({"Alpha", "Beta"}).groups({"Work", "Tom & Jerry"}).member("Alpha", "Work").write());
    CardPropertiesPage page(session);
    QListWidget* list = page.groupList();
    const auto checks = [&] {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "-");
        return shown;
    };
    ASSERT_EQ(session.currentCard()->title, "Alpha");
    EXPECT_EQ(checks(), QStringList({"Work+", "Tom & Jerry-"}));
    EXPECT_TRUE(list->isEnabled());

    // Refreshing for another card writes nothing.
    int groupChanges = 0;
    // Moving between cards reloads the check states. It must not write them back and emit a groups
    // change.
    QObject::connect(&session, &CardFileSession::groupsChanged, [&] { ++groupChanges; });
    ASSERT_TRUE(session.goToRow(1));
    EXPECT_EQ(checks(), QStringList({"Work-", "Tom & Jerry-"}));
    ASSERT_TRUE(session.goToRow(0));
    EXPECT_EQ(checks(), QStringList({"Work+", "Tom & Jerry-"}));
    EXPECT_EQ(groupChanges, 0);

    // setCheckState fires the same item change a click does, and the page writes the membership at
    // once.
    list->item(1)->setCheckState(Qt::Checked);  // what the user's click does
    EXPECT_EQ(membershipsOf("Alpha"), QStringList({"Work", "Tom & Jerry"}));

    // Unchecking the shown group keeps the card current and in sight.
    ASSERT_TRUE(session.selectGroup(groupUid("Work")));
    ASSERT_EQ(session.currentCard()->title, "Alpha");
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(membershipsOf("Alpha"), QStringList({"Tom & Jerry"}));
    EXPECT_TRUE(session.groupUid().isEmpty()) << "the view is all cards now";
    EXPECT_EQ(session.currentCard()->title, "Alpha");
    EXPECT_GE(session.view().rowOfUid(cardUid("Alpha")), 0);
    EXPECT_EQ(checks(), QStringList({"Work-", "Tom & Jerry+"}));

    // An added group is appended and a rename is updated in place. Alpha's checks stay with their
    // groups.
    ASSERT_TRUE(session.AddNewGroup("Home"));
    ASSERT_TRUE(session.renameGroup(groupUid("Work"), "Jobs"));
    EXPECT_EQ(checks(), QStringList({"Jobs-", "Tom & Jerry+", "Home-"}));
}

TEST_F(GroupsTest, ReadOnlyFileDisablesTheGroupWidgets)
{
    // The file is made read-only before opening, and both pages exist before the open, so they
    // must react to it.
    const QString file = newFile().titles({"Alpha"}).groups({"Work"}).member("Alpha", "Work").write();
    setReadOnly(file);
    CardPropertiesPage cardPage(session);
    GroupPropertiesPage groupPage(session);
    open(file);
    ASSERT_TRUE(session.isReadOnly());
    ASSERT_TRUE(session.selectGroup(groupUid("Work")));

    // The membership is still shown, checked, but cannot be edited. The group page shows its
    // fields because Work is shown, yet every edit control is disabled.
    EXPECT_EQ(cardPage.groupList()->count(), 1);
    EXPECT_EQ(cardPage.groupList()->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(cardPage.groupList()->isEnabled());
    EXPECT_FALSE(groupPage.fieldPanel()->isHidden());
    for (QWidget* w :
         std::initializer_list<QWidget*>{groupPage.titleEdit(), groupPage.notesEdit(), groupPage.startupBox(),
                                         groupPage.newGroupButton(), groupPage.deleteGroupButton()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The file is closed and made writable again before the test ends.
    session.closeFile();
    clearReadOnly(file);
}

// ------------------------------------------------------------ group properties

TEST_F(GroupsTest, PropertiesPageShowsTheShownGroup)
{
    open(newFile().titles({"Alpha"}).groups({"Work", "Home"}).write());
    GroupPropertiesPage page(session);
    EXPECT_EQ(page.objectName(), "pg_groupProperties");
    EXPECT_EQ(page.windowTitle(), "Group properties");

    // No group: only the label and "New Group".
    EXPECT_FALSE(page.notSelectedLabel()->isHidden());
    EXPECT_EQ(page.notSelectedLabel()->text(), "Group not selected");
    EXPECT_TRUE(page.fieldPanel()->isHidden());
    EXPECT_FALSE(page.newGroupButton()->isHidden());
    EXPECT_TRUE(page.deleteGroupButton()->isHidden());

    // The notes are written before Work is shown, so the page must read them when it loads the
    // group.
    ASSERT_TRUE(session.setGroupNotes(groupUid("Work"), "the office"));
    ASSERT_TRUE(session.selectGroup(groupUid("Work")));
    EXPECT_TRUE(page.notSelectedLabel()->isHidden());
    EXPECT_FALSE(page.fieldPanel()->isHidden());
    EXPECT_FALSE(page.deleteGroupButton()->isHidden());
    EXPECT_EQ(page.titleEdit()->text(), "Work");
    EXPECT_EQ(page.notesEdit()->toPlainText(), "the office");

    // editingFinished is emitted directly, as Enter or leaving the field would. The rename is
    // written then. first() is still Work because sorting is off.
    page.titleEdit()->setText("Jobs");
    emit page.titleEdit()->editingFinished();
    EXPECT_EQ(session.groups().first().title, "Jobs");

    // Notes typed and left by clicking another tab (the field keeps the
    // focus) belong to the group they were typed for.
    page.notesEdit()->setPlainText("the new office");
    // Switching groups must store the pending notes for Work before loading Home's empty notes.
    // The other order would lose the text or give it to Home.
    ASSERT_TRUE(session.selectGroup(groupUid("Home")));
    EXPECT_EQ(page.notesEdit()->toPlainText(), "");
    EXPECT_EQ(session.groups().first().notes, "the new office");
    EXPECT_EQ(session.groups().last().notes, "");
}

TEST_F(GroupsTest, StartupBoxFollowsTheSettingAndOnlyAClickWritesIt)
{
    // The page exists before the file opens, so it must pick up the state through the session.
    const QString file = newFile().titles({"Alpha"}).groups({"Work", "Home"}).write();
    GroupPropertiesPage page(session);
    open(file);
    const QString work = groupUid("Work"), home = groupUid("Home");
    session.setStartupGroup(work);

    // Showing a group sets the box without taking it for a click.
    ASSERT_TRUE(session.selectGroup(home));
    EXPECT_FALSE(page.startupBox()->isChecked());
    ASSERT_TRUE(session.selectGroup(work));
    EXPECT_TRUE(page.startupBox()->isChecked());
    ASSERT_TRUE(session.selectGroup(home));
    EXPECT_EQ(session.startupGroup(), work);

    // With Home shown, a click makes Home the start-up group, and a second click clears the
    // setting to empty.
    page.startupBox()->click();
    EXPECT_EQ(session.startupGroup(), home);
    page.startupBox()->click();
    EXPECT_EQ(session.startupGroup(), "");

    // The file opens on its start-up group with the box checked.
    page.startupBox()->click();
    ASSERT_TRUE(session.Open_qvmdb(file, false, false));
    EXPECT_EQ(session.groupUid(), home);
    EXPECT_TRUE(page.startupBox()->isChecked());
    EXPECT_EQ(page.titleEdit()->text(), "Home");
}

// ------------------------------------------------------------ history

TEST_F(GroupsTest, HistoryPageListsVisitsAndGoesBack)
{
    open(newFile().titles({"Alpha", "Beta", "Gamma"}).groups({"Work"}).member("Beta", "Work").write());
    HistoryPage page(session);
    showAt(page, QSize(260, 400));
    EXPECT_EQ(page.objectName(), "pg_history");
    EXPECT_EQ(page.grid()->columnCount(), 1);
    // Opening records Alpha, and the two visits add Beta and Gamma: three entries, with the marker
    // on the last.
    for (int row : {1, 2}) {
        ASSERT_TRUE(session.goToRow(row));
        session.recordVisit();
    }
    const QString marker = HistoryPage::currentMarker();
    EXPECT_EQ(columnTexts(page.grid(), 0), QStringList({"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(rowMarkers(page.grid()), QStringList({"", "", marker}));

    // The click goes back to the first entry, which history().current() reads as 1. The count
    // stays 3, so going back neither adds nor drops entries.
    clickRow(page.grid(), 0);
    EXPECT_EQ(session.history().current(), 1);
    EXPECT_EQ(session.currentCard()->title, "Alpha");
    EXPECT_EQ(rowMarkers(page.grid()), QStringList({marker, "", ""}));
    EXPECT_EQ(session.history().count(), 3);

    // Titles come from the cards in view.
    ASSERT_TRUE(session.selectGroup(groupUid("Work")));
    EXPECT_EQ(columnTexts(page.grid(), 0), QStringList({"", "Beta", ""}));
}

// ------------------------------------------------------------ bookmarks

TEST_F(GroupsTest, BookmarksPageShowsTheTenAndGoesOnlyWhenAsked)
{
    // Bookmark 1 is placed on Beta before the page is built, so the page must show it on creation.
    open(newFile().titles({"Alpha", "Beta", "Gamma"}).write());
    ASSERT_TRUE(session.goToRow(1));
    ASSERT_TRUE(session.setBookmark(1));
    ASSERT_TRUE(session.goToRow(0));
    BookmarksPage page(session);
    showAt(page, QSize(260, 400));
    QTableWidget* grid = page.grid();
    // Showing the page and giving it the focus go nowhere.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(grid, &focusIn);
    EXPECT_EQ(session.currentCard()->title, "Alpha");
    EXPECT_EQ(page.objectName(), "pg_bookmarks");
    // Numbers run 1 to 9 and then 0, so rowOfNumber(3) is row 2 and rowOfNumber(0) is row 9.
    EXPECT_EQ(columnTexts(grid, 0), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Nr");

    ASSERT_TRUE(session.goToRow(1));
    ASSERT_TRUE(session.setBookmark(3));
    ASSERT_TRUE(session.goToRow(2));
    ASSERT_TRUE(session.setBookmark(0));
    // Rows 0 and 2 (bookmarks 1 and 3) hold Beta, and row 9 (bookmark 0) holds Gamma. Refreshing
    // the grid leaves the current card alone.
    EXPECT_EQ(columnTexts(grid, 1), QStringList({"Beta", "", "Beta", "", "", "", "", "", "", "Gamma"}));
    EXPECT_EQ(session.currentCard()->title, "Gamma") << "showing the bookmarks goes nowhere";

    clickRow(grid, BookmarksPage::rowOfNumber(3));
    EXPECT_EQ(session.currentCard()->title, "Beta");

    // The context menu works on the row at the cursor.
    ASSERT_TRUE(session.goToRow(0));
    // Bookmark 5 is empty, so moving there keeps Alpha current. "Set current card" then stores
    // Alpha under number 5.
    grid->setCurrentCell(BookmarksPage::rowOfNumber(5), 1);
    EXPECT_EQ(page.contextMenu()->actions().size(), 2);
    EXPECT_EQ(page.setCurrentAction()->text(), "Set current card");
    EXPECT_EQ(page.deleteAction()->text(), "Delete");
    page.setCurrentAction()->trigger();
    EXPECT_EQ(columnTexts(grid, 1).at(BookmarksPage::rowOfNumber(5)), "Alpha");
    EXPECT_TRUE(session.bookmarkValid(5));

    // Moving to a filled row goes to its card. Delete clears bookmark 3 and leaves the current
    // card where it was.
    grid->setCurrentCell(BookmarksPage::rowOfNumber(3), 1);  // moving there goes there
    EXPECT_EQ(session.currentCard()->title, "Beta");
    page.deleteAction()->trigger();
    EXPECT_EQ(columnTexts(grid, 1), QStringList({"Beta", "", "", "", "Alpha", "", "", "", "", "Gamma"}));
    EXPECT_EQ(session.currentCard()->title, "Beta");
}

// ------------------------------------------------------------ card selection dialog

TEST_F(GroupsTest, SelectCardsDialogKeepsItsChoiceOnOkOnly)
{
    // The user ini file is removed so the first dialog starts from its defaults.
    QFile::remove(getUserIniFile(false));
    {
        // The block ends the dialog's life before the ini file is read.
        Tdlg_selectCards dialog;
        EXPECT_EQ(dialog.objectName(), "dlg_selectCards");
        EXPECT_EQ(dialog.windowTitle(), "Process cards");
        EXPECT_EQ(dialog.selectGroup()->items(), QStringList({"Current card", "Selected cards", "All cards"}));
        EXPECT_EQ(dialog.selection(), Tdlg_selectCards::CurrentCard);
        EXPECT_FALSE(dialog.titlesOnly());
        EXPECT_FALSE(dialog.pageBreaks());
        dialog.setSelection(Tdlg_selectCards::AllCards);
        dialog.titlesOnlyBox()->setChecked(true);
        dialog.okButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.saveError().isEmpty());
    }
    const IniFile ini(getUserIniFile(false));
    // Index 2 is "All cards", the third choice. Checkboxes are stored as "1" or "0".
    EXPECT_EQ(ini.readString("dlg_selectCards.RadioGroups", "rg_selectCards.index"), "2");
    EXPECT_EQ(ini.readString("dlg_selectCards.CheckBoxes", "chb_titlesOnly.checked"), "1");
    EXPECT_EQ(ini.readString("dlg_selectCards.CheckBoxes", "chb_pageBreaks.checked"), "0");

    // This byte snapshot checks that the cancelled dialog below changes nothing in the file.
    const QByteArray saved = test::readAll(getUserIniFile(false));
    {
        Tdlg_selectCards dialog;
        EXPECT_EQ(dialog.selection(), Tdlg_selectCards::AllCards);
        EXPECT_TRUE(dialog.titlesOnly());
        EXPECT_FALSE(dialog.pageBreaks());
        dialog.setSelection(Tdlg_selectCards::SelectedCards);
        dialog.pageBreaksBox()->setChecked(true);
        dialog.cancelButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(test::readAll(getUserIniFile(false)), saved);
    // A fresh dialog reloads the choice accepted with OK, not the cancelled one.
    Tdlg_selectCards again;
    EXPECT_EQ(again.selection(), Tdlg_selectCards::AllCards);
    EXPECT_FALSE(again.pageBreaks());
}

}  // namespace
