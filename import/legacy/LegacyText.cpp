#include "import/legacy/LegacyText.h"

#include <QHash>
#include <QTextDocument>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "document/RtfReader.h"
#include "services/TextHelpers.h"

namespace brevann {

QList<QByteArray> splitLegacyLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        else if (end > start && bytes[end - 1] == '\r')
            --end;
        lines.append(bytes.mid(start, end - start));
        start = next;
    }
    return lines;
}

QByteArray encodeWindows1252(const QString& text)
{
    // The reverse of the decoding table, built once.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = decodeWindows1252(QByteArrayView(&byte, 1));
            if (c.at(0) != QChar(0xFFFD))
                t.insert(c.at(0).unicode(), byte);
        }
        return t;
    }();
    QByteArray bytes;
    bytes.reserve(text.size());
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
        if (readRtf(body, document)) {
            card.cardB = CardDocument::fromTextDocument(document).encode();
            return;
        }
    }
    QByteArrayView text(body);
    if (text.endsWith("\r\n"))
        text.chop(2);
    card.plainText = decodeWindows1252(text);
}

}  // namespace brevann
