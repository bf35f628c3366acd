#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "import/ImportedCard.h"

namespace brevann {

// Text of the old card files: 8-bit Windows-1252, lines ended by CR LF.

// The lines of bytes, one after the other, each a view into them: a line
// ends at LF (a CR before it is dropped; a lone CR stays in the line), and a
// final line break ends the last line without starting another. No line is
// copied: a file of millions of empty lines costs nothing per line.
class LegacyLines {
public:
    explicit LegacyLines(QByteArrayView bytes) : m_bytes(bytes) { }

    // The next line; false after the last one.
    bool next(QByteArrayView& line);
    // How many lines the bytes hold.
    static qsizetype count(QByteArrayView bytes);

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Windows-1252 bytes of text; a character the code page lacks becomes "?".
QByteArray encodeWindows1252(const QString& text);

// Puts a card body from the old files into card: a body beginning with
// "{\rtf" becomes a formatted document (cardB), any other one plain text,
// one paragraph per line. The CR LF that ended the body's last line is no
// paragraph of its own.
void setLegacyBody(const QByteArray& body, ImportedCard& card);

}  // namespace brevann
