#pragma once

#include <QColor>
#include <QPalette>

#include "services/WindowsColor.h"

namespace brevann {

// Colours in the settings file are Windows colour integers: 0x00BBGGRR for an
// explicit colour (red in the lowest byte), 0xFF000000 + index for a system
// colour, kNoColor (services/WindowsColor.h) for "no colour".

// System colour indices and the palette roles of the application palette
// (QGuiApplication::palette(), active group) that stand in for them:
//
//   0 scroll bar            Button          16 button shadow        Dark
//   1 desktop               Dark            17 grey text            Text (disabled group)
//   2 active caption        Highlight       18 button text          ButtonText
//   3 inactive caption      Mid             19 inactive caption text WindowText (disabled group)
//   4 menu                  Window          20 button highlight     Light
//   5 window                Base            21 3-D dark shadow      Shadow
//   6 window frame          Shadow          22 3-D light            Midlight
//   7 menu text             WindowText      23 tooltip text         ToolTipText
//   8 window text           WindowText      24 tooltip background   ToolTipBase
//   9 caption text          HighlightedText 26 hot-tracked item     Link
//  10 active border         Window          27 caption gradient     Highlight
//  11 inactive border       Window          28 inactive gradient    Mid
//  12 application workspace Mid             29 menu highlight       Highlight
//  13 highlight             Highlight       30 menu bar             Window
//  14 highlighted text      HighlightedText
//  15 button face           Window (the face of forms and panels)
//
// Any other index gives the colour of fallbackRole. kNoColor gives an
// invalid QColor ("no colour"). Any other high byte is ignored: the low three
// bytes are the colour.
QColor colorFromWindows(int value, QPalette::ColorRole fallbackRole = QPalette::Window);

// The explicit Windows colour of c; an invalid or fully transparent colour
// gives kNoColor. System colours are never produced.
int colorToWindows(const QColor& c);

}  // namespace brevann
