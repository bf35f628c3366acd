#include "gui/widgets/GroupTabs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QDropEvent>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QVariant>

#include "document/ColorConvert.h"
#include "gui/FormState.h"
#include "gui/widgets/CardListModel.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "settings/Options.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

// The property the control-state store keeps the strip's selected colour in.
constexpr char kSelectedColorProperty[] = "selectedColor";

QString cssColor(const QColor& c)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

bool isVertical(int position)
{
    return position == GroupTabs::Left || position == GroupTabs::Right;
}

void setupStrip(QTabBar* strip)
{
    strip->setDrawBase(false);
    strip->setExpanding(false);
    strip->setUsesScrollButtons(true);
    strip->setElideMode(Qt::ElideNone);
    strip->setContextMenuPolicy(Qt::CustomContextMenu);
}

}  // namespace

GroupTabs::GroupTabs(CardFileSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("pn_groupTabs"));

    m_all = new QTabBar(this);
    m_all->setObjectName(QStringLiteral("ts_control"));
    setupStrip(m_all);
    m_all->addTab(QStringLiteral("all"));
    // One tab never scrolls; scroll buttons would only make the strip's
    // least size that of two buttons.
    m_all->setUsesScrollButtons(false);

    m_groups = new QTabBar(this);
    m_groups->setObjectName(QStringLiteral("ts_groups"));
    setupStrip(m_groups);
    m_groups->setAcceptDrops(true);
    m_groups->setProperty(kSelectedColorProperty, m_selectedColor);
    setPersistTag(m_groups);

    // The drop target is marked by a frame laid over its tab, so the tab
    // keeps its own look underneath.
    m_dropMark = new QFrame(m_groups);
    m_dropMark->setObjectName(QStringLiteral("fr_dropTarget"));
    m_dropMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropMark->hide();

    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_layout->addWidget(m_all);
    m_layout->addWidget(m_groups, 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pm_groups"));
    m_newGroup = m_menu->addAction(QStringLiteral("New Group"), this, &GroupTabs::newGroupRequested);
    m_deleteGroup = m_menu->addAction(QStringLiteral("Delete Group"), this, &GroupTabs::deleteGroupRequested);
    m_properties = m_menu->addAction(QStringLiteral("Group properties"), this, &GroupTabs::groupPropertiesRequested);
    m_menu->addSeparator();
    m_customize = m_menu->addAction(QStringLiteral("Customize Groups ..."), this, &GroupTabs::customizeRequested);

    for (QTabBar* strip : {m_all, m_groups}) {
        strip->installEventFilter(this);
        connect(strip, &QWidget::customContextMenuRequested, this,
                [this, strip](const QPoint& at) { showMenu(strip, at); });
    }
    connect(m_groups, &QTabBar::currentChanged, this, &GroupTabs::groupTabChanged);

    connect(&m_session, &CardFileSession::groupsChanged, this, &GroupTabs::refresh);
    connect(&m_session, &CardFileSession::fileOpened, this, &GroupTabs::refresh);
    connect(&m_session, &CardFileSession::fileChanged, this, &GroupTabs::refresh);

    applyShapes();
    refresh();
}

void GroupTabs::applyOptions(const Options& options)
{
    setPosition(options.cb_groups_position);
    setRectangleTabs(options.chb_groups_rectangleTabs);
    // The sample's colour is the selected tab's, not a background.
    ControlLook look = options.ts_groups_sample;
    const int selected = look.color;
    look.color = kNoColor;
    applyControlLook(m_groups, look, QPalette::Window);
    setSelectedColor(selected);
}

void GroupTabs::setPosition(int position)
{
    if (position < Left || position > Right)
        position = Left;
    if (position == m_position)
        return;
    m_position = position;
    applyShapes();
}

void GroupTabs::setRectangleTabs(bool rectangle)
{
    if (rectangle == m_rectangle)
        return;
    m_rectangle = rectangle;
    applyStyles();
}

void GroupTabs::setSelectedColor(int windowsColor)
{
    if (windowsColor == m_selectedColor)
        return;
    m_selectedColor = windowsColor;
    m_groups->setProperty(kSelectedColorProperty, windowsColor);
    applyStyles();
}

QString GroupTabs::tabUid(int index) const
{
    return m_groups->tabData(index).toString();
}

int GroupTabs::indexOfUid(const QString& uid) const
{
    if (uid.isEmpty())
        return -1;
    for (int i = 0; i < m_groups->count(); ++i)
        if (tabUid(i) == uid)
            return i;
    return -1;
}

