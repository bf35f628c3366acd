#pragma once

#include <QStringList>

namespace brevann {

class CardFileSession;
class Options;

// Writes every card of the open file again, after an option that shapes
// what a stored card holds has changed: the HTML copy for Android, its
// pictures, or the longest text copy a write accepts. The run is one
// transaction under a progress window, then the file is compacted.
class CardRebuild {
public:
    explicit CardRebuild(CardFileSession& session) : m_session(session) { }

    // Only these three options change what a store writes; every other
    // option leaves the stored cards as they are.
    static bool isNeeded(const Options& before, const Options& after);

    // Runs when isNeeded(before, the session's options); answers whether it
    // ran.
    bool runIfNeeded(const Options& before);
    // Clears the filter, stores each card again (its modification time
    // kept: nothing in it changed for the user) and compacts the file. A
    // card whose text copy is longer than the new limit stays as it was and
    // is named in one warning at the end. False when nothing could run or
    // the file refused the writes (after the message).
    bool run();

    // The titles of the cards the last run left as they were.
    const QStringList& refusedTitles() const { return m_refused; }

private:
    CardFileSession& m_session;
    QStringList m_refused;
};

}  // namespace brevann
