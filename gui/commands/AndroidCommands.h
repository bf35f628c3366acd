#pragma once

namespace brevann {

class Tf_Main;

// The window's side of the phone's copy ("Data file for Android" is one of
// the export commands): "Android synchronize" and the offer after a file was
// opened.
namespace AndroidCommands {

void synchronize(Tf_Main& window);
void offerAfterOpen(Tf_Main& window);

}  // namespace AndroidCommands

}  // namespace brevann
