#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "store/CardRow.h"

namespace brevann {

// The card table as XML: every stored column of every row, exactly as
// stored, so a file can be looked at, repaired by hand and read back.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <brevannCards version="1">
//    <card>
//     <uid>{...}</uid>
//     <title>2023 </title>             (stored form: U+00A0 guard kept)
//     <cardB>base64 of the bytes</cardB>
//     <cardT null="true"/>              (NULL; an empty element is "")
//     ...
//     <iconID>-1</iconID>
//    </card>
//   </brevannCards>
//
// Columns: uid, title, cardB, cardT, cardX, created, modified, phoneNr,
// iconID, locked, location, settings; a missing column reads as NULL.
// cardB is always Base64. A text holding characters XML 1.0 cannot carry
// (control characters other than tab, line feed and carriage return,
// unpaired surrogates, U+FFFE, U+FFFF) is written as Base64 of its UTF-16LE
// code units with encoding="utf16-base64"; a carriage return is written as
// the character reference &#13; so that it is not read back as a line feed.
// The engine's row id and the computed values are not written.

// Files larger than this are refused before they are parsed.
inline constexpr qint64 kCardsXmlMaxBytes = qint64(1) << 30;

// Writes the rows to path, whole or not at all (a failed write leaves an
// existing file as it was). next fills the next row and returns false after
// the last; it may throw, which leaves the target untouched too.
bool writeCardsXml(const QString& path, const std::function<bool(CardRow&)>& next, QString* error = nullptr);
bool writeCardsXml(const QString& path, const std::vector<CardRow>& rows, QString* error = nullptr);

// Reads a whole file. False, with rows left as they were, for a file that
// is missing, larger than maxBytes, not well-formed, carries a DTD or entity
// references, or does not have the layout above (an unknown or repeated
// column, a bad number or Base64 text, a NULL with content).
bool readCardsXml(const QString& path, std::vector<CardRow>& rows, qint64 maxBytes = kCardsXmlMaxBytes);

}  // namespace brevann
