#pragma once

#include <functional>

#include <QtGlobal>

namespace brevann {

class Database;

// Membership rows whose card or group no longer exists (another program
// deleted it, or an old version left the row behind) are removed here.
class GroupLinkCleanup {
public:
    explicit GroupLinkCleanup(Database& db) : m_db(db) { }

    // The number of membership rows, dangling ones included.
    qint64 membershipCount();
    // Deletes every row whose card uid or group uid names nothing (exact
    // comparison); tick is called once per row looked at. Returns the
    // number deleted. The caller holds the transaction.
    int run(const std::function<void()>& tick = {});

private:
    Database& m_db;
};

}  // namespace brevann
