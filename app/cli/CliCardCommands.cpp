/*
 * Implements the card commands as short calls on the shared CliContext. Each one selects or names
 * cards, runs one session action, prints what it made, and lets finish close the file and give the
 * exit code.
 */
#include "app/cli/CliCardCommands.h"

#include "app/cli/CliContext.h"

namespace brevann {

int CliCardCommands::newCard()
{
    if (!m_cli.open())
        return 1;
    // An unknown group title or a failed selection ends the command before any card is made.
    if (auto title = m_cli.args().value("group")) {
        // A new card joins the group that is shown.
        QString group;
        if (!m_cli.findGroup(*title, group) || !m_cli.session().selectGroup(group))
            return m_cli.finish(false);
    }
    // rest()[0] is the TITLE word, checked to be exactly one by the new-card row. The new card's
    // uid is printed only when it was made.
    return m_cli.finish(m_cli.printNewUid(m_cli.session().AddNewCard(m_cli.rest()[0])));
}

int CliCardCommands::duplicate()
{
    // Refuses zero names and also several, such as --uid A --title B, because only one card can be
    // cloned.
    if (!m_cli.namesOneCard())
        return CliContext::usage("duplicate takes one --uid or --title");
    return m_cli.onCard([&] { return m_cli.printNewUid(m_cli.session().CloneCurrCard(m_cli.rest()[0])); });
}

int CliCardCommands::remove()
{
    return m_cli.onNamedCards([&] {
        // As the Delete key: no question; locked cards stay.
        m_cli.session().DeleteSelectedCards();
        return true;
    });
}

int CliCardCommands::setLocked(bool lock)
{
    return m_cli.onNamedCards([&] {
        m_cli.session().SetCardsLocked(lock);
        return true;
    });
}

int CliCardCommands::copy()
{
    return m_cli.onNamedCards([&] {
        // The transfer file's path is printed only when copying succeeded. The result is returned
        // as the command's outcome.
        const bool ok = m_cli.session().copySelectedCards();
        if (ok)
            CliContext::out(m_cli.session().transferFile() + "\n");
        return ok;
    });
}

}  // namespace brevann
