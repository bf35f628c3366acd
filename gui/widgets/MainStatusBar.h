#pragma once

#include <QList>
#include <QString>

class QLabel;
class QStatusBar;

namespace brevann {

class CardFileSession;

// The panels of the main window's status bar: cards, selected, created,
// modified, size, zoom.
class MainStatusBar {
public:
    explicit MainStatusBar(QStatusBar* bar);

    // Shows the open file's counts and the current card; empty without a file.
    void update(const CardFileSession& session);
    QString text(int panel) const;

private:
    QList<QLabel*> m_panels;
};

}  // namespace brevann
