#pragma once

namespace brevann {

class BalloonHint;

enum class OptionsHint { FileMode, MruCount, MaxPicWidth, CompressPic, MaxStringSize, KeepHtml };

// The information icon with its balloon beside an option.
BalloonHint* optionsHint(OptionsHint which);

}  // namespace brevann
