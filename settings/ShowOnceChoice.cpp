/*
 * Keeps a notice's "Don't show again" flag in the user settings file, one section per notice. A
 * missing key reads as false, so the notice is shown.
 */
#include "settings/ShowOnceChoice.h"

#include "settings/UserSettings.h"

namespace brevann {

namespace {

const QString checkBoxKey = QStringLiteral("chb_show_once.checked");

QString sectionOf(const QString& noticeName)
{
    return noticeName + QStringLiteral(".CheckBoxes");
}

}  // namespace

bool isShowOnceSuppressed(const QString& noticeName)
{
    return userIni().readBool(sectionOf(noticeName), checkBoxKey, false);
}

void storeShowOnceChoice(const QString& noticeName, bool dontShowAgain)
{
    userIni().writeBool(sectionOf(noticeName), checkBoxKey, dontShowAgain);
}

}  // namespace brevann
