/*
 * Builds the card list's context menu. The "Sort by" submenu is made once in the constructor and
 * kept in step with the session's sortChanged signal. Each show() makes a fresh menu that fill()
 * builds from the card-list layout. fillMenu hands each layout slot to a callback, which puts in
 * either the kept sort submenu or a group submenu. The group submenu is rebuilt on every fill from
 * the session's current groups.
 */
#include "gui/commands/CardListMenu.h"

#include <QActionGroup>
#include <QMenu>

#include "gui/commands/CommandTable.h"
#include "gui/commands/MainMenus.h"
#include "gui/widgets/CardList.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "settings/Options.h"
#include "store/StoredText.h"

namespace brevann {

CardListMenu::CardListMenu(QWidget* window, CardFileSession& session, Options& options, const CommandTable& commands,
                           CardList* list)
    : QObject(window), m_session(session), m_options(options), m_commands(commands), m_list(list)
{
    // Radio items that set the sort option; each caption's first letter is
    // its access key (they all differ).
    m_sortMenu = new QMenu("&Sort by", window);
    // QActionGroup is exclusive by default, so checking one sort item unchecks the others.
    auto* group = new QActionGroup(window);
    const QStringList items = Options::sortCardsItems();
    for (int i = 0; i < items.size(); ++i) {
        QAction* item = m_sortMenu->addAction(u'&' + items[i]);
        item->setCheckable(true);
        group->addAction(item);
        // The item's index in sortCardsItems() is the value stored in the option, and the session
        // then re-sorts from the options.
        connect(item, &QAction::triggered, this, [this, i] {
            m_options.cb_SortCards = i;
            m_session.setSortingFromOptions();
        });
    }
    // An empty field unchecks every item; otherwise only the item whose caption, with '&' removed,
    // equals the field case-insensitively is checked, e.g. caption "&Xyz" matches field "xyz".
    connect(&m_session, &CardFileSession::sortChanged, this, [this](const QString& field) {
        for (QAction* item : m_sortMenu->actions())
            item->setChecked(!field.isEmpty()
                             && QString(item->text()).remove(u'&').compare(field, Qt::CaseInsensitive) == 0);
    });
}

void CardListMenu::show(const QPoint& at)
{
    QMenu menu;
    fill(&menu);
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

void CardListMenu::fill(QMenu* menu)
{
    fillMenu(menu, cardListMenuLayout(), m_commands, [this](QMenu* into, const QString& slot) {
        if (slot == kSortBySlot)
            into->addMenu(m_sortMenu);
        else if (slot == kAssignToGroupSlot)
            fillAssignToGroup(into);
    });
}

void CardListMenu::fillAssignToGroup(QMenu* menu)
{
    QMenu* assign = menu->addMenu("Assi&gn to group");
    assign->setObjectName(kAssignToGroupMenuName);
    const QStringList memberOf = m_session.currentCardGroups();
    const QList<CardFile::Group> groups = m_session.groups();
    for (const CardFile::Group& group : groups) {
        QAction* item = assign->addAction(escapeAmpersands(shownText(group.title)));
        // Groups the current card already belongs to are listed but disabled.
        item->setEnabled(!memberOf.contains(group.uid));
        const QString uid = group.uid;
        connect(item, &QAction::triggered, this, [this, uid] { m_session.addSelectedCardsToGroup(uid); });
    }
    assign->setEnabled(!groups.isEmpty());
    // With no open file, or a read-only one, the submenu is hidden rather than only disabled.
    assign->menuAction()->setVisible(m_session.isOpen() && !m_session.isReadOnly());
}

}  // namespace brevann
