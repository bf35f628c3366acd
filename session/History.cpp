#include "session/History.h"

namespace brevann {

void History::clear()
{
    m_uids.clear();
    m_current = 0;
}

void History::recordVisit(const QString& uid)
{
    if (uid.isEmpty() || (m_current > 0 && currentUid() == uid))
        return;
    const int k = m_current;
    m_uids.append(uid);
    if (k != 0) {
        // Everything after entry k goes, except the visit just appended.
        while (m_uids.size() > k + 1)
            m_uids.removeAt(k);
    }
    m_current = int(m_uids.size());
}

bool History::moveTo(int number)
{
    if (number < 1 || number > count())
        return false;
    m_current = number;
    return true;
}

}  // namespace brevann
