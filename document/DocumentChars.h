#pragma once

namespace brevann {

// Characters a QTextDocument's own text holds besides what was typed: a
// renderer of the text leaves the marks out or turns them into its own.
inline constexpr char16_t kObjectReplacement = 0xFFFC;  // a picture or other object
inline constexpr char16_t kLineSeparator = 0x2028;      // a line break inside a paragraph
inline constexpr char16_t kFrameStart = 0xFDD0;         // where a frame (a table) begins
inline constexpr char16_t kFrameEnd = 0xFDD1;           // and ends

}  // namespace brevann
