/*
 * Runs the group and bookmark commands. Each opens the file through CliContext and ends through
 * finish or finishAfter. Group titles are turned into uids by findGroup, and cards are selected by
 * selectNamedCards before the session changes membership.
 */
#include "app/cli/CliGroupCommands.h"

#include <QRegularExpression>

#include "app/cli/CliContext.h"
#include "store/StoredText.h"

namespace brevann {

int CliGroupCommands::groups()
{
    CardFileSession& session = m_cli.session();
    // The sort option from the user's settings is set on the session before the file is opened.
    session.setSortGroupsByTitle(m_cli.options().chb_groups_sort);
    if (!m_cli.open())
        return 1;
    return m_cli.finishAfter([&] {
        QString text;
        for (const CardFile::Group& g : session.groups())
            text += CliContext::tsvField(shownText(g.title)) + "\t" + QString::number(session.file().memberCount(g.uid))
                + "\n";
        CliContext::out(text);
    });
}

int CliGroupCommands::addGroup()
{
    if (!m_cli.open())
        return 1;
    const QString& title = m_cli.rest()[0];
    CardFileSession& session = m_cli.session();
    CardFile::Group existing;
    bool exists = false;
    try {
        // A title already in use is refused before AddNewGroup; a database error here ends the
        // command as failed.
        exists = session.file().readGroupByTitle(title, existing);
    } catch (const DbError& e) {
        m_cli.prompts().showError(e.text());
        return m_cli.finish(false);
    }
    if (exists) {
        m_cli.prompts().showError("group \"" + title + "\" exists.");
        return m_cli.finish(false);
    }
    // AddNewGroup can fail without showing a message; one is shown then, so finish returns 1
    // though it is passed true.
    if (!session.AddNewGroup(title) && m_cli.prompts().errors() == 0) {
        // The program adds nothing for a blank title, silently.
        m_cli.prompts().showError("Group with empty title not added.");
    }
    return m_cli.finish(true);
}

int CliGroupCommands::deleteGroup()
{
    if (!m_cli.open())
        return 1;
    QString group;
    if (!m_cli.findGroup(m_cli.rest()[0], group))
        return m_cli.finish(false);
    m_cli.session().deleteGroup(group);
    return m_cli.finish(true);
}

int CliGroupCommands::setMembers(bool assign)
{
    // A missing card is a usage error, found before the file is opened.
    if (!m_cli.namesCard())
        return CliContext::usage("give --uid or --title");
    if (!m_cli.open())
        return 1;
    QString group;
    // Both the group and the named cards must be found before any membership changes.
    if (!m_cli.findGroup(m_cli.rest()[0], group) || !m_cli.selectNamedCards())
        return m_cli.finish(false);
    if (assign)
        m_cli.session().addSelectedCardsToGroup(group);
    else
        m_cli.session().removeSelectedCardsFromGroup(group);
    return m_cli.finish(true);
}

int CliGroupCommands::bookmarks()
{
    if (!m_cli.open())
        return 1;
    CardFileSession& session = m_cli.session();
    return m_cli.finishAfter([&] {
        QString text;
        for (const CardFile::Bookmark& b : session.bookmarks()) {
            CardRow card;
            // A bookmark with an empty uid, or whose card cannot be read, gets an empty title
            // column.
            const bool found = !b.uid.isEmpty() && session.file().readCardByUid(b.uid, card);
            text += QString::number(b.acNr) + "\t" + CliContext::tsvField(b.uid) + "\t"
                + (found ? CliContext::tsvField(shownText(card.title)) : QString()) + "\n";
        }
        CliContext::out(text);
    });
}

int CliGroupCommands::setBookmark()
{
    const QStringList& rest = m_cli.rest();
    static const QRegularExpression digit("^[0-9]$");
    // Only a single digit from 0 to 9 is taken: "10" or "-1" is a usage error.
    if (rest.size() != 1 || !digit.match(rest[0]).hasMatch())
        return CliContext::usage("bookmark set needs a number N from 0 to 9");
    if (!m_cli.namesOneCard())
        return CliContext::usage("bookmark set takes one --uid or --title");
    return m_cli.onCard([&] { return m_cli.session().setBookmark(rest[0].toInt()); });
}

}  // namespace brevann
