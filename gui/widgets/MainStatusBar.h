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
    // The editor's zoom, "Zoom: N%"; kept across card and file changes.
    void setZoomText(const QString& text);

private:
    QList<QLabel*> m_panels;
    QString m_zoomText = QStringLiteral("Zoom: 100%");
};

}  // namespace brevann
