#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "store/CardRow.h"

namespace brevann {

// The card table as XML, in the layout formats/xmldata/CardsXmlFormat.h
// describes.

// Writes the rows to path, whole or not at all (a failed write leaves an
// existing file as it was). next fills the next row and returns false after
// the last; it may throw, which leaves the target untouched too.
bool writeCardsXml(const QString& path, const std::function<bool(CardRow&)>& next, QString* error = nullptr);
bool writeCardsXml(const QString& path, const std::vector<CardRow>& rows, QString* error = nullptr);

}  // namespace brevann
