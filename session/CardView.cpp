/*
 * Keeps two layers in memory. m_all holds every loaded card in sort order, and m_rows holds
 * ascending indexes into m_all for the cards that pass the title filter, so list row r is
 * m_all[m_rows[r]]. load() reads the list rows, sortAll() orders m_all, and applyFilter() rebuilds
 * m_rows. The in-place changes keep both layers consistent without a reload. Each entry's seq
 * records its place in the engine's order and breaks every tie, so a full sort and an in-place
 * insert put cards in the same place.
 */
#include "session/CardView.h"

#include <algorithm>

#include "session/TitleCollator.h"
#include "session/TitleMatcher.h"
#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/StoredText.h"

namespace brevann {

CardView::Key CardView::keyOf(const QString& field)
{
    if (field.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0)
        return Key::Title;
    if (field.compare(QLatin1String("created"), Qt::CaseInsensitive) == 0)
        return Key::Created;
    if (field.compare(QLatin1String("modified"), Qt::CaseInsensitive) == 0)
        return Key::Modified;
    if (field.compare(QLatin1String("iconID"), Qt::CaseInsensitive) == 0)
        return Key::Icon;
    return Key::None;
}

void CardView::clear()
{
    m_all.clear();
    m_rows.clear();
    // With no stamp column loaded, the next date sort through setSort asks for a reload.
    m_loadedStamp = Key::None;
}

void CardView::load(CardFile& file, const QString& groupUid)
{
    m_groupUid = groupUid;
    const Key key = keyOf(m_sortField);
    const bool stamps = key == Key::Created || key == Key::Modified;
    std::vector<CardEntry> all;
    // Counting the cards first would read the whole table twice.
    all.reserve(m_all.size());
    file.forEachListRow(
        [&](const CardListRow& row) {
            CardEntry e;
            e.rowid = row.rowid;
            e.uid = row.uid.toString();
            e.uidHash = qHash(e.uid);
            e.title = row.title.toString();
            e.iconID = row.iconID;
            if (stamps)
                e.stamp = (key == Key::Created ? row.created : row.modified).toString();
            // seq is the position in which the engine returned the row, before any sort.
            e.seq = int(all.size());
            all.push_back(std::move(e));
        },
        stamps, groupUid);
    m_all = std::move(all);
    // Cards added later get seq values after every loaded one, so they sort last in the engine's
    // order.
    m_nextSeq = int(m_all.size());
    m_loadedStamp = stamps ? key : Key::None;
    sortAll();
    applyFilter();
}

bool CardView::setSort(const QString& field, bool descending)
{
    m_sortField = field;
    m_descending = descending;
    const Key key = keyOf(field);
    // A date sort needs the matching stamp column loaded. When another column or none was loaded,
    // nothing is sorted here and true tells the caller to call load(), which reads it.
    if ((key == Key::Created || key == Key::Modified) && m_loadedStamp != key)
        return true;
    sortAll();
    applyFilter();
    return false;
}

void CardView::sortAll()
{
    const Key key = keyOf(m_sortField);
    const bool desc = m_descending;
    auto bySeq = [](const CardEntry& a, const CardEntry& b) { return a.seq < b.seq; };
    switch (key) {
    case Key::None:
        std::sort(m_all.begin(), m_all.end(), bySeq);
        break;
    case Key::Created:
    case Key::Modified:
        // Each keyed sort first restores seq order, so the following stable sort leaves equal keys
        // in the engine's order.
        std::sort(m_all.begin(), m_all.end(), bySeq);
        std::stable_sort(m_all.begin(), m_all.end(), [desc](const CardEntry& a, const CardEntry& b) {
            // Stamps are compared as text, so their order is the text order.
            return desc ? b.stamp < a.stamp : a.stamp < b.stamp;
        });
        break;
    case Key::Icon:
        std::sort(m_all.begin(), m_all.end(), bySeq);
        std::stable_sort(m_all.begin(), m_all.end(), [desc](const CardEntry& a, const CardEntry& b) {
            return desc ? b.iconID < a.iconID : a.iconID < b.iconID;
        });
        break;
    case Key::Title: {
        // Collation keys once per card, then plain byte comparisons.
        const TitleCollator collator;
        std::vector<std::pair<QCollatorSortKey, int>> keys;
        keys.reserve(m_all.size());
        for (size_t i = 0; i < m_all.size(); ++i)
            keys.emplace_back(collator.key(m_all[i].title), m_all[i].seq);
        std::vector<int> order(m_all.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // Indexes are sorted instead of entries, so the keys vector stays aligned with m_all. Ties
        // between equal collation keys go by seq, matching insertSorted.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[size_t(a)].first.compare(keys[size_t(b)].first);
            if (c != 0)
                return desc ? c > 0 : c < 0;
            return keys[size_t(a)].second < keys[size_t(b)].second;
        });
        std::vector<CardEntry> sorted;
        sorted.reserve(m_all.size());
        // Moves each entry out in sorted order; m_all is then replaced as a whole.
        for (int i : order)
            sorted.push_back(std::move(m_all[size_t(i)]));
        m_all = std::move(sorted);
        break;
    }
    }
}

