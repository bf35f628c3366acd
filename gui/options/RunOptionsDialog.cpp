/*
 * Runs the options dialog on a copy of the window's options and applies the result only if the
 * user accepts. Before the dialog shows, it falls back from missing folders, copies five
 * main-window commands into their check boxes and seeds the View page from the window. On
 * acceptance it saves to the user ini file, replaces the window's options, writes back the colour,
 * card style and commands, then refreshes the window. Cancelling changes nothing and returns
 * false.
 */
#include "gui/options/RunOptionsDialog.h"

#include <QAction>
#include <QCheckBox>

#include "document/StyleSheet.h"
#include "gui/Tf_Main.h"
#include "gui/commands/RecentFilesMenu.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/options/MissingFolders.h"
#include "gui/options/OptionsAdvancedPage.h"
#include "gui/options/OptionsDictionariesPage.h"
#include "gui/options/OptionsViewPage.h"
#include "gui/options/Tdlg_Options.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/SettingsError.h"
#include "settings/UserSettings.h"

namespace brevann {

namespace {

// Pairs a dialog check box with the object name of the main-window action it mirrors.
struct BoundBox {
    QCheckBox* box;
    const char* command;
};

}  // namespace

bool runOptionsDialog(Tf_Main& window, int subPage, int page)
{
    const Options before = window.options();
    Options edited = before;
    noticeMissingFolders(fallBackFromMissingFolders(edited), window.prompts());

    Tdlg_Options dialog(edited, &window.prompts(), &window);
    OptionsViewPage* view = dialog.viewPage();
    // These boxes show and change main-window commands; a command this
    // window lacks leaves its box disabled rather than pretending.
    const BoundBox bound[] = {
        {view->groupsShowBox(), "ac_show_groups"},
        {view->groupsSortBox(), "ac_groups_sort"},
        {view->showRulerBox(), "ac_show_ruler"},
        {view->showStatusBarBox(), "ac_show_statusbar"},
        {dialog.dictionariesPage()->spellcheckLiveBox(), "ac_spellcheck_live"},
    };
    // Each box takes its action's current checked state, so the dialog shows the window's present
    // state rather than a stored option.
    for (const BoundBox& b : bound) {
        QAction* action = window.action(QLatin1String(b.command));
        b.box->setEnabled(action != nullptr);
        if (action)
            b.box->setChecked(action->isChecked());
    }
    view->setDefaultColor(window.defaultColor);
    view->setDefaultCardStyle(window.cardStyles().at(0));
    view->fillListSample();
    dialog.dictionariesPage()->uncheckAvailable();
    dialog.advancedPage()->refreshDateTimeSample();
    // A sub-page takes precedence over a page: for example, subPage 3 opens View sub-page 3
    // whatever page says.
    if (subPage >= 0)
        dialog.showViewPage(subPage);
    else if (page >= 0)
        dialog.showPage(page);

    if (dialog.exec() != QDialog::Accepted)
        return false;

    Options after = dialog.options();
    // When the dialog was opened on a given page, the notebook value is restored from before, so
    // the value from that jump is not kept.
    if (page >= 0 && subPage < 0)
        after.notebook = before.notebook;
    try {
        IniFile ini(getUserIniFile(true));
        after.save(ini);
    } catch (const SettingsError& e) {
        // The options still apply to this run; only keeping them failed.
        window.prompts().showError(e.text());
    }
    window.options() = after;
    window.defaultColor = view->defaultColor();
    // The sample's style is what new cards get from now on, and it is kept
    // with the default style sheet at exit.
    if (const StyleTemplate style = view->defaultCardStyle(); !(style == window.cardStyles().at(0))) {
        // Slot 0 is written, and cardStylesChanged called, only when the style really differs.
        window.cardStyles().edit(0) = style;
        window.cardStylesChanged();
    }
    for (const BoundBox& b : bound) {
        // Only checkable actions are set; a missing or non-checkable action is skipped.
        if (QAction* action = window.action(QLatin1String(b.command)); action && action->isCheckable())
            action->setChecked(b.box->isChecked());
    }
    window.recentFiles().refresh();
    // Receives the options from before the dialog, now that the window holds the new ones.
    window.UpdateFromOptions(before);
    window.updateCommands();
    return true;
}

}  // namespace brevann
