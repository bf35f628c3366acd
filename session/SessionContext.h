#pragma once

#include <QString>
#include <functional>

#include "session/Activity.h"
#include "store/CardFile.h"
#include "store/Database.h"

namespace brevann {

class CardFileSession;
class Options;
class Prompts;

// What the units of a session share: the open file, the user's options and
// answers, the activity in progress and the flags every unit may change.
// Units reach one another through the front, which also carries the signals.
struct SessionContext {
    SessionContext(CardFileSession& front, Prompts& prompts, Options& options)
        : front(front), prompts(prompts), options(options)
    {
    }
    SessionContext(const SessionContext&) = delete;
    SessionContext& operator=(const SessionContext&) = delete;

    CardFileSession& front;
    Prompts& prompts;
    Options& options;
    Database db;
    CardFile file{db};
    ActivityState activity;
    QString dbFile;
    // The password text the open file was opened with (empty for a plain
    // file). Held in memory only: never written to a file or the settings.
    QString password;
    // The last failure's text (engine or file error), for callers without prompts.
    QString lastError;
    // Something was written since the file was opened or saved.
    bool modified = false;
    // An Android synchronisation runs: incoming modification times stay.
    bool androidSynchMode = false;

    bool isOpen() const { return db.isOpen(); }
    bool isReadOnly() const { return file.isReadOnly(); }
    bool isIdle() const { return activity.isIdle(); }

    // Runs work; a database error is shown once, kept as lastError, and
    // turns into false.
    bool reportDbError(const std::function<void()>& work);
    // Shows "<file> is read only." and answers true when the file refuses
    // changes.
    bool refusedAsReadOnly();
};

}  // namespace brevann
