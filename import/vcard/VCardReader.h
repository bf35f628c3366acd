#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "import/ImportedCard.h"

namespace brevann {

// What a vCard file gave: one card per contact that has a name. ok false with
// error set only when the file cannot be read; text that is not a vCard
// simply gives no cards.
struct VCardResult {
    QList<ImportedCard> cards;
    bool ok = true;
    QString error;
    // The text ended inside a contact (no "END:VCARD"): the contacts before
    // it are in cards, that one is not.
    bool truncated = false;
};

// Reads a vCard 2.1, 3.0 or 4.0 file (several contacts per file) and gives
// one card per contact between the lines "BEGIN:VCARD" and "END:VCARD"
// (written exactly so). The title is the structured name ("N"), its parts
// joined by blanks, family name first; a contact without one is left out.
// The plain text holds every other property line, lightly cleaned, each
// followed by CR LF: "VERSION:" lines are dropped, "N;" and "TEL;" become
// "N:" and "TEL:", empty ';' parts are collapsed, quoted-printable values
// and CHARSET= parameters are decoded, escapes are resolved and base64
// values (photos, keys) are skipped. Every card's modified time stamp is the
// file's last-write time; created is left empty.
VCardResult readVCardFile(const QString& path);

// The same on bytes already in memory, with fileTime as the modified time of
// every card (an invalid one leaves modified empty).
VCardResult readVCardText(const QByteArray& bytes, const QDateTime& fileTime);

}  // namespace brevann
