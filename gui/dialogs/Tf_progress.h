#pragma once

#include <QWidget>

class QProgressBar;

namespace brevann {

// The progress window of long runs: a small tool window with one bar and
// no way to stop the run. Which positions and captions it shows is decided
// by the caller.
class Tf_progress : public QWidget {
    Q_OBJECT
public:
    // Shows the window centred on mainWindow (when given), with the bar at 0
    // of max(maximum, 0).
    Tf_progress(QWidget* mainWindow, const QString& caption, int maximum);

    void setPosition(int value, const QString& caption);

    QProgressBar* bar() const { return m_bar; }

private:
    QProgressBar* m_bar;
};

}  // namespace brevann
