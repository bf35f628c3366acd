#pragma once

#include <QByteArray>
#include <functional>

#include "store/Database.h"

namespace brevann {

// The stored bodies of the cards, read in one pass for a search through
// many cards: one statement streams the rows in the engine's order, which
// reads the file front to back instead of seeking card by card.
class CardBodies {
public:
    explicit CardBodies(Database& db) : m_db(db) { }

    // Calls body for every card that wanted accepts by its row id; the blob
    // of a card not wanted is never copied. Throws DbError.
    void forEach(const std::function<bool(qint64 rowid)>& wanted,
                 const std::function<void(qint64 rowid, const QByteArray& cardB)>& body);

private:
    Database& m_db;
};

}  // namespace brevann
