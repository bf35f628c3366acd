/*
 * Lets a wheel turn over another control of the editor's window take the focus from the editor.
 * The filter passes every event on and calls follow only for wheel events that reach a widget.
 */
#include "gui/editor/WheelFocus.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace brevann {

WheelFocus::WheelFocus(QWidget& editor) : QObject(&editor), m_editor(editor)
{
    qApp->installEventFilter(this);
}

bool WheelFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType())
        follow(static_cast<QWidget*>(watched));
    // Returning false lets the wheel still scroll the control it reached.
    return false;
}

void WheelFocus::follow(QWidget* under)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != &m_editor && !m_editor.isAncestorOf(focus)))
        return;
    // A wheel over the editor itself, or over another window, leaves the focus alone.
    if (under == &m_editor || m_editor.isAncestorOf(under) || under->window() != m_editor.window())
        return;
    // The control is the nearest one that takes the focus: a list's
    // viewport stands for its list.
    while (under && !under->isWindow() && (under->focusPolicy() == Qt::NoFocus || !under->isEnabled()))
        under = under->parentWidget();
    if (under && !under->isWindow())
        under->setFocus(Qt::MouseFocusReason);
}

}  // namespace brevann
