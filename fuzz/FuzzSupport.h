#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace brevann {

// What every fuzz target needs before its first input: a GUI application on
// the offscreen platform (text documents and images need one), with Qt's
// warnings silenced so the fuzzer's output stays readable.
void startFuzzApplication();

// path for a work file named name, in a private folder of this run (made
// at the first call, inside the temporary folder).
QString fuzzWorkFile(const QString& name);

// The input as bytes (a deep copy: readers may keep what they are given).
QByteArray fuzzBytes(const uint8_t* data, size_t size);

}  // namespace brevann
