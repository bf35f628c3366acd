#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "gui/commands/Command.h"

class QAction;

namespace brevann {

// The commands of a window and the actions built from them. The rows are
// data; this class turns each into one QAction owned by the window, finds
// it by name, and runs the one pass that sets every command's enabled and
// visible state from its rules.
class CommandTable {
public:
    explicit CommandTable(QList<Command> rows);

    const QList<Command>& rows() const { return m_rows; }
    const Command* row(const QString& name) const;

    // Builds the actions in row order as children of window (the order
    // saved window state walks them in) and connects their handlers.
    void createActions(Tf_Main& window);
    QAction* action(const QString& name) const { return m_actions.value(name); }

    // Asks every row's rules and sets its action accordingly.
    void updateStates(const CardFileSession& session, const Options& options, const EditorState& editor = {}) const;

    // The category an action was built with ("File", "Cards", ...).
    static QString categoryOf(const QAction* action);

private:
    QList<Command> m_rows;
    QHash<QString, QAction*> m_actions;
};

}  // namespace brevann