void CardView::setFilter(const QString& text, bool fromStart)
{
    m_filter = text;
    m_fromStart = fromStart;
    applyFilter();
}

void CardView::applyFilter()
{
    m_rows.clear();
    m_rows.reserve(m_all.size());
    const TitleMatcher matcher(m_filter, m_fromStart);
    // An empty filter shows every card.
    if (matcher.isEmpty()) {
        for (size_t i = 0; i < m_all.size(); ++i)
            m_rows.push_back(int(i));
        return;
    }
    // When the matcher needs no folding, titles are compared as stored and no folded copy is made.
    if (!matcher.needsFoldedTitles()) {
        for (size_t i = 0; i < m_all.size(); ++i)
            if (matcher.matchesUnfolded(m_all[i].title))
                m_rows.push_back(int(i));
        return;
    }
    for (size_t i = 0; i < m_all.size(); ++i) {
        CardEntry& e = m_all[i];
        // The folded title is cached on the entry; fillEntry clears it when the title changes.
        if (e.folded.isNull())
            e.folded = TitleMatcher::fold(e.title);
        if (matcher.matches(e.folded))
            m_rows.push_back(int(i));
    }
}

// The same three cases as applyFilter, for a single entry; it may fill entry.folded.
bool CardView::passes(const TitleMatcher& matcher, CardEntry& entry)
{
    if (matcher.isEmpty())
        return true;
    if (!matcher.needsFoldedTitles())
        return matcher.matchesUnfolded(entry.title);
    if (entry.folded.isNull())
        entry.folded = TitleMatcher::fold(entry.title);
    return matcher.matches(entry.folded);
}

// ------------------------------------------------------- changes in place

void CardView::fillEntry(CardEntry& entry, const CardRow& row) const
{
    entry.rowid = row.rowid;
    entry.uid = row.uid;
    entry.uidHash = qHash(entry.uid);
    // Comparing nullness too catches a null title turning into an empty one or back, which
    // QString's == treats as equal.
    if (entry.title != row.title || entry.title.isNull() != row.title.isNull()) {
        entry.title = row.title;
        entry.folded = QString();
    }
    entry.iconID = row.icon();
    // Only the stamp that was loaded is kept, matching what load() would read.
    if (m_loadedStamp == Key::Created)
        entry.stamp = row.created;
    else if (m_loadedStamp == Key::Modified)
        entry.stamp = row.modified;
}

void CardView::eraseAt(size_t index)
{
    m_all.erase(m_all.begin() + std::ptrdiff_t(index));
    // The filtered rows hold ascending indexes into m_all: drop this one,
    // and the ones after it move up by one.
    const int gone = int(index);
    // lower_bound is valid because m_rows is kept ascending.
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), gone);
    if (it != m_rows.end() && *it == gone)
        it = m_rows.erase(it);
    for (; it != m_rows.end(); ++it)
        --*it;
}

