/*
 * Reads old card text line by line as views without copying, encodes text back to Windows-1252
 * through a table built by inverting the decoder, and turns an old card body into either a
 * formatted document or plain text. setLegacyBody clears both outputs first, so at most one of
 * cardB and plainText is filled.
 */
#include "import/legacy/LegacyText.h"

#include <QHash>
#include <QTextDocument>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "formats/rtf/RtfReader.h"
#include "services/TextHelpers.h"

namespace brevann {

bool LegacyLines::next(QByteArrayView& line)
{
    // A text ending in "\n" leaves m_pos exactly at size() after its last line, so no empty extra
    // line follows.
    if (m_pos >= m_bytes.size())
        return false;
    // Worked trace for "a\r\nb": the LF is at 2, so next is 3 and the CR at 1 is cut, giving "a";
    // the second call finds no LF and gives "b" up to the end.
    qsizetype end = m_bytes.indexOf('\n', m_pos);
    const qsizetype next = end < 0 ? m_bytes.size() : end + 1;
    if (end < 0)
        end = m_bytes.size();
    else if (end > m_pos && m_bytes[end - 1] == '\r')
        --end;
    line = m_bytes.sliced(m_pos, end - m_pos);
    m_pos = next;
    return true;
}

qsizetype LegacyLines::count(QByteArrayView bytes)
{
    // Agrees with next(): "a\nb" has 1 break and gives 2 lines, "a\n" gives 1, an empty text 0.
    const qsizetype breaks = bytes.count('\n');
    return bytes.endsWith('\n') || bytes.isEmpty() ? breaks : breaks + 1;
}

QByteArray encodeWindows1252(const QString& text)
{
    // The reverse of the decoding table, built once.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = decodeWindows1252(QByteArrayView(&byte, 1));
            // Bytes the decoder maps to U+FFFD stay out of the table, so their characters encode
            // as "?".
            if (c.at(0) != QChar(0xFFFD))
                t.insert(c.at(0).unicode(), byte);
        }
        return t;
    }();
    QByteArray bytes;
    bytes.reserve(text.size());
    // Each UTF-16 unit is looked up alone, so a character outside the BMP becomes two "?".
    for (const QChar c : text)
        bytes.append(table.value(c.unicode(), '?'));
    return bytes;
}

void setLegacyBody(const QByteArray& body, ImportedCard& card)
{
    card.cardB.clear();
    card.plainText.clear();
    if (body.startsWith("{\\rtf")) {
        CardTextDocument document;
        // When the RTF reader fails, the body falls through to plain text, markup and all.
        if (readRtf(body, document)) {
            card.cardB = CardDocument::fromTextDocument(document).encode();
            return;
        }
    }
    QByteArrayView text(body);
    // Only one trailing CR LF is dropped: "x\r\n\r\n" keeps one, which becomes "\n" below.
    if (text.endsWith("\r\n"))
        text.chop(2);
    // The lines end in "\n" before they become text: half the characters
    // for a card of many short lines, and nothing left to change later.
    if (text.contains("\r\n")) {
        QByteArray lines = text.toByteArray();
        lines.replace("\r\n", "\n");
        card.plainText = decodeWindows1252(lines);
        return;
    }
    // Without any CR LF the view is decoded directly, with no copy; lone CR or LF stay as they
    // are.
    card.plainText = decodeWindows1252(text);
}

}  // namespace brevann
