#pragma once

#include <QString>
#include <sqlcipher/sqlite3.h>

#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"

namespace brevann {

// A card file opened for a benchmark both ways: as the program opens it
// (the session, with scripted prompts) and by a raw read-only connection
// for the side it is measured against.
class BenchSession {
public:
    // dbDir: where the session keeps its folders (backups and the like);
    // empty keeps the default.
    explicit BenchSession(const QString& dbDir = {});
    ~BenchSession();
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;

    // Opens path both ways; false, with the reason on stderr, when it is no
    // file or the session cannot open it.
    bool open(const QString& path);

    CardFileSession& session() { return m_session; }
    ScriptedPrompts& prompts() { return m_prompts; }
    sqlite3* raw() const { return m_raw; }

private:
    Options m_options;
    ScriptedPrompts m_prompts;
    CardFileSession m_session;
    sqlite3* m_raw = nullptr;
};

}  // namespace brevann
