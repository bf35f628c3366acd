#pragma once

#include "document/StyleSheet.h"
#include "settings/DefaultStyle.h"

namespace brevann {

// The default style sheet as the settings file keeps it: style 0 in the
// keys of the section "Default style" (points and percent, as whole
// numbers), every further template as one line of JSON.
class DefaultStyleSheet {
public:
    // A further template that cannot be read is left out; style 0 comes
    // from the keys alone.
    static StyleSheet toStyleSheet(const DefaultStyle& stored);
    // Keys the sheet has no word on (the font's character set) keep base's.
    static DefaultStyle fromStyleSheet(const StyleSheet& sheet, DefaultStyle base = {});
};

}  // namespace brevann
