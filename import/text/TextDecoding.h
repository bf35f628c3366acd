#pragma once

#include <QByteArray>
#include <QString>

namespace brevann {

// Turns a text file's bytes into Unicode: a byte-order mark selects UTF-8,
// UTF-16 LE or UTF-16 BE (the mark itself is dropped); without one the bytes
// are UTF-8 when they are valid UTF-8, else Windows-1252. Never fails: any
// bytes give some text.
QString decodeTextBytes(const QByteArray& bytes);

}  // namespace brevann
