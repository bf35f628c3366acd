#pragma once

#include <QStringList>

#include "formats/v4/V4CardFile.h"
#include "store/CardRow.h"

namespace brevann {

// Card records into the version 4 model (the way back is in
// import/v4/V4Conversion.h).

// Appends a card for the record: uid, title, stamps, phone, icon, lock and
// body with the card colour. A body that cannot be decoded is written from
// the record's plain text. Returns the new card.
TCard* addV4Card(TCards& cards, const CardRow& row);

// Appends a group with title whose members are those of memberUids that are
// among cards (each once, in the given order); the group is written even
// when none is.
tCardGroup* addV4Group(tCardGroups& groups, const TCards& cards, const QString& title, const QStringList& memberUids);

}  // namespace brevann
