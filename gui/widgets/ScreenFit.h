#pragma once

class QWidget;

namespace brevann {

// A page of a panel or a dialog in a scroll area of its own: where the room
// is smaller than the page (a small screen, a large scale) the page scrolls,
// instead of its size making the window grow past the screen.
QWidget* scrollingPage(QWidget* page);

// Moves and shrinks a window so that it lies within the available area of
// the screen it is on (its title bar included): a size stored on a larger
// screen or at another scale comes back within reach.
void fitToScreen(QWidget& window);

}  // namespace brevann
