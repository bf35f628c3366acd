#pragma once

#include <QList>
#include <QString>

#include "services/WindowsColor.h"

namespace brevann {

// One card of an old (version 1 to 3) card file. Its body is not held here:
// it is SIZ bytes at offset ADR of the reader's working heap.
struct TCrd {
    QString UID;
    QString PUID;  // uid of a parent card
    QString ID;    // the title
    qint32 ADR = 1;
    qint32 SIZ = 0;
    int Color = kNoColor;
    double CreatedAt = 0.0;   // day count; a new record is stamped "now" by its maker
    double LastOpenAt = 0.0;  // day count
    QString PhoneNr;
};

// The cards of an old file in file order. Titles may repeat: every record
// becomes a card of its own.
class TCrdList {
public:
    void add(const TCrd& card) { m_cards.append(card); }
    void clear() { m_cards.clear(); }
    qsizetype count() const { return m_cards.size(); }
    const TCrd& at(qsizetype i) const { return m_cards.at(i); }

    QList<TCrd>::const_iterator begin() const { return m_cards.cbegin(); }
    QList<TCrd>::const_iterator end() const { return m_cards.cend(); }

private:
    QList<TCrd> m_cards;
};

}  // namespace brevann
