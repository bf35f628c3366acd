#pragma once

#include <QString>

#include "services/UserError.h"

namespace brevann {

// A failure of the card file engine or of a file operation on a card file.
// text() is meant for the user: it names the file and what failed.
class DbError : public UserError {
public:
    explicit DbError(const QString& text, int code = 0) : UserError(text), m_code(code) { }
    // The engine's result code (SQLITE_BUSY, SQLITE_NOTADB, ...), 0 when none.
    int code() const { return m_code; }
    // Another connection holds the file (SQLITE_BUSY or SQLITE_LOCKED): the
    // same step may well succeed later.
    bool isBusy() const { return m_code == 5 || m_code == 6; }

private:
    int m_code;
};

}  // namespace brevann
