#pragma once

#include <QString>
#include <vector>

#include "store/CardRow.h"

namespace brevann {

// The card table as XML, in the layout formats/xmldata/CardsXmlFormat.h
// describes.

// Files larger than this are refused before they are parsed.
inline constexpr qint64 kCardsXmlMaxBytes = qint64(1) << 30;

// Reads a whole file. False, with rows left as they were, for a file that
// is missing, larger than maxBytes, not well-formed, carries a DTD or entity
// references, or does not have that layout (an unknown or repeated
// column, a bad number or Base64 text, a NULL with content); error then
// names the file and the reason, with the line and column where the parser
// stopped.
bool readCardsXml(const QString& path, std::vector<CardRow>& rows, qint64 maxBytes = kCardsXmlMaxBytes,
                  QString* error = nullptr);

}  // namespace brevann