void GroupTabs::refresh()
{
    const QList<CardFile::Group> groups = m_session.isOpen() ? m_session.groups() : QList<CardFile::Group>();
    bool same = groups.size() == m_groups->count();
    for (int i = 0; same && i < groups.size(); ++i)
        same = tabUid(i) == groups[i].uid && m_groups->tabText(i) == escapeAmpersands(shownText(groups[i].title));

    const int oldIndex = m_groupSelected ? m_groups->currentIndex() : -1;
    if (!same) {
        m_syncing = true;
        highlightTab(-1);
        while (m_groups->count() > 0)
            m_groups->removeTab(m_groups->count() - 1);
        for (const CardFile::Group& group : groups) {
            const int index = m_groups->addTab(escapeAmpersands(shownText(group.title)));
            m_groups->setTabData(index, group.uid);
        }
        // A hidden tab bar does not tell its layout that it changed size.
        m_groups->updateGeometry();
        m_syncing = false;
    }

    const QString shown = m_session.groupUid();
    const int index = indexOfUid(shown);
    if (!shown.isEmpty() && index < 0 && m_session.isOpen()) {
        // The shown group is gone without the session moving away (another
        // program changed the file): as after any rebuild, the tab at the
        // same position takes its place, or "all" when there is none.
        const bool moved = oldIndex >= 0 && oldIndex < m_groups->count() ? m_session.selectGroup(tabUid(oldIndex))
                                                                         : m_session.selectGroup(QString());
        if (moved)
            return;  // the session's groupsChanged has synchronised the strips
    }
    syncSelection(index);
}

void GroupTabs::syncSelection(int index)
{
    m_syncing = true;
    if (index >= 0)
        m_groups->setCurrentIndex(index);
    m_groupSelected = index >= 0;
    m_syncing = false;
    applyStyles();
}

void GroupTabs::groupTabChanged(int index)
{
    if (m_syncing || index < 0)
        return;
    selectGroupTab(index);
}

void GroupTabs::selectGroupTab(int index)
{
    const QString uid = tabUid(index);
    if (uid.isEmpty())
        return;
    if (uid != m_session.groupUid() || !m_groupSelected)
        m_session.selectGroup(uid);
    // A refused selection (the group is gone) shows what the session shows.
    refresh();
}

void GroupTabs::selectAll()
{
    if (!m_session.groupUid().isEmpty())
        m_session.selectAllTab();
    refresh();
}

void GroupTabs::showMenu(QTabBar* strip, const QPoint& at)
{
    const bool open = m_session.isOpen();
    const bool writable = open && !m_session.isReadOnly();
    const bool group = open && !m_session.groupUid().isEmpty();
    m_newGroup->setEnabled(writable);
    m_deleteGroup->setEnabled(writable && group);
    m_properties->setEnabled(group);
    m_menu->popup(strip->mapToGlobal(at));
}

QObject* GroupTabs::dragSource(const QDropEvent* event) const
{
    return event->source();
}

bool GroupTabs::acceptsDrag(const QDropEvent* event) const
{
    if (!m_session.isOpen() || !event->mimeData()
        || !event->mimeData()->hasFormat(QString::fromLatin1(CardListModel::kUidMimeType)))
        return false;
    // Only rows of the card list: the session adds its selected cards, which
    // is what such a drag carries.
    const auto* view = qobject_cast<const QAbstractItemView*>(dragSource(event));
    return view && qobject_cast<const CardListModel*>(view->model());
}

bool GroupTabs::dragEvent(QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    const bool accepted = acceptsDrag(drop);
    const int index = accepted ? m_groups->tabAt(drop->position().toPoint()) : -1;
    switch (event->type()) {
    case QEvent::DragEnter:
        // Accepted over the whole strip, so moves between tabs keep coming.
        if (accepted) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        highlightTab(index);
        return true;
    case QEvent::DragMove:
        if (index >= 0) {
            drop->setDropAction(Qt::CopyAction);
            static_cast<QDragMoveEvent*>(event)->accept(m_groups->tabRect(index));
        } else {
            drop->ignore();
        }
        highlightTab(index);
        return true;
    case QEvent::Drop:
        highlightTab(-1);
        if (index < 0) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The count is reported in a message box, which must not open while
        // the drag is still being finished.
        QTimer::singleShot(0, this, [this, uid = tabUid(index)] { m_session.addSelectedCardsToGroup(uid); });
        return true;
    default:
        return false;
    }
}

void GroupTabs::highlightTab(int index)
{
    m_highlighted = index;
    if (index < 0) {
        m_dropMark->hide();
        return;
    }
    const QColor mark = palette().color(QPalette::Highlight);
    m_dropMark->setStyleSheet(QStringLiteral("QFrame { border: 2px solid %1; background: rgba(%2, %3, %4, 60); }")
                                  .arg(cssColor(mark))
                                  .arg(mark.red())
                                  .arg(mark.green())
                                  .arg(mark.blue()));
    m_dropMark->setGeometry(m_groups->tabRect(index));
    m_dropMark->raise();
    m_dropMark->show();
}

