/*
 * Defines the Styles commands and the Styles submenu. Each row gives a caption, the Styles
 * category, a run callback on the main window and, for most, an enabled test on the command state.
 * The three commands that change the card go through changeCard, which edits through the editor
 * and then refreshes every command's state. styleChangingCommands names those three, and
 * stylesMenu lists all seven rows in menu order.
 */
#include "gui/commands/StyleCommands.h"

#include <QInputDialog>

#include "document/StyleFormatting.h"
#include "document/StyleSheet.h"
#include "gui/Tf_Main.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/editor/CardEditor.h"
#include "gui/taskpanel/HeaderStylePage.h"
#include "gui/taskpanel/StylesPage.h"
#include "gui/taskpanel/TaskPanel.h"

namespace brevann {

namespace {

// Needs both an editable card and a writable file. It is shared by the template command and both
// clear commands.
const auto editable = [](const CommandState& s) { return s.cardEditable && s.writable; };

// Changes the card through the caret as one undo step; a locked card
// refuses before anything is asked.
void changeCard(Tf_Main& w, const std::function<void(QTextCursor&)>& change)
{
    w.editor()->edit(change);
    // Refreshes after the edit, so enabled states match the changed card.
    w.updateCommands();
}

void chooseTemplate(Tf_Main& w)
{
    // The lock is checked before the dialog opens, so the user is never asked to choose a style
    // for a card that will refuse it.
    if (w.editor()->refuseIfLocked())
        return;
    const StyleSheet& styles = w.cardStyles();
    QStringList names;
    // Names are listed in style sheet order, so a name's index in names is its index in the sheet.
    for (int i = 0; i < styles.count(); ++i)
        names << styles.at(i).name;
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(&w, QObject::tr("Style template"), QObject::tr("Style:"), names, 0, false, &ok);
    const int number = names.indexOf(chosen);
    // A cancelled dialog leaves ok false, and a name not found gives -1; either way nothing
    // changes.
    if (!ok || number < 0)
        return;
    // Takes a copy of the template before the edit, so the lambda uses a value of its own.
    const StyleTemplate style = styles.at(number);
    changeCard(w, [&](QTextCursor& c) { StyleFormatting::apply(c, style); });
}

}  // namespace

void addStyleCommands(QList<Command>& rows)
{
    rows << Command{.name = "ac_styles_panel",
                    .caption = "&Styles panel",
                    .category = "Styles",
                    .run = [](Tf_Main& w, bool) { w.goToTaskByCaption(StylesPage::caption()); }};
    rows << Command{.name = "ac_styles_manageHeader",
                    .caption = "&Manage Header styles ...",
                    .category = "Styles",
                    .run = [](Tf_Main& w, bool) {
                        // Switches to the header styles page first, then opens that page's
                        // template manager.
                        w.goToTaskByCaption(HeaderStylePage::caption());
                        w.taskPanel()->headerStylePage()->manageTemplates();
                    }};
    rows << Command{.name = "ac_styles_template",
                    .caption = "S&tyle template",
                    .category = "Styles",
                    .run = [](Tf_Main& w, bool) { chooseTemplate(w); },
                    .enabled = editable};
    rows << Command{.name = "ac_styles_add",
                    .caption = "&Add Style...",
                    .category = "Styles",
                    .run = [](Tf_Main& w, bool) { w.taskPanel()->stylesPage()->askAddStyle(); },
                    .enabled = [](const CommandState& s) { return s.card && s.writable; }};
    rows << Command{.name = "ac_styles_clearFormat",
                    .caption = "&Clear Format",
                    .category = "Styles",
                    .run =
                        [](Tf_Main& w, bool) {
                            // The sheet's first style serves as the normal style that both clear
                            // commands fall back to.
                            const StyleTemplate normal = w.cardStyles().at(0);
                            changeCard(w, [&](QTextCursor& c) { StyleFormatting::clearFormat(c, normal); });
                        },
                    .enabled = editable};
    rows << Command{.name = "ac_styles_clearTextFormat",
                    .caption = "C&lear Text Format",
                    .category = "Styles",
                    .shortcuts = {QKeySequence(QStringLiteral("Ctrl+Space"))},
                    .run =
                        [](Tf_Main& w, bool) {
                            const StyleTemplate normal = w.cardStyles().at(0);
                            changeCard(w, [&](QTextCursor& c) { StyleFormatting::clearTextFormat(c, normal); });
                        },
                    .enabled = editable};
    rows << Command{.name = "ac_styles_inspect",
                    .caption = "&Inspect Styles",
                    .category = "Styles",
                    .run =
                        [](Tf_Main& w, bool) {
                            // Only reads the format at the caret, so a card is the only
                            // requirement.
                            w.prompts().message(Prompts::Kind::Info,
                                                StyleFormatting::describe(w.editor()->textCursor()),
                                                QObject::tr("Inspect Styles"));
                        },
                    .enabled = [](const CommandState& s) { return s.card; }};
}

QStringList styleChangingCommands()
{
    // The same three commands that run through changeCard.
    return {"ac_styles_template", "ac_styles_clearFormat", "ac_styles_clearTextFormat"};
}

QList<MenuEntry> stylesMenu()
{
    QList<MenuEntry> entries;
    // This list's order is the submenu's order.
    for (const char* name : {"ac_styles_panel", "ac_styles_manageHeader", "ac_styles_template", "ac_styles_add",
                             "ac_styles_clearFormat", "ac_styles_clearTextFormat", "ac_styles_inspect"})
        entries << MenuEntry::command(QString::fromLatin1(name));
    return entries;
}

}  // namespace brevann
