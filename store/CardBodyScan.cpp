/*
 * Streams the card columns a body search needs. When a group uid is given, the rows are joined to
 * the group memberships.
 */
#include "store/CardBodyScan.h"

#include "store/Database.h"

namespace brevann {

void CardBodyScan::forEach(const std::function<void(const CardBodyRow&)>& callback, const QString& groupUid)
{
    QString sql = QStringLiteral("SELECT cards.rowid, cards.uid, cards.title, cards.cardB, cards.created, "
                                 "cards.modified, cards.cardT FROM cards");
    if (!groupUid.isEmpty())
        sql += QStringLiteral(" INNER JOIN groupscards ON cards.uid = groupscards.cuid WHERE groupscards.guid = ?");
    Statement st = m_db.prepare(sql);
    if (!groupUid.isEmpty())
        st.bind(1, groupUid);
    // One row object is reused for every card, and its views are replaced at each step.
    CardBodyRow row;
    // Set once: the lambda holds the statement, so each call reads column 6 of the row current at
    // that moment.
    row.cardT = [&st] { return st.text(6); };
    while (st.step()) {
        row.rowid = st.int64(0);
        row.uid = st.textView(1);
        row.title = st.textView(2);
        row.cardB = st.blob(3);
        row.created = st.textView(4);
        row.modified = st.textView(5);
        callback(row);
    }
}

}  // namespace brevann
