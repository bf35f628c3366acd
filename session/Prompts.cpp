#include "session/Prompts.h"

#include "settings/SettingsError.h"
#include "settings/ShowOnceChoice.h"

namespace brevann {

void Prompts::showOnce(const QString& noticeName, const QString& caption, const QString& text)
{
    if (isShowOnceSuppressed(noticeName))
        return;
    bool dontShowAgain = false;
    if (presentShowOnce(noticeName, caption, text, dontShowAgain)) {
        try {
            storeShowOnceChoice(noticeName, dontShowAgain);
        } catch (const SettingsError& e) {
            // The notice simply comes again next time; the user learns why.
            message(Kind::Error, e.text());
        }
    }
}

}  // namespace brevann
