/*
 * Removes group membership rows that name a card or a group which no longer exists. run loads
 * every card uid and every group uid into sets, scans groupscards once while collecting the rowids
 * of unmatched rows, and only then deletes them one by one by rowid. It opens no transaction of
 * its own.
 */
#include "store/GroupLinkCleanup.h"

#include <QList>
#include <QSet>
#include <QString>

#include "store/Database.h"

namespace brevann {

namespace {

// Collects column 0 of every row as text; duplicate uids merge into one set entry.
QSet<QString> uidsOf(Database& db, const char* sql)
{
    QSet<QString> uids;
    Statement st = db.prepare(QString::fromLatin1(sql));
    while (st.step())
        uids.insert(st.text(0));
    return uids;
}

}  // namespace

qint64 GroupLinkCleanup::membershipCount()
{
    return m_db.scalar("SELECT COUNT(*) FROM groupscards").toLongLong();
}

int GroupLinkCleanup::run(const std::function<void()>& tick)
{
    const QSet<QString> cards = uidsOf(m_db, "SELECT uid FROM cards");
    const QSet<QString> groups = uidsOf(m_db, "SELECT uid FROM groups");
    // Collected first: deleting while the select steps over the same table
    // would leave the walk's position to the engine.
    QList<qint64> dangling;
    {
        Statement st = m_db.prepare("SELECT rowid, cuid, guid FROM groupscards ORDER BY guid, cuid");
        while (st.step()) {
            // A null uid also counts as dangling. Lookups in the sets are exact, so a uid that
            // differs only in letter case does not match.
            if (st.isNull(1) || st.isNull(2) || !cards.contains(st.text(1)) || !groups.contains(st.text(2)))
                dangling.append(st.int64(0));
            if (tick)
                tick();
        }
    }
    // The statement is prepared once and reset after each row, so it can be bound again for the
    // next rowid.
    Statement remove = m_db.prepare("DELETE FROM groupscards WHERE rowid = ?");
    for (const qint64 rowid : dangling) {
        remove.bind(1, rowid);
        remove.run();
        remove.reset();
    }
    return int(dangling.size());
}

}  // namespace brevann
