#pragma once

#include <QByteArray>
#include <QSizeF>

namespace brevann {

// A picture as an RTF \pict group. PNG and JPEG bytes go in unchanged; any
// other picture Qt can read is converted to PNG, since those two are what
// word processors read. shown is the size on the page in document pixels
// (96 per inch); a width or height of 0 takes the picture's own, keeping its
// proportions. Empty when the bytes are no picture.
QByteArray rtfPicture(const QByteArray& bytes, QSizeF shown);

}  // namespace brevann
