/*
 * Runs the whole-file maintenance commands: each opens the file through the CLI context, hands its
 * session to a Maintenance object and turns whether the work ran into the exit code through
 * finish. Commands that ask before they change the file end through finishAsked, which adds the
 * hint about --yes; cleanup asks nothing and prints its result's message instead.
 */
#include "app/cli/CliMaintenanceCommands.h"

#include "app/cli/CliContext.h"
#include "session/Maintenance.h"

namespace brevann {

int CliMaintenanceCommands::finishAsked(bool ran)
{
    // Without --yes the question was answered Cancel; a read-only file was
    // refused before it was asked.
    if (!ran && !m_cli.args().has("yes") && !m_cli.session().isReadOnly())
        CliContext::err("Nothing was changed: give --yes to answer OK.\n");
    return m_cli.finish(ran);
}

int CliMaintenanceCommands::clear()
{
    if (!m_cli.open())
        return 1;
    // If the view asked for on the command line cannot be shown, the file is not cleared and the
    // run ends as failed.
    if (!m_cli.showAskedView())
        return m_cli.finish(false);
    return finishAsked(Maintenance(m_cli.session()).clearFile());
}

int CliMaintenanceCommands::cleanup()
{
    if (!m_cli.open())
        return 1;
    // An empty result means cleanup did not run; a present one carries the text printed.
    const auto result = Maintenance(m_cli.session()).cleanup(false);
    if (result)
        CliContext::out(result->message + "\n");
    return m_cli.finish(result.has_value());
}

int CliMaintenanceCommands::compressPictures()
{
    if (!m_cli.open())
        return 1;
    return finishAsked(Maintenance(m_cli.session()).compressAllPictures());
}

int CliMaintenanceCommands::repair()
{
    if (!m_cli.open())
        return 1;
    return finishAsked(Maintenance(m_cli.session()).repairAllCards());
}

}  // namespace brevann
