#pragma once

#include "services/WindowsColor.h"
#include "settings/StoredFont.h"

namespace brevann {

// The stored look of a sample control of the options dialog: its font, its
// colour and its text direction.
struct ControlLook {
    // Text directions as stored; any other stored value reads as LeftToRight.
    enum BiDi { LeftToRight = 0, RightToLeft = 1, RightToLeftNoAlign = 2, RightToLeftReadingOnly = 3 };

    StoredFont font;
    int color = kNoColor;
    int biDiMode = LeftToRight;

    bool operator==(const ControlLook&) const = default;
};

}  // namespace brevann
