/*
 * Keeps the zoom as a pixels-per-inch value measured against a base value. It applies the zoom by
 * giving the document layout a one-pixel image that carries that resolution.
 */
#include "gui/editor/ZoomControl.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace brevann {

ZoomControl::ZoomControl(int basePpi)
    : m_base(std::max(1, basePpi)), m_ppi(m_base), m_device(1, 1, QImage::Format_RGB32)
{
}

void ZoomControl::zoomBy(int deltaPpi)
{
    // Example with base 96: the floor is 9, so zooming out from 12 gives max(9, 2) = 9.
    m_ppi = std::max(std::max(1, m_base / 10), m_ppi + deltaPpi);
}

int ZoomControl::percent() const
{
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return int(std::nearbyint(double(m_ppi) * 100.0 / double(m_base)));
}

QString ZoomControl::statusText() const
{
    return QStringLiteral("Zoom: %1%").arg(percent());
}

void ZoomControl::applyTo(QTextDocument& document)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // At the base value the image is dropped, so the layout goes back to its default device.
    if (m_ppi == m_base) {
        layout->setPaintDevice(nullptr);
    } else {
        // Example: 106 ppi / 0.0254 metres per inch gives 4173 dots per metre.
        const int dotsPerMeter = int(std::lround(m_ppi / 0.0254));
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
        layout->setPaintDevice(&m_device);
    }
    document.markContentsDirty(0, document.characterCount());
}

}  // namespace brevann
