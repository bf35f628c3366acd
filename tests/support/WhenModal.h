#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace brevann::test {

// Acts on the next modal dialog as soon as it is up, the way a user would;
// stops watching when it goes out of scope, so an expected dialog that never
// came cannot leak into the next test. With Every it keeps watching and acts
// on each dialog that comes up; the action must then close the dialog, or it
// is acted on again.
class WhenModal {
public:
    enum Times { Once, Every };

    explicit WhenModal(std::function<void(QWidget*)> action, Times times = Once) : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, times] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (times == Once)
                m_timer.stop();
            m_fired = true;
            m_action(modal);
        });
        m_timer.start(5);
    }
    bool fired() const { return m_fired; }

private:
    std::function<void(QWidget*)> m_action;
    QTimer m_timer;
    bool m_fired = false;
};

}  // namespace brevann::test
