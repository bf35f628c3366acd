#pragma once

#include <QStringList>

#include "import/ImportedCard.h"
#include "import/v4/V4CardFile.h"
#include "store/CardRow.h"

namespace brevann {

// Moving cards between the version 4 model and card records.

// The record a version 4 card gives: uid, title, time stamps, phone, icon,
// lock (1 or 0), the body as a cardB stream with its plain text, and the
// background colour as the card colour (`settings` "color", `c_color`).
CardRow cardRowFromV4(const TCard& card);

// The same card in the form the import readers give (title, body, stamps,
// phone); icon, lock and colour have no place there, see cardRowFromV4.
ImportedCard importedCardFromV4(const TCard& card);

// Appends a card for the record: uid, title, stamps, phone, icon, lock and
// body with the card colour. A body that cannot be decoded is written from
// the record's plain text. Returns the new card.
TCard* addV4Card(TCards& cards, const CardRow& row);

// Appends a group with title whose members are those of memberUids that are
// among cards (each once, in the given order); the group is written even
// when none is.
tCardGroup* addV4Group(tCardGroups& groups, const TCards& cards, const QString& title, const QStringList& memberUids);

}  // namespace brevann
