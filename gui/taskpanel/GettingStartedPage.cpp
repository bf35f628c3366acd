/*
 * Builds the start page: New file and Sample tutorial buttons, the session's recent files, and the
 * card files found in the data folder. Clicks and context-menu commands emit signals carrying file
 * paths for the main window; the only changes made here are deleting recent links. Both context
 * menus share one set of actions. contextMenuFor records which list asked and enables the actions
 * from that list's selected entry, and the handlers later turn that entry into a path through
 * entryPath. The lists are rebuilt when the page is built, on Refresh, and whenever the session
 * reports that the recent files changed.
 */
#include "gui/taskpanel/GettingStartedPage.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "session/CardFileSession.h"
#include "settings/Options.h"
#include "store/Folders.h"
#include "store/RecentFiles.h"

namespace brevann {

namespace {

// The Recent files panel is this high with no entries: its caption and frame.
constexpr int kRecentPanelBase = 30;

QIcon fileIcon(const QStyle* style)
{
    return style->standardIcon(QStyle::SP_FileIcon);
}

// The open file: the file picture with a dot in the highlight colour.
QIcon currentFileIcon(const QWidget* widget)
{
    // A 16×16 file picture with a filled dot drawn in its lower-right corner, outlined in the
    // palette's Base colour so it stands off the picture.
    QPixmap pixmap = fileIcon(widget->style()).pixmap(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(widget->palette().color(QPalette::Base), 1));
    p.setBrush(QColor(0x2e, 0x9e, 0x3e));
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    p.end();
    return QIcon(pixmap);
}

}  // namespace

GettingStartedPage::GettingStartedPage(CardFileSession& session, Options& options, QWidget* parent)
    : QWidget(parent), m_session(session), m_options(options)
{
    setObjectName(QStringLiteral("pg_gettingStarted"));
    setWindowTitle(QStringLiteral("Getting started"));

    m_newFile = new QPushButton(QStringLiteral("&New file..."), this);
    m_newFile->setObjectName(QStringLiteral("b_newFile"));
    m_newFile->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_sample = new QPushButton(QStringLiteral("Sample tutorial"), this);
    m_sample->setObjectName(QStringLiteral("b_sampleTutorial"));
    m_sample->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    // Left-aligned captions so the button texts line up under their icons.
    for (QPushButton* b : {m_newFile, m_sample})
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));

    m_recent = makeList("lv_recent");
    m_available = makeList("lv_available");
    m_available->setToolTip(QStringLiteral("Files in default folder"));
    m_recentPanel = makePanel("pn_recent", QStringLiteral("Recent files"), m_recent);
    m_availablePanel = makePanel("pn_available", QStringLiteral("Available files"), m_available);

    auto* lists = new QWidget(this);
    lists->setObjectName(QStringLiteral("pn_startLists"));
    auto* listColumn = new QVBoxLayout(lists);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(2);
    listColumn->addWidget(m_recentPanel);
    listColumn->addWidget(m_availablePanel, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    column->addWidget(m_newFile);
    column->addWidget(m_sample);
    column->addSpacing(6);
    column->addWidget(lists, 1);

    // Each action is parented to the page and its triggered signal is wired to the given handler.
    auto makeAction = [this](const char* name, const QString& caption, void (GettingStartedPage::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_refreshAction =
        makeAction("ac_refresh_files_list", QStringLiteral("Refresh"), &GettingStartedPage::refreshStartLists);
    m_gotoFolderAction = makeAction("ac_gotoFolder", QStringLiteral("Go to folder"), &GettingStartedPage::goToFolder);
    m_openInNewWindowAction =
        makeAction("ac_openInNewWindow", QStringLiteral("Open in new window"), &GettingStartedPage::openInNewWindow);
    m_deleteLinkAction = makeAction("ac_mru_delete", QStringLiteral("Delete link"), &GettingStartedPage::deleteLink);
    m_deleteAllLinksAction =
        makeAction("ac_mru_delete_all", QStringLiteral("Delete all links"), &GettingStartedPage::deleteAllLinks);

    // The two menus share the same action objects; only the Recent menu offers the delete
    // commands.
    m_recentMenu = new QMenu(this);
    m_recentMenu->addAction(m_refreshAction);
    m_recentMenu->addSeparator();
    m_recentMenu->addAction(m_gotoFolderAction);
    m_recentMenu->addAction(m_openInNewWindowAction);
    m_recentMenu->addSeparator();
    m_recentMenu->addAction(m_deleteLinkAction);
    m_recentMenu->addAction(m_deleteAllLinksAction);
    m_availableMenu = new QMenu(this);
    m_availableMenu->addAction(m_refreshAction);
    m_availableMenu->addSeparator();
    m_availableMenu->addAction(m_gotoFolderAction);
    m_availableMenu->addAction(m_openInNewWindowAction);

    for (QListWidget* list : {m_recent, m_available}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& pos) { contextMenuFor(list)->popup(list->viewport()->mapToGlobal(pos)); });
    }
    connect(m_recent, &QListWidget::itemClicked, this, &GettingStartedPage::recentClicked);
    connect(m_available, &QListWidget::itemClicked, this, &GettingStartedPage::availableClicked);
    connect(m_newFile, &QPushButton::clicked, this, &GettingStartedPage::newFileRequested);
    connect(m_sample, &QPushButton::clicked, this, &GettingStartedPage::sampleTutorialRequested);
    connect(&m_session, &CardFileSession::recentFilesChanged, this, &GettingStartedPage::refreshStartLists);

    refreshStartLists();
}

