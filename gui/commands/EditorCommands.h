#pragma once

#include <QList>

#include "gui/commands/Command.h"

class QTextEdit;

namespace brevann {

// The rich-text editor's commands: Edit, Format, Insert and Table. Every
// one that changes the card is disabled on a locked card and refuses
// ("Card locked") when run there anyway; the table commands need the caret
// in a table.
void addEditorCommands(QList<Command>& rows);

// The names of the commands that change the card's text or format.
QStringList editorChangingCommands();

// What the commands' rules need to know about the editor's caret.
EditorState editorState(const QTextEdit& editor);

// Sets the checked state of the format toggles from the caret's format.
void updateEditorChecks(Tf_Main& window);

}  // namespace brevann
