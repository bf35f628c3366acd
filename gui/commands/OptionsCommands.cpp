#include "gui/commands/OptionsCommands.h"

#include "gui/Tf_Main.h"
#include "gui/options/OptionsViewPage.h"
#include "gui/options/RunOptionsDialog.h"
#include "gui/options/Tdlg_Options.h"

namespace brevann {

void addOptionsCommands(QList<Command>& rows)
{
    rows << Command{.name = "ac_Options",
                    .caption = "Op&tions...",
                    .category = "Tools",
                    .shortcuts = {QKeySequence(QStringLiteral("Ctrl+F12"))},
                    .run = [](Tf_Main& w, bool) { w.OptionsExecute(); }};
    struct Customize {
        const char* name;
        const char* caption;
        int subPage;
    };
    const Customize customize[] = {
        {"ac_customize_list", "Customize List ...", OptionsViewPage::List},
        {"ac_customize_filter", "Customize Filter ...", OptionsViewPage::Filter},
        {"ac_customize_header", "Customize Header ...", OptionsViewPage::Header},
        {"ac_customize_groups", "Customize Groups ...", OptionsViewPage::Groups},
        {"ac_customize_statusbar", "Customize Status Bar ...", OptionsViewPage::StatusBar},
    };
    for (const Customize& c : customize) {
        const int subPage = c.subPage;
        rows << Command{.name = c.name,
                        .caption = c.caption,
                        .category = "Tools",
                        .run = [subPage](Tf_Main& w, bool) { w.OptionsExecute(subPage); }};
    }
    // The task panel has nothing to customise in the options.
    rows << Command{.name = "ac_customize_taskpanel", .caption = "Customize Task Panel ...", .category = "Tools"};
    rows << Command{.name = "ac_dictionaries",
                    .caption = "Dictionaries",
                    .category = "Tools",
                    .run = [](Tf_Main& w, bool) { runOptionsDialog(w, -1, Tdlg_Options::Dictionaries); }};
}

}  // namespace brevann