QListWidget* GettingStartedPage::makeList(const char* name)
{
    auto* list = new QListWidget(this);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(16, 16));
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Middle eliding keeps both the start and the end of a long name visible.
    list->setTextElideMode(Qt::ElideMiddle);
    return list;
}

QWidget* GettingStartedPage::makePanel(const char* name, const QString& caption, QListWidget* list)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Plain);
    auto* label = new QLabel(caption, panel);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(4, 2, 4, 0);
    label->setBuddy(list);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(label);
    column->addWidget(list, 1);
    return panel;
}

void GettingStartedPage::fillRecentList()
{
    m_recent->clear();
    const RecentFiles& recent = m_session.recentFiles();
    const QString dataFolder = getDataFolder(m_options);
    const QIcon current = currentFileIcon(this);
    const QIcon other = fileIcon(style());
    int height = kRecentPanelBase;
    // Visits every slot and skips empty ones and any at or past se_MRUcount; with se_MRUcount 4,
    // only live slots 0 to 3 appear.
    for (int slot = 0; slot < RecentFiles::kSlots; ++slot) {
        if (!recent.isLive(slot) || slot >= m_options.se_MRUcount)
            continue;
        auto* item =
            new QListWidgetItem(slot == 0 ? current : other, getDisplayName(recent.slot(slot), dataFolder), m_recent);
        // The slot number is kept on the item so entryPath can look the path up later.
        item->setData(SlotRole, slot);
        item->setToolTip(recent.slot(slot));
        // The height adds each row's size hint to the 30 px base; three rows of 18 px give 84 px,
        // which then fixes the panel's height.
        height += m_recent->sizeHintForRow(m_recent->row(item));
    }
    m_recentPanel->setFixedHeight(height);
}

void GettingStartedPage::fillAvailableFiles()
{
    m_available->clear();
    const QIcon icon = fileIcon(style());
    const QString dataFolder = getDataFolder(m_options);
    for (const QString& name : availableCardFiles(dataFolder)) {
        auto* item = new QListWidgetItem(icon, name, m_available);
        // The item shows only the bare name; entryPath rebuilds this same path from the text, so
        // the text must stay the bare name.
        item->setToolTip(dataFolder + name + QStringLiteral(".qvmdb"));
    }
}

void GettingStartedPage::refreshStartLists()
{
    fillRecentList();
    fillAvailableFiles();
    // The Recent panel keeps its fixed height; the layout gives the
    // Available panel the rest.
    if (layout())
        layout()->activate();
}

QString GettingStartedPage::entryPath(QListWidget* list, QListWidgetItem* item) const
{
    if (!item)
        return {};
    if (list == m_recent) {
        // A slot outside 0 to kSlots - 1 gives an empty path.
        const int slot = item->data(SlotRole).toInt();
        return slot >= 0 && slot < RecentFiles::kSlots ? m_session.recentFiles().slot(slot) : QString();
    }
    return getDataFolder(m_options) + item->text() + QStringLiteral(".qvmdb");
}

QMenu* GettingStartedPage::contextMenuFor(QListWidget* list)
{
    // The list is remembered because the menu's handlers run later, without knowing which list
    // opened it.
    m_menuList = list;
    const bool hasEntry = menuEntry() != nullptr;
    m_gotoFolderAction->setEnabled(hasEntry);
    m_openInNewWindowAction->setEnabled(hasEntry);
    // Delete link applies only to Recent; Delete all links stays enabled in every case.
    m_deleteLinkAction->setEnabled(hasEntry && list == m_recent);
    return list == m_recent ? m_recentMenu : m_availableMenu;
}

QListWidgetItem* GettingStartedPage::menuEntry() const
{
    if (!m_menuList)
        return nullptr;
    QListWidgetItem* item = m_menuList->currentItem();
    // Only a current item that is also selected counts, so without a selection the entry-based
    // actions stay disabled.
    return item && item->isSelected() ? item : nullptr;
}

void GettingStartedPage::recentClicked(QListWidgetItem* item)
{
    // The first entry is the open file.
    if (m_recent->row(item) < 1)
        return;
    const QString path = entryPath(m_recent, item);
    // An out-of-range slot gives an empty path, and nothing is opened.
    if (!path.isEmpty())
        emit openRequested(path);
}

void GettingStartedPage::availableClicked(QListWidgetItem* item)
{
    // A click that leaves the item unselected opens nothing.
    if (!item || !item->isSelected())
        return;
    emit openRequested(entryPath(m_available, item));
}

void GettingStartedPage::goToFolder()
{
    if (QListWidgetItem* item = menuEntry())
        emit openFolderRequested(QFileInfo(entryPath(m_menuList, item)).absolutePath());
}

void GettingStartedPage::openInNewWindow()
{
    if (QListWidgetItem* item = menuEntry())
        emit openInNewWindowRequested(entryPath(m_menuList, item));
}

void GettingStartedPage::deleteLink()
{
    // The action is enabled only for the Recent list; this guard also covers a trigger from
    // elsewhere.
    if (m_menuList != m_recent)
        return;
    QListWidgetItem* item = menuEntry();
    if (!item)
        return;
    // The entry's position names the slot: the list shows the live slots
    // from slot 0 on, and the slots are packed at every open.
    m_session.recentFiles().clearSlot(m_recent->row(item));
    // The list is not refilled here; listeners react to the signal.
    emit recentFilesEdited();
}

void GettingStartedPage::deleteAllLinks()
{
    // Clears every slot, including the open file in slot 0.
    m_session.recentFiles().clearAll();
    emit recentFilesEdited();
}

}  // namespace brevann
