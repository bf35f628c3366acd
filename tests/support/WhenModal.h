#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace brevann::test {

// Acts on the next modal dialog as soon as it is up, the way a user would;
// stops watching when it goes out of scope, so an expected dialog that never
// came cannot leak into the next test.
class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget*)> action)
        : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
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
