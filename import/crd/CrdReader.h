#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "import/ImportedCard.h"

namespace brevann {

// What a Windows 3.x Cardfile (.crd) gave. ok false with error set when the
// file is not a Cardfile or is damaged; the cards read before (and around) a
// damaged one are delivered all the same, and the error says how many.
struct CrdResult {
    QList<ImportedCard> cards;
    bool ok = true;
    QString error;
};

// Reads an "MGC" (Windows 3.0) or "RRG" (Windows 3.1) card file. Titles and
// texts are 8-bit text in codepage (any name iconv knows). A card whose data
// cannot be read keeps its title, gets a single blank as body, and makes the
// result "crd file corrupted". An index that runs into the data blocks (a
// card count larger than the file holds) ends at the first entry that does.
// MGC pictures become PNG pictures in the body (cardB); RRG objects are
// skipped.
CrdResult readCrdFile(const QString& path, const QByteArray& codepage = "WINDOWS-1252");

// The same on bytes already in memory; fileName only goes into the message
// about a wrong signature.
CrdResult readCrdBytes(const QByteArray& bytes, const QByteArray& codepage = "WINDOWS-1252",
                       const QString& fileName = QString());

}  // namespace brevann
