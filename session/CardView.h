#pragma once

#include <QSet>
#include <QString>
#include <vector>

namespace brevann {

class CardFile;
class TitleMatcher;
struct CardRow;

// One card in the in-memory list: only what the list shows and sorts by.
struct CardEntry {
    qint64 rowid = 0;
    // Looking a card up compares this first: the uid's text lives elsewhere
    // in memory, and reading it for every card of a big list costs more
    // than the rest of a single-card change.
    size_t uidHash = 0;
    QString uid;
    QString title;   // as stored (a number title keeps its U+00A0)
    QString stamp;   // created or modified, when the sort needs it
    QString folded;  // title case-folded for the filter, made on first use
    int iconID = -1;
    int seq = 0;  // position in the engine's order
};

// The cards in view (all cards or one group's), with the title filter and
// the sort applied in memory. Row i of the card list is row i here.
class CardView {
public:
    // Reads the list columns of the cards in view (groupUid empty = all
    // cards), then sorts and filters as set.
    void load(CardFile& file, const QString& groupUid = {});
    void clear();

    // Sort field "Title", "Created", "Modified", "iconID" (any case) or ""
    // for the engine's order. True when the cards must be read again
    // because the field needs a column not loaded (call load()).
    bool setSort(const QString& field, bool descending);
    QString sortField() const { return m_sortField; }
    bool sortDescending() const { return m_descending; }

    void setFilter(const QString& text, bool fromStart);
    QString filterText() const { return m_filter; }
    bool filterFromStart() const { return m_fromStart; }

    int count() const { return int(m_rows.size()); }
    const CardEntry& at(int row) const { return m_all[size_t(m_rows[size_t(row)])]; }
    // The title as the list shows it: without the trailing U+00A0.
    QString displayTitle(int row) const;
    QString rowUid(int row) const { return at(row).uid; }
    // Row of the card in view, -1 when not in view.
    int rowOfUid(const QString& uid) const;
    int rowOfTitle(const QString& title) const;
    // The rows in view of these cards, in list order.
    std::vector<int> rowsOfUids(const QSet<QString>& uids) const;
    // Every card loaded, whatever the filter says.
    int loadedCount() const { return int(m_all.size()); }

    // One card changed, joined or left: the list follows in place, sorting
    // and filtering only that card, so a single edit costs no re-read of a
    // big file. The card's place is where a full load would put it.
    // False when the list does not hold the card.
    bool updateCard(const CardRow& row);
    // A card new in the file: the engine returns it last.
    void addCard(const CardRow& row);
    void removeCards(const QSet<QString>& uids);

private:
    enum class Key { None, Title, Created, Modified, Icon };
    static Key keyOf(const QString& field);
    void sortAll();
    void applyFilter();
    static bool passes(const TitleMatcher& matcher, CardEntry& entry);
    void fillEntry(CardEntry& entry, const CardRow& row) const;
    // Puts entry into m_all at its sorted place and into the filtered rows
    // when it passes the filter.
    void insertSorted(CardEntry entry);
    void eraseAt(size_t index);

    std::vector<CardEntry> m_all;
    std::vector<int> m_rows;
    QString m_groupUid;
    QString m_sortField;
    bool m_descending = false;
    Key m_loadedStamp = Key::None;
    QString m_filter;
    bool m_fromStart = false;
    int m_nextSeq = 0;
};

}  // namespace brevann
