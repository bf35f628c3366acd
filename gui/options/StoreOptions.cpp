/*
 * Saves the options into the user ini file and reports a settings error through the prompts
 * instead of letting it escape; the result is false then.
 */
#include "gui/options/StoreOptions.h"

#include "session/Prompts.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/SettingsError.h"
#include "settings/UserSettings.h"

namespace brevann {

bool storeUserOptions(const Options& options, Prompts& prompts)
{
    try {
        IniFile ini(getUserIniFile(true));
        options.save(ini);
        return true;
    } catch (const SettingsError& e) {
        prompts.showError(e.text());
        return false;
    }
}

}  // namespace brevann
