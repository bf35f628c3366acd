#pragma once

namespace brevann {

class Tf_Main;

// The window's side of the phone's copy: "Data file for Android" with its
// save dialog in the Android folder, "Android synchronize", and the offer
// after a file was opened.
namespace AndroidCommands {

void exportDataFile(Tf_Main& window);
void synchronize(Tf_Main& window);
void offerAfterOpen(Tf_Main& window);

}  // namespace AndroidCommands

}  // namespace brevann
