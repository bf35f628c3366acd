#pragma once

#include <QIcon>
#include <QPixmap>

namespace brevann {

// The fixed list of card icons. Cards store an icon's number (0 to
// cardIconCount() - 1, -1 = none), so the picture a number draws must never
// change. The icons are drawn by the program itself on first use and kept.

// How many card icons there are.
int cardIconCount();

// The icon, drawn at the size a view asks for: 16 pixels, or 32 on a screen
// that doubles them (availableSizes() names both). A null icon for -1 and
// for any number outside the list.
QIcon cardIcon(int number);

// The icon's picture at size x size device pixels on a transparent
// background; a null pixmap for a number outside the list or a size outside
// 1 to 512.
QPixmap cardIconPixmap(int number, int size = 16);

}  // namespace brevann