bool GroupTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_all && watched != m_groups)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        auto* strip = static_cast<QTabBar*>(watched);
        const int index = strip->tabAt(mouse->position().toPoint());
        // A click on a strip's current tab changes no index, so the strip
        // says nothing: the selection moves here.
        if (strip == m_all && index == 0 && m_groupSelected)
            selectAll();
        else if (strip == m_groups && index >= 0 && index == m_groups->currentIndex() && !m_groupSelected)
            selectGroupTab(index);
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (watched == m_groups)
            return dragEvent(event);
        break;
    case QEvent::DragLeave:
        if (watched == m_groups)
            highlightTab(-1);
        break;
    case QEvent::DynamicPropertyChange:
        // The control-state store loads the selected colour into the property.
        if (watched == m_groups
            && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kSelectedColorProperty) {
            bool ok = false;
            const int color = m_groups->property(kSelectedColorProperty).toInt(&ok);
            if (ok && color != m_selectedColor) {
                m_selectedColor = color;
                applyStyles();
            }
        }
        break;
    case QEvent::FontChange:
        // The "all" tab reads like the group tabs.
        if (watched == m_groups)
            m_all->setFont(m_groups->font());
        break;
    case QEvent::PaletteChange:
        if (watched == m_groups)
            m_all->setPalette(m_groups->palette());
        break;
    case QEvent::LayoutDirectionChange:
        if (watched == m_groups)
            m_all->setLayoutDirection(m_groups->layoutDirection());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void GroupTabs::applyShapes()
{
    QTabBar::Shape shape = QTabBar::RoundedWest;
    switch (m_position) {
    case Top:
        shape = QTabBar::RoundedNorth;
        break;
    case Bottom:
        shape = QTabBar::RoundedSouth;
        break;
    case Right:
        shape = QTabBar::RoundedEast;
        break;
    default:
        break;
    }
    const bool vertical = isVertical(m_position);
    // Docked left or right, "all" stands above the group tabs; docked at
    // the top or the bottom, left of them.
    m_layout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    for (QTabBar* strip : {m_all, m_groups}) {
        strip->setShape(shape);
        strip->setSizePolicy(vertical ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                             vertical ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    }
    m_groups->setSizePolicy(vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                            vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    const Qt::Alignment towardsList = m_position == Left ? Qt::AlignRight
        : m_position == Right                            ? Qt::AlignLeft
        : m_position == Top                              ? Qt::AlignBottom
                                                         : Qt::AlignTop;
    m_layout->setAlignment(m_all, towardsList);
    m_layout->setAlignment(m_groups, towardsList);
    setSizePolicy(vertical ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                  vertical ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    applyStyles();
    updateGeometry();
    // The least size of the old orientation must not outlive it.
    if (isVisible())
        m_layout->activate();
}

void GroupTabs::applyStyles()
{
    for (QTabBar* strip : {m_all, m_groups}) {
        const QString sheet = styleSheetFor(strip == m_groups ? m_groupSelected : !m_groupSelected);
        if (strip->styleSheet() == sheet)
            continue;
        // A new style sheet puts back the palette the strip had when it got
        // its first one; the text colour given since (a stored look) stays.
        const QPalette palette = strip->palette();
        strip->setStyleSheet(sheet);
        // A strip not yet shown keeps the rules of its first sheet unless
        // it is polished again.
        strip->style()->unpolish(strip);
        strip->style()->polish(strip);
        if (strip->palette() != palette)
            strip->setPalette(palette);
    }
    if (m_highlighted >= 0)
        highlightTab(m_highlighted);
}

QString GroupTabs::styleSheetFor(bool selectedStrip) const
{
    // The corners away from the card list are rounded for soft tabs.
    QString corners;
    QString margin;
    QString padding = QStringLiteral("3px 10px");
    switch (m_position) {
    case Top:
        corners = QStringLiteral("border-top-left-radius: 5px; border-top-right-radius: 5px;");
        margin = QStringLiteral("margin-right: 2px;");
        break;
    case Bottom:
        corners = QStringLiteral("border-bottom-left-radius: 5px; border-bottom-right-radius: 5px;");
        margin = QStringLiteral("margin-right: 2px;");
        break;
    case Right:
        corners = QStringLiteral("border-top-right-radius: 5px; border-bottom-right-radius: 5px;");
        margin = QStringLiteral("margin-bottom: 2px;");
        padding = QStringLiteral("10px 3px");
        break;
    default:
        corners = QStringLiteral("border-top-left-radius: 5px; border-bottom-left-radius: 5px;");
        margin = QStringLiteral("margin-bottom: 2px;");
        padding = QStringLiteral("10px 3px");
        break;
    }
    if (m_rectangle)
        corners.clear();

    QString sheet = QStringLiteral("QTabBar::tab { background: palette(button); border: 1px solid palette(mid); "
                                   "padding: %1; %2 %3 }\n"
                                   "QTabBar::tab:hover { background: palette(light); }\n")
                        .arg(padding, margin, corners);
    // The strip without the selection shows its current tab like the others.
    const QColor selected = colorFromWindows(m_selectedColor, QPalette::Button);
    if (selectedStrip && selected.isValid())
        sheet += QStringLiteral("QTabBar::tab:selected { background: %1; }\n").arg(cssColor(selected));
    return sheet;
}

}  // namespace brevann
