#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace brevann {

// One window per card file: every window listens on a local socket named
// from its open file; a second start on the same file finds the listener,
// which raises its window.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QWidget* window);

    // Local socket name of a card file.
    static QString instanceKey(const QString& path);
    // Listens for path (the open file; empty: none), replacing the earlier one.
    void listen(const QString& path);
    void close();
    // Asks the window showing path to come forward; true when one answered.
    static bool raiseOther(const QString& path);

private:
    void bringForward();

    QWidget* m_window;
    QLocalServer* m_server = nullptr;
};

}  // namespace brevann
