#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <optional>

namespace brevann {

class CardFileSession;
class Options;
class Tf_Main;

// Where the card editor's caret is: what the editor's commands ask.
struct EditorState {
    bool selection = false;      // text is selected
    bool inTable = false;        // the caret is in a table
    bool cellSelection = false;  // several table cells are selected
    bool mergedCell = false;     // the caret's cell spans several
    bool belowFirstRow = false;  // the caret is in a table row below the first
    bool canUndo = false;
    bool canRedo = false;
};

// What an enable rule may look at: the session, the options, and the
// answers most rules need, worked out once per pass.
struct CommandState {
    const CardFileSession& session;
    const Options& options;
    bool open = false;          // a card file is open
    bool writable = false;      // open and not read-only
    bool card = false;          // a card is current
    bool cardEditable = false;  // the current card may be changed
    bool inGroup = false;       // a group tab is shown, not "all cards"
    EditorState editor{};

    CommandState(const CardFileSession& session, const Options& options);
};

// One command of the main window. Menus, toolbars and the card list's
// context menu refer to it by name; the action built from it carries the
// name as its object name, so saved window state finds it again.
struct Command {
    QString name{};      // "ac_..."
    QString caption{};   // "&" marks the access key
    QString category{};  // "File", "Cards", "View", ...
    QString hint{};      // status-bar text while the menu item is hovered, and tool tip
    QString toolTip{};   // a tool tip of its own (a toolbar caption alone says too little)
    QList<QKeySequence> shortcuts{};
    bool checkable = false;
    bool checked = false;  // the default before saved state is loaded
    std::optional<QStyle::StandardPixmap> icon{};
    int persistTag = 0;  // 0: not kept with the window's state

    // Runs on a user's trigger (checked: the new state of a toggle).
    std::function<void(Tf_Main&, bool checked)> run{};
    // Runs on every change of the checked state, also one loaded from the
    // settings file.
    std::function<void(Tf_Main&, bool checked)> toggled{};
    // Asked on every command-state pass; an empty rule leaves the state alone.
    std::function<bool(const CommandState&)> enabled{};
    std::function<bool(const CommandState&)> visible{};
};

// Key sequences from their portable texts ("Ctrl+O", "Shift+F1").
QList<QKeySequence> keys(std::initializer_list<const char*> texts);

}  // namespace brevann
