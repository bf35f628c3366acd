#pragma once

#include <QFont>

#include "settings/ControlLook.h"

class QWidget;

namespace brevann {

// The font a stored look describes, and the stored font of a chosen QFont
// (the character set, which Qt does not use, and the text colour carry over
// from base).
QFont qFontOf(const StoredFont& font);
StoredFont storedFontOf(const QFont& font, const StoredFont& base);

// Lets the user pick the look's font with the font dialog; false when
// cancelled, leaving look as it was.
bool pickLookFont(QWidget* parent, ControlLook& look);
// Lets the user pick the look's colour with the colour dialog; false when
// cancelled.
bool pickLookColor(QWidget* parent, int& color);

}  // namespace brevann
