/*
 * Loads and saves the main window's share of the user settings file. That share is the form state
 * through loadFormState and saveFormState, plus the header style number, the last used file (the
 * "Database" connection parameter), the default card style, and two extra keys for the default
 * card colour and the editor's direction. Loading also turns the default style into the window's
 * card styles and announces the change. Saving refuses a read-only file and reports any
 * SettingsError through the window's prompts.
 */
#include "gui/MainSettings.h"

#include <QFileInfo>

#include "gui/FormState.h"
#include "gui/Tf_Main.h"
#include "gui/commands/RecentFilesMenu.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/editor/CardEditor.h"
#include "gui/taskpanel/HeaderStylePage.h"
#include "gui/taskpanel/TaskPanel.h"
#include "services/FileHelpers.h"
#include "services/WindowsColor.h"
#include "session/CardFileSession.h"
#include "session/DefaultStyleSheet.h"
#include "settings/HeaderChoice.h"
#include "settings/IniFile.h"
#include "settings/SettingsError.h"
#include "settings/UserSettings.h"

namespace brevann {

void MainSettings::load()
{
    IniFile ini(getUserIniFile(true));
    loadFormState(&m_window, ini);
    // The header style number is set after the window has loaded its header templates, so a saved
    // number the templates hold is kept.
    m_window.taskPanel()->headerStylePage()->setStyleNumber(HeaderChoice::read(ini));
    // The recent-file actions were just restored by loadFormState; the session's recent list is
    // rebuilt from them.
    m_window.recentFiles().syncSessionFromActions();
    m_lastUsedFile = storedLastUsedFile();
    m_defaultStyle.load(ini);
    // Replaces the window's styles with the default style's sheet; cardStylesChanged then hands
    // its first style to the session for new cards.
    m_window.cardStyles() = DefaultStyleSheet::toStyleSheet(m_defaultStyle);
    m_window.cardStylesChanged();
    bool ok = false;
    // A missing or non-numeric "dbrv.color" gives kNoColor.
    const int color = readExtra("dbrv.color").toInt(&ok);
    m_window.defaultColor = ok ? color : kNoColor;
    const int bidi = readExtra("dbrv.BiDiMode").toInt(&ok);
    // Stored 1, 2 or 3 mean right to left, and anything else means left to right. Because save
    // writes only "1" or "0", a stored 2 or 3 comes back as 1.
    m_window.editor()->setLayoutDirection(ok && bidi >= 1 && bidi <= 3 ? Qt::RightToLeft : Qt::LeftToRight);
}

QString MainSettings::storedLastUsedFile()
{
    QString file;
    // When several pairs are named "Database" (any case), the last one wins; with none the result
    // is empty.
    for (const auto& pair : readConnectionParams())
        if (pair.first.compare("Database", Qt::CaseInsensitive) == 0)
            file = pair.second;
    return file;
}

void MainSettings::save()
{
    const QString iniPath = getUserIniFile(false);
    // Checked before anything is written, so a read-only file is left whole and only a message
    // shows.
    if (QFileInfo::exists(iniPath) && isReadOnlyFile(iniPath)) {
        m_window.prompts().showError(readOnlyFileText(iniPath));
        return;
    }
    try {
        IniFile ini(getUserIniFile(true));
        // The session's recent list goes into the actions first, so saveFormState writes the
        // current list.
        m_window.recentFiles().syncActionsFromSession();
        saveFormState(&m_window, ini);
        HeaderChoice::write(ini, m_window.taskPanel()->headerStylePage()->styleNumber());
        writeConnectionParams(m_window.session().connectionParams());
        m_defaultStyle = DefaultStyleSheet::fromStyleSheet(m_window.cardStyles(), m_defaultStyle);
        m_defaultStyle.save(ini);
        writeExtra("dbrv.color", QString::number(m_window.defaultColor));
        writeExtra("dbrv.BiDiMode", m_window.editor()->layoutDirection() == Qt::RightToLeft ? "1" : "0");
    } catch (const SettingsError& e) {
        m_window.prompts().showError(e.text());
    }
}

}  // namespace brevann
