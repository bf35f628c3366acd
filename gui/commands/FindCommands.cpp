/*
 * Adds the Edit menu's Find and Replace commands. Both open their dialog through
 * FindController::of(w) and are enabled only while a file is open. Replace first clears the word
 * field of the task panel's advanced search page, when the window has a task panel, before it
 * shows its dialog.
 */
#include "gui/commands/FindCommands.h"

#include <QLineEdit>

#include "gui/Tf_Main.h"
#include "gui/dialogs/FindController.h"
#include "gui/taskpanel/AdvancedSearchPage.h"
#include "gui/taskpanel/TaskPanel.h"

namespace brevann {

void addFindCommands(QList<Command>& rows)
{
    // Ctrl+F and F3 both open the same Find dialog. F3 is a shortcut here, not a "find next".
    rows << Command{.name = "ac_editing_find",
                    .caption = "&Find...",
                    .category = "Editing",
                    .hint = "Find a text in this card and the cards after it",
                    .shortcuts = {QKeySequence(QStringLiteral("Ctrl+F")), QKeySequence(QStringLiteral("F3"))},
                    .run = [](Tf_Main& w, bool) { FindController::of(w).showFind(); },
                    .enabled = [](const CommandState& s) { return s.open; }};
    // Ctrl+H opens the Replace dialog. Like Find, it needs an open file and no more, and a card
    // that cannot be edited does not disable it.
    rows << Command{.name = "ac_editing_replace",
                    .caption = "Rep&lace...",
                    .category = "Editing",
                    .hint = "Replace a text in this card and the cards after it",
                    .shortcuts = {QKeySequence(QStringLiteral("Ctrl+H"))},
                    .run =
                        [](Tf_Main& w, bool) {
                            // The highlights of an advanced search would mark other
                            // words than the ones being replaced.
                            if (w.taskPanel())
                                w.taskPanel()->advancedSearchPage()->wordsEdit()->clear();
                            // Runs after the advanced-search words are cleared, so the dialog
                            // opens without their highlights.
                            FindController::of(w).showReplace();
                        },
                    .enabled = [](const CommandState& s) { return s.open; }};
}

}  // namespace brevann
