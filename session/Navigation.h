/*
 * Declares Navigation, which holds the visit history and the bookmark validity flags and works on
 * a session context and a card view that it does not own.
 */
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>

#include "session/History.h"
#include "store/CardFile.h"
#include "store/CardRow.h"

namespace brevann {

class CardViewState;
struct SessionContext;

// Moving between cards the user has been to: the visit history and the ten
// bookmarks with their position markers.
class Navigation {
public:
    // Both references are kept, so the context and the view must outlive this object.
    Navigation(SessionContext& ctx, CardViewState& view) : m_ctx(ctx), m_view(view) { }

    const History& history() const { return m_history; }
    void recordVisit();
    void clearHistory();
    void historyBack();
    void historyForward();
    void goToHistoryEntry(int number);

    bool setBookmark(int n);
    void clearBookmark(int n);
    bool goToBookmark(int n);
    void checkBookmarks();
    // Slots outside 0 to 9 are reported invalid instead of indexing the array.
    bool bookmarkValid(int n) const { return n >= 0 && n <= 9 && m_bookmarkValid[size_t(n)]; }
    QList<CardFile::Bookmark> bookmarks();
    void setMarkerInserter(std::function<void(CardRow&, const QString&)> inserter)
    {
        m_markerInserter = std::move(inserter);
    }

private:
    SessionContext& m_ctx;
    CardViewState& m_view;
    History m_history;
    std::array<bool, 10> m_bookmarkValid{};
    // Empty by default, in which case setBookmark puts the marker at the start of the card body.
    std::function<void(CardRow&, const QString&)> m_markerInserter;
};

}  // namespace brevann
