#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace brevann {

// What every fuzz target needs before its first input: a GUI application on
// the offscreen platform (text documents and images need one), with Qt's
// warnings silenced so the fuzzer's output stays readable.
void startFuzzApplication();

// The input as bytes (a deep copy: readers may keep what they are given).
QByteArray fuzzBytes(const uint8_t* data, size_t size);

}  // namespace brevann
