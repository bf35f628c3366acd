/*
 * Keeps the recent-file menus in step with the session's list. The two sync methods copy slot
 * texts between the session and the slot commands, in either direction. refresh moves the open
 * file up the list, copies the list to the commands, then rebuilds every menu. Each live slot
 * becomes an entry that emits openRequested with its path.
 */
#include "gui/commands/RecentFilesMenu.h"

#include <QAction>
#include <QMenu>

#include "gui/commands/CommandTable.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"

namespace brevann {

RecentFilesMenu::RecentFilesMenu(QWidget* window, CardFileSession& session, const CommandTable& commands,
                                 QList<QMenu*> menus)
    : QObject(window), m_session(session), m_commands(commands), m_menus(std::move(menus))
{
}

void RecentFilesMenu::syncActionsFromSession()
{
    for (int n = 0; n < RecentFiles::kSlots; ++n)
        m_commands.action(RecentFiles::slotName(n))->setText(m_session.recentFiles().slot(n));
}

void RecentFilesMenu::syncSessionFromActions()
{
    for (int n = 0; n < RecentFiles::kSlots; ++n)
        m_session.recentFiles().setSlot(n, m_commands.action(RecentFiles::slotName(n))->text());
}

void RecentFilesMenu::refresh()
{
    if (m_session.isOpen())
        m_session.recentFiles().updateRecentFiles(m_session.dbFile());
    syncActionsFromSession();
    for (QMenu* menu : m_menus)
        menu->clear();
    for (int n = 0; n < RecentFiles::kSlots; ++n) {
        // Slots that are not live get no entry, so the numbers in the captions can skip.
        if (!m_session.recentFiles().isLive(n))
            continue;
        const QString path = m_session.recentFiles().slot(n);
        // The slot number becomes the access key, and ampersands in the path are escaped so they
        // show literally. For example, slot 2 with "/tmp/a&b" gives "&2: /tmp/a&&b".
        const QString caption = QString::asprintf("&%d: %s", n, escapeAmpersands(path).toUtf8().constData());
        for (QMenu* menu : m_menus)
            connect(menu->addAction(caption), &QAction::triggered, this, [this, path] { emit openRequested(path); });
    }
    // Only the first menu is disabled when it has no entries; the others stay enabled.
    if (!m_menus.isEmpty())
        m_menus.first()->setEnabled(!m_menus.first()->isEmpty());
    emit refreshed();
}

}  // namespace brevann
