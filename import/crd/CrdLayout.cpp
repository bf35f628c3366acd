/*
 * Writes Cardfile bytes in order: the signature, the last object id for RRG only, the card count,
 * the 52-byte index entries with the offsets their blocks will land at, then the blocks.
 */
#include "import/crd/CrdLayout.h"

namespace brevann {

void appendCrdU16(QByteArray& bytes, quint32 value)
{
    bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void appendCrdU32(QByteArray& bytes, quint32 value)
{
    appendCrdU16(bytes, value & 0xFFFF);
    appendCrdU16(bytes, value >> 16);
}

QByteArray layoutCrdFile(const QByteArray& signature, const QList<CrdFileCard>& cards, quint32 lastObjectId)
{
    QByteArray file = signature;
    if (signature == "RRG")
        appendCrdU32(file, lastObjectId);
    appendCrdU16(file, quint32(cards.size()));
    // The first block lands after the header and the whole index: MGC with two cards gives 3 + 2 +
    // 104 = 109.
    quint32 dataAt = quint32(file.size() + 52 * cards.size());
    for (const CrdFileCard& card : cards) {
        // Six zero bytes, the 4-byte offset, the flag, then the title from byte 11; at most 40
        // title bytes leave a zero at byte 51.
        QByteArray entry(6, '\0');
        appendCrdU32(entry, card.offset.value_or(dataAt));
        entry.append('\0');  // flag
        entry.append(card.title.left(40));
        entry.append(QByteArray(52 - entry.size(), '\0'));
        file.append(entry);
        // The running offset advances even when an explicit offset was written, so later cards
        // still point at their real blocks.
        dataAt += quint32(card.block.size());
    }
    for (const CrdFileCard& card : cards)
        file.append(card.block);
    return file;
}

QByteArray crdTextPart(const QByteArray& text)
{
    QByteArray part;
    appendCrdU16(part, quint32(text.size()));
    return part + text;
}

QByteArray crdTextBlock(const QByteArray& text)
{
    QByteArray block;
    appendCrdU16(block, 0);
    return block + crdTextPart(text);
}

}  // namespace brevann
