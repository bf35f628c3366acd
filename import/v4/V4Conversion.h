#pragma once

#include "formats/v4/V4CardFile.h"
#include "import/ImportedCard.h"
#include "store/CardRow.h"

namespace brevann {

// Cards of the version 4 model as records (the way back is in
// export/v4/V4CardWriter.h).

// The record a version 4 card gives: uid, title, time stamps, phone, icon,
// lock (1 or 0), the body as a cardB stream with its plain text, and the
// background colour as the card colour (`settings` "color", `c_color`).
CardRow cardRowFromV4(const TCard& card);

// The same card in the form the import readers give (title, body, stamps,
// phone); icon, lock and colour have no place there, see cardRowFromV4.
ImportedCard importedCardFromV4(const TCard& card);

}  // namespace brevann
