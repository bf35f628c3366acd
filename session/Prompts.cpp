#include "session/Prompts.h"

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
        } catch (...) {
            // A settings file that cannot be written only means the notice
            // comes again next time.
        }
    }
}

}  // namespace brevann
