/*
 * Appends the rows of the commands that open the options dialog: Options itself, one Customize
 * command per options View sub-page, a Customize Task Panel row with no run callback, and
 * Dictionaries. Every row falls in the Tools category.
 */
#include "gui/commands/OptionsCommands.h"

#include "gui/Tf_Main.h"
#include "gui/options/OptionsViewPage.h"
#include "gui/options/RunOptionsDialog.h"
#include "gui/options/Tdlg_Options.h"

namespace brevann {

void addOptionsCommands(QList<Command>& rows)
{
    // The access keys spread over the Tools menu, where all of them stand.
    rows << Command{.name = "ac_Options",
                    .caption = "O&ptions...",
                    .category = "Tools",
                    .shortcuts = {QKeySequence(QStringLiteral("Ctrl+F12"))},
                    .run = [](Tf_Main& w, bool) { w.OptionsExecute(); }};
    // Pairs each Customize command with the sub-page it opens, so the loop below builds one row
    // per pair.
    struct Customize {
        const char* name;
        const char* caption;
        int subPage;
    };
    const Customize customize[] = {
        {"ac_customize_list", "Cu&stomize List ...", OptionsViewPage::List},
        {"ac_customize_filter", "Cus&tomize Filter ...", OptionsViewPage::Filter},
        {"ac_customize_header", "C&ustomize Header ...", OptionsViewPage::Header},
        {"ac_customize_groups", "Cust&omize Groups ...", OptionsViewPage::Groups},
        {"ac_customize_statusbar", "Custo&mize Status Bar ...", OptionsViewPage::StatusBar},
    };
    for (const Customize& c : customize) {
        // Copied into a local int so the lambda keeps the value itself, not a reference into the
        // array, which ends when this function returns.
        const int subPage = c.subPage;
        rows << Command{.name = c.name, .caption = c.caption, .category = "Tools", .run = [subPage](Tf_Main& w, bool) {
                            w.OptionsExecute(subPage);
                        }};
    }
    // The task panel has nothing to customise in the options.
    rows << Command{.name = "ac_customize_taskpanel", .caption = "Custom&ize Task Panel ...", .category = "Tools"};
    // Reaches the Dictionaries page through runOptionsDialog instead of OptionsExecute.
    rows << Command{.name = "ac_dictionaries",
                    .caption = "&Dictionaries",
                    .category = "Tools",
                    .run = [](Tf_Main& w, bool) { runOptionsDialog(w, -1, Tdlg_Options::Dictionaries); }};
}

}  // namespace brevann
