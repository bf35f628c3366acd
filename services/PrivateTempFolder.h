#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace brevann {

// The program's own folders in the system's temporary folder: made with
// mode 0700 under one recognisable name, so folders a killed run left behind
// can be found and removed by a later run.
class PrivateTempFolder {
public:
    // A new folder "brevann-qvm-XXXXXX" in QDir::tempPath(); check isValid().
    static std::unique_ptr<QTemporaryDir> create();

    // Removes the folders of that name that belong to this user and were
    // last changed more than maxAgeSeconds before now; a fresh one may belong
    // to a run still going. Returns how many went.
    static int removeStale(const QDateTime& now = QDateTime::currentDateTime(), qint64 maxAgeSeconds = 24 * 3600);
};

}  // namespace brevann
