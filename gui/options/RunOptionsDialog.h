#pragma once

namespace brevann {

class Tf_Main;

// Shows the options dialog modally over window: on the page shown last, on
// the View page at subPage (0..5) when one is given, or on page when one is
// given (the page shown before is kept for the next time). OK stores the
// options in the user settings file, hands them to the window and applies
// them; Cancel discards every change. True for OK.
bool runOptionsDialog(Tf_Main& window, int subPage = -1, int page = -1);

}  // namespace brevann
