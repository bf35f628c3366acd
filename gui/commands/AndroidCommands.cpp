/*
 * Runs a phone synchronization, or the offer made after a file is opened, through an AndroidSync
 * built on the window's session, and passes its result to afterSync, which may show the group
 * tabs.
 */
#include "gui/commands/AndroidCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "gui/Tf_Main.h"
#include "gui/dialogs/GuiPrompts.h"
#include "services/FileHelpers.h"
#include "session/AndroidSync.h"
#include "session/CardFileSession.h"
#include "session/ExportRun.h"
#include "settings/Options.h"

namespace brevann {

namespace {

// Cards came from the phone into "from Android": the group tabs show it.
void afterSync(Tf_Main& window, const AndroidSync::SyncResult& result)
{
    if (!result.imported)
        return;
    // The action is triggered rather than only checked, so its own handlers run; an action that is
    // already checked, or missing, is left alone.
    if (QAction* groups = window.action(QStringLiteral("ac_show_groups")); groups && !groups->isChecked())
        groups->trigger();
}

}  // namespace

void AndroidCommands::synchronize(Tf_Main& window)
{
    afterSync(window, AndroidSync(window.session()).synchronize());
}

void AndroidCommands::offerAfterOpen(Tf_Main& window)
{
    afterSync(window, AndroidSync(window.session()).offerAfterOpen());
}

}  // namespace brevann
