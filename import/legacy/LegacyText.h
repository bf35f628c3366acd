#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "import/ImportedCard.h"

namespace brevann {

// Text of the old card files: 8-bit Windows-1252, lines ended by CR LF.

// The lines of bytes: each ends at LF (a CR before it is dropped; a lone CR
// stays in the line). A final line break ends the last line and does not
// start another.
QList<QByteArray> splitLegacyLines(const QByteArray& bytes);

// Windows-1252 bytes of text; a character the code page lacks becomes "?".
QByteArray encodeWindows1252(const QString& text);

// Puts a card body from the old files into card: a body beginning with
// "{\rtf" becomes a formatted document (cardB), any other one plain text,
// one paragraph per line. The CR LF that ended the body's last line is no
// paragraph of its own.
void setLegacyBody(const QByteArray& body, ImportedCard& card);

}  // namespace brevann
