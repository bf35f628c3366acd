#pragma once

#include <QtGlobal>

class QTextCharFormat;

namespace brevann {

// The size in points a run's format gives its text, as Qt lays it out: its
// point size, or its pixel size (at 96 dots per inch), changed by the step
// a heading read from HTML carries ("small" to "xx-large", which applies to
// the size already set, else to basePoints). 0 when the format leaves the
// size alone.
qreal pointSizeOf(const QTextCharFormat& format, qreal basePoints);

}  // namespace brevann
