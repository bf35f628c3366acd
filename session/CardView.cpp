#include "session/CardView.h"

#include <algorithm>

#include "session/TitleCollator.h"
#include "session/TitleMatcher.h"
#include "store/CardFile.h"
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
            e.title = row.title.toString();
            e.iconID = row.iconID;
            if (stamps)
                e.stamp = (key == Key::Created ? row.created : row.modified).toString();
            e.seq = int(all.size());
            all.push_back(std::move(e));
        },
        stamps, groupUid);
    m_all = std::move(all);
    m_loadedStamp = stamps ? key : Key::None;
    sortAll();
    applyFilter();
}

bool CardView::setSort(const QString& field, bool descending)
{
    m_sortField = field;
    m_descending = descending;
    const Key key = keyOf(field);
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
        std::sort(m_all.begin(), m_all.end(), bySeq);
        std::stable_sort(m_all.begin(), m_all.end(), [desc](const CardEntry& a, const CardEntry& b) {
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
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[size_t(a)].first.compare(keys[size_t(b)].first);
            if (c != 0)
                return desc ? c > 0 : c < 0;
            return keys[size_t(a)].second < keys[size_t(b)].second;
        });
        std::vector<CardEntry> sorted;
        sorted.reserve(m_all.size());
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
    if (matcher.isEmpty()) {
        for (size_t i = 0; i < m_all.size(); ++i)
            m_rows.push_back(int(i));
        return;
    }
    if (!matcher.needsFoldedTitles()) {
        for (size_t i = 0; i < m_all.size(); ++i)
            if (matcher.matchesUnfolded(m_all[i].title))
                m_rows.push_back(int(i));
        return;
    }
    for (size_t i = 0; i < m_all.size(); ++i) {
        CardEntry& e = m_all[i];
        if (e.folded.isNull())
            e.folded = TitleMatcher::fold(e.title);
        if (matcher.matches(e.folded))
            m_rows.push_back(int(i));
    }
}

QString CardView::displayTitle(int row) const
{
    return shownText(at(row).title);
}

int CardView::rowOfUid(const QString& uid) const
{
    for (int r = 0; r < count(); ++r)
        if (at(r).uid == uid)
            return r;
    return -1;
}

int CardView::rowOfTitle(const QString& title) const
{
    for (int r = 0; r < count(); ++r)
        if (at(r).title == title)
            return r;
    return -1;
}

}  // namespace brevann
