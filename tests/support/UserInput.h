#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Qt's own test library offers a key to the shortcuts with this before it
// sends the key itself; QtGui exports it for that.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace brevann::test {

// Input as the keyboard and the mouse give it, sent straight to a widget, so
// that the widget's own event handling is what the test sees.

// A key pressed and released.
inline void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// A key pressed as the keyboard gives it: the shortcuts of the target's
// window take it first, and only a key no shortcut takes reaches the widget.
inline void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!qt_sendShortcutOverrideEvent(target, 0, key, modifiers))
        sendKey(target, key, modifiers);
}

// A left click at a point of the widget.
inline void click(QWidget* target, const QPoint& at)
{
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Shows the widget at this size and lets it lay itself out.
inline void showAt(QWidget& widget, const QSize& size)
{
    widget.resize(size);
    widget.show();
    QApplication::processEvents();
}

}  // namespace brevann::test
