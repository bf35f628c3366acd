#pragma once

#include <QString>
#include <QStringList>

namespace brevann {

class CardFileSession;

// Writes the cards with these uids (in this order) to a version 4 file at
// target, with every group of the open file; a group lists only members
// that are among the written cards. True when the file was written; a
// failure throws DbError with a readable text.
bool Export_qvmx(CardFileSession& session, const QString& target, const QStringList& uids);

}  // namespace brevann
