#pragma once

#include <QImage>
#include <QString>

class QTextDocument;

namespace brevann {

// The editor's zoom: the pixels per inch the document is laid out at. The
// 100% value is the screen's own resolution; the zoom is never stored.
class ZoomControl {
public:
    explicit ZoomControl(int basePpi = 96);

    int basePpi() const { return m_base; }
    int ppi() const { return m_ppi; }

    void zoomIn() { zoomBy(10); }
    void zoomOut() { zoomBy(-10); }
    void reset() { m_ppi = m_base; }
    // Never below a tenth of the 100% value: text must stay visible.
    void zoomBy(int deltaPpi);

    // The zoom as a whole percent, halves rounded to even.
    int percent() const;
    // "Zoom: N%" for the status bar.
    QString statusText() const;

    // Lays the document out at the current resolution.
    void applyTo(QTextDocument& document);

private:
    int m_base;
    int m_ppi;
    // The layout takes its resolution from a paint device; an image carries
    // any resolution we give it.
    QImage m_device;
};

}  // namespace brevann