void CardView::insertSorted(CardEntry entry)
{
    // The order sortAll gives: the key (descending when asked), then the
    // engine's order among equal keys.
    const Key key = keyOf(m_sortField);
    const bool desc = m_descending;
    // afterBySeq lets an equal key fall back on seq, so the place found agrees with the stable
    // sorts in sortAll.
    auto afterBySeq = [&](const CardEntry& e) { return e.seq > entry.seq; };
    size_t at = 0;
    switch (key) {
    case Key::None:
        // partition_point needs m_all split by the predicate into entries before the new one, then
        // the rest. With ascending icons 1,2,2,5 (seqs 0,3,7,1) and a new icon-2 entry with seq 4,
        // it lands between the seq-3 and seq-7 entries.
        at = size_t(std::partition_point(m_all.begin(), m_all.end(), [&](const CardEntry& e) { return !afterBySeq(e); })
                    - m_all.begin());
        break;
    case Key::Created:
    case Key::Modified:
        at = size_t(std::partition_point(m_all.begin(), m_all.end(),
                                         [&](const CardEntry& e) {
                                             if (e.stamp != entry.stamp)
                                                 return desc ? entry.stamp < e.stamp : e.stamp < entry.stamp;
                                             return !afterBySeq(e);
                                         })
                    - m_all.begin());
        break;
    case Key::Icon:
        at = size_t(std::partition_point(m_all.begin(), m_all.end(),
                                         [&](const CardEntry& e) {
                                             if (e.iconID != entry.iconID)
                                                 return desc ? entry.iconID < e.iconID : e.iconID < entry.iconID;
                                             return !afterBySeq(e);
                                         })
                    - m_all.begin());
        break;
    case Key::Title: {
        const TitleCollator collator;
        const QCollatorSortKey mine = collator.key(entry.title);
        at = size_t(std::partition_point(m_all.begin(), m_all.end(),
                                         [&](const CardEntry& e) {
                                             // Unlike sortAll, a collation key is made for each
                                             // entry probed, which is about log2(n) entries per
                                             // insert.
                                             const int c = collator.key(e.title).compare(mine);
                                             if (c != 0)
                                                 return desc ? c > 0 : c < 0;
                                             return !afterBySeq(e);
                                         })
                    - m_all.begin());
        break;
    }
    }
    const TitleMatcher matcher(m_filter, m_fromStart);
    // The filter is tested before the entry is moved into m_all.
    const bool shown = passes(matcher, entry);
    m_all.insert(m_all.begin() + std::ptrdiff_t(at), std::move(entry));
    const int placed = int(at);
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), placed);
    // Every filtered index at or after the new place moves down by one. The new index then goes in
    // before them when the entry is shown, keeping m_rows ascending.
    for (auto later = it; later != m_rows.end(); ++later)
        ++*later;
    if (shown)
        m_rows.insert(it, placed);
}

bool CardView::updateCard(const CardRow& row)
{
    // A group's list holds a card once per membership row, so every entry
    // of the card follows.
    std::vector<CardEntry> changed;
    // Walks backward so eraseAt never shifts an index still to be visited.
    for (size_t i = m_all.size(); i-- > 0;) {
        if (m_all[i].rowid == row.rowid && m_all[i].uid == row.uid) {
            changed.push_back(std::move(m_all[i]));
            eraseAt(i);
        }
    }
    // Each copy takes the new values and finds its own place; fillEntry leaves seq as it was.
    for (CardEntry& entry : changed) {
        fillEntry(entry, row);
        insertSorted(std::move(entry));
    }
    return !changed.empty();
}

void CardView::addCard(const CardRow& row)
{
    CardEntry entry;
    fillEntry(entry, row);
    // The next seq past every loaded card, so in the engine's order the new card comes last.
    entry.seq = m_nextSeq++;
    insertSorted(std::move(entry));
}

void CardView::removeCards(const QSet<QString>& uids)
{
    if (uids.isEmpty())
        return;
    // One pass: the kept entries close up and the filtered rows follow them.
    QSet<size_t> hashes;
    for (const QString& uid : uids)
        hashes.insert(qHash(uid));
    // newIndex maps each old index to its new one, or -1 for a removed entry, so m_rows can be
    // remapped in the same pass order.
    std::vector<int> newIndex(m_all.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < m_all.size(); ++i) {
        // The hash test rejects most entries cheaply; the uid text is compared only when the
        // hashes match.
        if (hashes.contains(m_all[i].uidHash) && uids.contains(m_all[i].uid))
            continue;
        newIndex[i] = int(kept);
        if (kept != i)
            m_all[kept] = std::move(m_all[i]);
        ++kept;
    }
    m_all.resize(kept);
    size_t rows = 0;
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (newIndex[size_t(m_rows[r])] >= 0)
            m_rows[rows++] = newIndex[size_t(m_rows[r])];
    m_rows.resize(rows);
}

QString CardView::displayTitle(int row) const
{
    return shownText(at(row).title);
}

int CardView::rowOfUid(const QString& uid) const
{
    const size_t hash = qHash(uid);
    // A linear scan over the filtered rows only, so a card hidden by the filter gives -1.
    for (int r = 0; r < count(); ++r) {
        const CardEntry& e = at(r);
        if (e.uidHash == hash && e.uid == uid)
            return r;
    }
    return -1;
}

std::vector<int> CardView::rowsOfUids(const QSet<QString>& uids) const
{
    std::vector<int> rows;
    if (uids.isEmpty())
        return rows;
    QSet<size_t> hashes;
    for (const QString& uid : uids)
        hashes.insert(qHash(uid));
    for (int r = 0; r < count(); ++r) {
        const CardEntry& e = at(r);
        if (hashes.contains(e.uidHash) && uids.contains(e.uid))
            rows.push_back(r);
    }
    return rows;
}

int CardView::rowOfTitle(const QString& title) const
{
    // Compares the title as stored, not the form displayTitle returns.
    for (int r = 0; r < count(); ++r)
        if (at(r).title == title)
            return r;
    return -1;
}

}  // namespace brevann
