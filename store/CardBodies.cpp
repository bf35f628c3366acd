/*
 * Walks every card row once and asks wanted about each row id before reading that row's body.
 */
#include "store/CardBodies.h"

namespace brevann {

void CardBodies::forEach(const std::function<bool(qint64 rowid)>& wanted,
                         const std::function<void(qint64 rowid, const QByteArray& cardB)>& body)
{
    Statement st = m_db.prepare("SELECT rowid, cardB FROM cards");
    while (st.step()) {
        const qint64 rowid = st.int64(0);
        if (wanted(rowid))
            body(rowid, st.blob(1));
    }
}

}  // namespace brevann
