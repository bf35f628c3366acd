#pragma once

namespace brevann {

// Colours are kept as Windows colour integers everywhere they are stored (the
// settings file, header styles, old card files): 0x00BBGGRR for an explicit
// colour, 0xFF000000 + index for a system colour. "No colour" is a value of
// its own, outside both ranges, so that it survives a round trip through any
// of those files unchanged.
inline constexpr int kNoColor = 0x1FFFFFFF;

}  // namespace brevann
