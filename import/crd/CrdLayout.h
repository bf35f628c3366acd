#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace brevann {

// Builds Cardfile files byte by byte, as Cardfile lays them out: for the
// tests, the benchmark and the fuzzing seeds, which need files of every
// shape (also damaged ones) without a copy of Cardfile at hand.

// Little-endian numbers, as the format stores them.
void appendCrdU16(QByteArray& bytes, quint32 value);
void appendCrdU32(QByteArray& bytes, quint32 value);

struct CrdFileCard {
    QByteArray title;  // 8-bit text; the index keeps at most 40 bytes
    QByteArray block;  // the card's data block as stored
    // An index offset other than where the block lands (a damaged file).
    std::optional<quint32> offset = std::nullopt;
};

// Signature ("MGC", or "RRG" followed by the last object id), the card
// count, one 52-byte index entry per card, then the data blocks in order.
QByteArray layoutCrdFile(const QByteArray& signature, const QList<CrdFileCard>& cards, quint32 lastObjectId = 7);

// The data block of a card with text only: no picture (MGC) or no object
// (RRG), which both store as a zero count before the text.
QByteArray crdTextBlock(const QByteArray& text);

// The text part of a block: its length, then the 8-bit text.
QByteArray crdTextPart(const QByteArray& text);

}  // namespace brevann
