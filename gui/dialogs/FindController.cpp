/*
 * Keeps one find-and-replace controller per main window, stored as a named direct child of that
 * window and found again by that name, so the dialogs and the search object last as long as the
 * window. The constructor ties the search object to whichever editor the window currently has,
 * through a cursor callback and a select callback, and shows a wait cursor while a search runs.
 * Each dialog is built on first request, and its buttons call the matching search method with the
 * dialog's text and options as they are at the time of the click. Showing one dialog hides the
 * other and carries its text and options across. A visibility change refreshes the window's
 * commands and, once no dialog is left on screen, gives focus back to the window.
 */
#include "gui/dialogs/FindController.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "gui/Tf_Main.h"
#include "gui/dialogs/FindReplaceDialog.h"
#include "gui/editor/CardEditor.h"

namespace brevann {

namespace {

// of() and dialogShown() both look the controller up by this name, so they must use the same one.
const char* const kObjectName = "findController";

}  // namespace

FindController::FindController(Tf_Main& window) : QObject(&window), m_window(window), m_find(window.session())
{
    setObjectName(kObjectName);
    // When no editor is open, the cursor callback returns a null QTextCursor and the select
    // callback does nothing. A match is selected in the editor and then scrolled into view.
    m_find.setEditor({.cursor = [this] { return m_window.editor() ? m_window.editor()->textCursor() : QTextCursor(); },
                      .select =
                          [this](const QTextCursor& cursor) {
                              if (CardEditor* editor = m_window.editor()) {
                                  editor->setTextCursor(cursor);
                                  editor->ensureCursorVisible();
                              }
                          }});
    // Qt's override cursors stack, so each busy=true has to be matched by a busy=false or the wait
    // cursor stays up.
    m_find.setBusyHook([](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

FindController& FindController::of(Tf_Main& window)
{
    if (auto* existing = window.findChild<FindController*>(kObjectName, Qt::FindDirectChildrenOnly))
        return *existing;
    // The constructor passes the window as QObject parent, so Qt deletes the controller with the
    // window, and the next call to of() finds this one.
    return *new FindController(window);
}

bool FindController::dialogShown(const Tf_Main& window)
{
    // Only looks the controller up and never creates it, which is why it can take a const window.
    const auto* controller = window.findChild<FindController*>(kObjectName, Qt::FindDirectChildrenOnly);
    return controller
        && ((controller->m_findDialog && controller->m_findDialog->isVisible())
            || (controller->m_replaceDialog && controller->m_replaceDialog->isVisible()));
}

FindReplaceDialog* FindController::dialog(bool replacing)
{
    // This is a reference to the member pointer itself, so the assignment below fills m_findDialog
    // or m_replaceDialog.
    FindReplaceDialog*& dialog = replacing ? m_replaceDialog : m_findDialog;
    if (dialog)
        return dialog;
    dialog = new FindReplaceDialog(replacing, &m_window);
    connect(dialog, &FindReplaceDialog::visibilityChanged, this, &FindController::onVisibilityChanged);
    // The lambdas capture this copy of the pointer and read the dialog's text and options at click
    // time.
    FindReplaceDialog* d = dialog;
    if (replacing) {
        connect(d, &FindReplaceDialog::findNextClicked, this,
                [this, d] { m_find.replaceFindNext(d->findText(), d->options()); });
        connect(d, &FindReplaceDialog::replaceClicked, this,
                [this, d] { m_find.replaceOne(d->findText(), d->replaceText(), d->options()); });
        connect(d, &FindReplaceDialog::replaceAllClicked, this,
                [this, d] { m_find.replaceAll(d->findText(), d->replaceText(), d->options()); });
    } else {
        connect(d, &FindReplaceDialog::findNextClicked, this,
                [this, d] { m_find.findNext(d->findText(), d->options()); });
    }
    return dialog;
}

void FindController::show(FindReplaceDialog* dialog)
{
    // The other dialog makes way: one search dialog at a time.
    FindReplaceDialog* other = dialog == m_findDialog ? m_replaceDialog : m_findDialog;
    // The dialog being shown takes over the visible one's search text, match case and whole word
    // settings before the other is hidden.
    if (other && other->isVisible()) {
        dialog->findEdit()->setText(other->findText());
        dialog->matchCaseBox()->setChecked(other->options().matchCase);
        dialog->wholeWordBox()->setChecked(other->options().wholeWord);
        other->hide();
    }
    if (!dialog->isVisible())
        dialog->move(m_window.frameGeometry().topLeft() + QPoint(20, 20));
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void FindController::showFind()
{
    show(findDialog());
}

void FindController::showReplace()
{
    show(replaceDialog());
}

void FindController::onVisibilityChanged(bool visible)
{
    m_window.updateCommands();
    // Focus goes back to the window only when neither dialog is still shown and the window is not
    // already active.
    if (!visible && !dialogShown(m_window) && !m_window.isActiveWindow()) {
        m_window.raise();
        m_window.activateWindow();
    }
}

}  // namespace brevann
