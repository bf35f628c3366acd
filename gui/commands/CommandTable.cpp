/*
 * Turns command rows into QActions owned by the main window and keeps a map from name to action.
 * createActions must run before updateStates or action(), because both look actions up in that
 * map. Each update pass builds one CommandState from the session and options and adds the editor's
 * caret state. It then lets each row's enabled and visible rules set that row's action. Each
 * action carries its category as a dynamic property, which categoryOf reads back.
 */
#include "gui/commands/CommandTable.h"

#include <QAction>
#include <QApplication>

#include "gui/FormState.h"
#include "gui/Tf_Main.h"
#include "session/CardFileSession.h"

namespace brevann {

namespace {

constexpr char kCategoryProperty[] = "category";

}  // namespace

CommandState::CommandState(const CardFileSession& s, const Options& o)
    : session(s),
      options(o),
      open(s.isOpen()),
      writable(s.isOpen() && !s.isReadOnly()),
      card(s.currentCard() != nullptr),
      cardEditable(s.CanEditCard()),
      inGroup(!s.groupUid().isEmpty())
{
}

CommandTable::CommandTable(QList<Command> rows) : m_rows(std::move(rows))
{
}

const Command* CommandTable::row(const QString& name) const
{
    // Linear search in row order: the first row with the name wins, and nullptr means there is
    // none.
    for (const Command& c : m_rows)
        if (c.name == name)
            return &c;
    return nullptr;
}

void CommandTable::createActions(Tf_Main& window)
{
    for (const Command& c : m_rows) {
        auto* a = new QAction(c.caption, &window);
        a->setObjectName(c.name);
        a->setProperty(kCategoryProperty, c.category);
        if (!c.shortcuts.isEmpty())
            a->setShortcuts(c.shortcuts);
        if (!c.hint.isEmpty())
            a->setStatusTip(c.hint);
        // A tool tip of its own wins over the hint; with neither, the action keeps Qt's default
        // tool tip.
        if (!c.toolTip.isEmpty() || !c.hint.isEmpty())
            a->setToolTip(c.toolTip.isEmpty() ? c.hint : c.toolTip);
        a->setCheckable(c.checkable);
        if (c.checkable)
            a->setChecked(c.checked);
        if (c.icon)
            a->setIcon(window.style()->standardIcon(*c.icon));
        if (c.persistTag != 0)
            setPersistTag(a, c.persistTag);
        // Connected after the default state is set: the default runs nothing.
        if (c.run)
            QObject::connect(a, &QAction::triggered, &window, [&window, run = c.run](bool on) { run(window, on); });
        if (c.toggled)
            QObject::connect(a, &QAction::toggled, &window,
                             [&window, toggled = c.toggled](bool on) { toggled(window, on); });
        window.QWidget::addAction(a);
        // A second row with the same name replaces the map entry, though both actions stay on the
        // window.
        m_actions.insert(c.name, a);
    }
}

void CommandTable::updateStates(const CardFileSession& session, const Options& options, const EditorState& editor) const
{
    CommandState state(session, options);
    state.editor = editor;
    for (const Command& c : m_rows) {
        QAction* a = m_actions.value(c.name);
        // Rows without a built action, as before createActions, are skipped.
        if (!a)
            continue;
        if (c.enabled)
            a->setEnabled(c.enabled(state));
        if (c.visible)
            a->setVisible(c.visible(state));
    }
}

QList<QKeySequence> keys(std::initializer_list<const char*> texts)
{
    QList<QKeySequence> list;
    for (const char* t : texts)
        list << QKeySequence(QString::fromLatin1(t));
    return list;
}

QString CommandTable::categoryOf(const QAction* action)
{
    return action ? action->property(kCategoryProperty).toString() : QString();
}

}  // namespace brevann
