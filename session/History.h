#pragma once

#include <QString>
#include <QStringList>

namespace brevann {

// The trail of visited cards, like a browser's: visits append, going back
// moves a cursor, a visit after going back drops what Forward could reach.
// Kept in memory only; emptied whenever a file is opened.
class History {
public:
    void clear();
    // Records uid unless it is the current entry already. A visit made
    // while the cursor stands before the end drops the entries after it.
    void recordVisit(const QString& uid);

    int count() const { return int(m_uids.size()); }
    // The current entry counted from 1; 0 when empty.
    int current() const { return m_current; }
    QString uidAt(int number) const { return m_uids.value(number - 1); }
    QString currentUid() const { return uidAt(m_current); }
    const QStringList& uids() const { return m_uids; }

    // "History" (back) is enabled when the current entry is past the first,
    // "Forward" while it is before the last.
    bool canGoBack() const { return m_current > 1; }
    bool canGoForward() const { return m_current < count(); }
    // Moves the cursor; false when there is no such entry.
    bool moveTo(int number);

private:
    QStringList m_uids;
    int m_current = 0;
};

}  // namespace brevann
