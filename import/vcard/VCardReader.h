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
// (in any case; a contact embedded in another's property belongs to that
// property). The file is UTF-8 or, by its byte-order mark, UTF-16. The title is the structured name ("N"), its parts
// joined by blanks, family name first; a contact without one is left out.
// The plain text holds every other property line, lightly cleaned, each
// followed by CR LF: "VERSION:" lines are dropped, "N;" and "TEL;" become
// "N:" and "TEL:", empty ';' parts are collapsed, quoted-printable values
// and CHARSET= parameters are decoded (unlabelled text that is not UTF-8 is
// taken as the Windows code page of the user's language), escapes are resolved and base64
// values (photos, keys) are skipped. Every card's modified time stamp is the
// file's last-write time; created is left empty.
VCardResult readVCardFile(const QString& path);

// The same on bytes already in memory, with fileTime as the modified time of
// every card (an invalid one leaves modified empty) and codePage as the
// code page of values that are neither labelled nor UTF-8 (readVCardFile
// uses the one of the system's language).
VCardResult readVCardText(const QByteArray& bytes, const QDateTime& fileTime,
                          const QByteArray& codePage = "windows-1252");

}  // namespace brevann
