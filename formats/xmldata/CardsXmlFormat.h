#pragma once

#include <QByteArray>
#include <QString>
#include <iterator>
#include <optional>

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

// The names and the column table below are shared by the writer
// (export/xmldata/CardsXmlWriter.h) and the reader
// (import/xmldata/CardsXmlReader.h), so the two cannot drift apart.
namespace cardsxml {

inline const QString kRoot = QStringLiteral("brevannCards");
inline const QString kVersion = QStringLiteral("1");
inline const QString kCard = QStringLiteral("card");
inline const QString kNull = QStringLiteral("null");
inline const QString kEncoding = QStringLiteral("encoding");
inline const QString kUtf16Base64 = QStringLiteral("utf16-base64");

enum class Kind { Text, Blob, Integer };

struct Column {
    const char* name;
    Kind kind;
    QString CardRow::*text;
    QByteArray CardRow::*blob;
    std::optional<qint64> CardRow::*integer;
};

// The columns of the cards table, in table order.
inline constexpr Column kColumns[] = {
    {"uid", Kind::Text, &CardRow::uid, nullptr, nullptr},
    {"title", Kind::Text, &CardRow::title, nullptr, nullptr},
    {"cardB", Kind::Blob, nullptr, &CardRow::cardB, nullptr},
    {"cardT", Kind::Text, &CardRow::cardT, nullptr, nullptr},
    {"cardX", Kind::Text, &CardRow::cardX, nullptr, nullptr},
    {"created", Kind::Text, &CardRow::created, nullptr, nullptr},
    {"modified", Kind::Text, &CardRow::modified, nullptr, nullptr},
    {"phoneNr", Kind::Text, &CardRow::phoneNr, nullptr, nullptr},
    {"iconID", Kind::Integer, nullptr, nullptr, &CardRow::iconID},
    {"locked", Kind::Integer, nullptr, nullptr, &CardRow::locked},
    {"location", Kind::Text, &CardRow::location, nullptr, nullptr},
    {"settings", Kind::Text, &CardRow::settings, nullptr, nullptr},
};
inline constexpr int kColumnCount = int(std::size(kColumns));

}  // namespace cardsxml

}  // namespace brevann
