#pragma once

namespace brevann {

// The operation in progress. Handlers that react to the program's own moves
// (a list row becoming current, a filter box changing, an editor losing its
// text) do nothing while it is not Idle. The numbers are the documented codes.
enum class Activity {
    Idle = 0,
    CreatingWindow = 1,
    Import = 2,
    Export = 3,
    HistoryNavigation = 4,
    Bookmarks = 5,
    OpeningFile = 6,
    // The list is filled again, or the selection follows the current card.
    ListRefill = 7,
    DeletingCards = 8,
    // Cards joined for a document export or for printing.
    JoiningCards = 9,
    // Never reset by a guard: handlers running while the window goes away
    // must keep out.
    Closing = 10,
    CreatingTables = 11,
    // The window switches to a file (Init).
    SwitchingFile = 12,
    // The view follows a move to another card.
    FollowingCard = 13,
    StoringCard = 15,
    // Several cards updated, or the stored selection brought back.
    UpdatingCards = 16,
};

class ActivityGuard;

// The current activity. Only a guard sets it, apart from the closing step
// and the way back from it.
class ActivityState {
public:
    Activity current() const { return m_code; }
    bool isIdle() const { return m_code == Activity::Idle; }

    // Shutdown: the code stays Closing for every guard that ends afterwards.
    void enterClosing() { m_code = Activity::Closing; }
    // A file opened after a shutdown starts idle, or the filter and the list
    // refreshes would stay switched off for good.
    void leaveClosing()
    {
        if (m_code == Activity::Closing)
            m_code = Activity::Idle;
    }

private:
    friend class ActivityGuard;
    Activity m_code = Activity::Idle;
};

// Sets an activity for its lifetime and puts the previous one back, so
// operations nest; after the closing step the code stays Closing.
class ActivityGuard {
public:
    ActivityGuard(ActivityState& state, Activity code) : m_state(state), m_saved(state.m_code) { state.m_code = code; }
    ~ActivityGuard()
    {
        if (m_state.m_code != Activity::Closing)
            m_state.m_code = m_saved;
    }
    ActivityGuard(const ActivityGuard&) = delete;
    ActivityGuard& operator=(const ActivityGuard&) = delete;

private:
    ActivityState& m_state;
    Activity m_saved;
};

}  // namespace brevann
