/*
 * Adds the editor's tool commands to the window's command list as Command rows. Each row's run or
 * toggled callback reaches the editor through the Tf_Main it is given, mostly through
 * editor()->tools(). Enabled rules are read from the CommandState, and only the three commands
 * here that change the card's content (embedding a file, scanning links, pasting a style) carry
 * one, the whenCardEditable rule. The zoom, word-wrap, format-painter and copy-style rows have no
 * rule, so they stay available on a card that cannot be edited.
 */
#include "gui/commands/EditorToolCommands.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>

#include "gui/FormState.h"
#include "gui/Tf_Main.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/DateTimeText.h"
#include "gui/editor/EditorTools.h"
#include "gui/widgets/FilterBox.h"
#include "settings/Options.h"

namespace brevann {

namespace {

// The rule for the commands here that change the card. They are disabled whenever the CommandState
// reports that the current card cannot be edited.
const auto whenCardEditable = [](const CommandState& s) { return s.cardEditable; };

// Into the editor when it (or a control inside it) has the focus, into the
// filter box when that has it, nowhere otherwise.
void insertDateTime(Tf_Main& w)
{
    // The text is built from the current time in the format set by the e_customdt option. It is
    // built before the focus is checked, so it is also built when there is nowhere to put it.
    const QString text = dateTimeText(QDateTime::currentDateTime(), w.options().e_customdt);
    // The window's own focus widget: the command may come from a menu or a
    // toolbar, which leave it where the user was working.
    QWidget* focus = w.focusWidget();
    // The focus widget may be null when nothing has the focus, so it is tested first. isAncestorOf
    // also accepts widgets nested inside the editor, so a control inside the card still inserts
    // into the editor.
    if (focus && (focus == w.editor() || w.editor()->isAncestorOf(focus))) {
        // Goes through the editor's tools rather than the QTextEdit directly, so the insertion is
        // handled the same way as the other tool edits.
        w.editor()->tools().insertText(text);
    } else if (focus && focus == w.filterBox()) {
        // This is the one other target. Any other focus widget (the card list, for example) gets
        // nothing, and the command does nothing there.
        w.filterBox()->insert(text);
    }
}

}  // namespace

void addEditorToolCommands(QList<Command>& rows)
{
    // Zoom in and zoom out step by +10 and -10 through the same zoomBy call. Zoom 100% returns to
    // the base size through zoomReset.
    rows << Command{.name = "ac_zoom_in",
                    .caption = "Zoom I&n",
                    .category = "View",
                    .shortcuts = keys({"Ctrl++"}),
                    .run = [](Tf_Main& w, bool) { w.editor()->tools().zoomBy(10); }};
    rows << Command{.name = "ac_zoom_out",
                    .caption = "Zoom &Out",
                    .category = "View",
                    .shortcuts = keys({"Ctrl+-"}),
                    .run = [](Tf_Main& w, bool) { w.editor()->tools().zoomBy(-10); }};
    // Has no shortcut and no rule, so it is reached only from the menu or a toolbar.
    rows << Command{.name = "ac_zoom_100", .caption = "&Zoom 100%", .category = "View", .run = [](Tf_Main& w, bool) {
                        w.editor()->tools().zoomReset();
                    }};
    // Starts checked, so wrapping is on by default. Its persistTagUpdated state is kept with the
    // window, and like the view toggles, loading that state runs the toggled callback, which
    // applies the saved wrap mode.
    rows << Command{.name = "ac_show_wordwrap",
                    .caption = "&Word Wrap",
                    .category = "View",
                    .checkable = true,
                    .checked = true,
                    .persistTag = persistTagUpdated,
                    .toggled = [](Tf_Main& w, bool on) {
                        // WidgetWidth wraps lines at the editor's width. NoWrap leaves long lines
                        // unbroken, so they need horizontal scrolling.
                        w.editor()->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
                    }};
    rows << Command{.name = "ac_insert_datetime",
                    .caption = "Dat&e and Time",
                    .category = "Insert",
                    .hint = "Insert the current date and time",
                    .run = [](Tf_Main& w, bool) { insertDateTime(w); }};
    // Linux has no system-wide object embedding: any file is embedded as it
    // is and opened with the desktop's handler.
    rows << Command{.name = "ac_insert_object",
                    .caption = "Ob&ject...",
                    .category = "Insert",
                    .hint = "Embed a file in the card; double-click it to open it",
                    .run =
                        [](Tf_Main& w, bool) {
                            // Single selection (false), with every file type allowed and the
                            // dialog starting in the home folder. A cancelled dialog returns an
                            // empty list, and nothing is embedded.
                            const QStringList files =
                                w.prompts().openFileNames(QDir::homePath(), QStringLiteral("All files (*)"), false,
                                                          QStringLiteral("Insert Object"));
                            // Even when a list comes back, only its first file is embedded.
                            if (!files.isEmpty())
                                w.editor()->tools().insertAttachment(files.first());
                        },
                    .enabled = whenCardEditable};
    // Works on the whole card, not just the selection, so it changes the card and is gated on
    // whenCardEditable.
    rows << Command{.name = "ac_scanHyperlinks",
                    .caption = "Scan &Hyperlinks",
                    .category = "Tools",
                    .hint = "Turn every web, mail and file address in the card into a link",
                    .run = [](Tf_Main& w, bool) { w.editor()->tools().scanHyperlinks(); },
                    .enabled = whenCardEditable};
    // A checkable command. run receives the new checked state and passes it on, so the painter
    // stays on until the button is unchecked again.
    rows << Command{.name = "ac_format_painter",
                    .caption = "&F. P.",
                    .category = "Tools",
                    .hint = "Format painter: selected text takes the style at the caret",
                    .checkable = true,
                    .run = [](Tf_Main& w, bool on) { w.editor()->tools().setFormatPainter(on); }};
    // Copying only reads the style at the caret, so it has no rule and also works on a card that
    // cannot be edited. The notice tells the user what was copied.
    rows << Command{.name = "ac_copy_style",
                    .caption = "&Copy style",
                    .category = "Tools",
                    .hint = "Copy the text style at the caret (Ctrl+Alt+C in the editor)",
                    .run = [](Tf_Main& w, bool) { w.editor()->tools().copyStyleWithNotice(); }};
    // Pasting changes the selection's format, so unlike copying it needs an editable card.
    rows << Command{.name = "ac_paste_style",
                    .caption = "P&aste style",
                    .category = "Tools",
                    .hint = "Give the selection the copied style (Ctrl+Alt+V in the editor)",
                    .run = [](Tf_Main& w, bool) { w.editor()->tools().pasteTextStyle(); },
                    .enabled = whenCardEditable};
}

}  // namespace brevann
