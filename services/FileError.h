#pragma once

#include "services/UserError.h"

namespace brevann {

// A plain file that could not be written or read: an export's target, a
// picture beside a web page, a file an import reads. (The card file itself
// fails with DbError.)
class FileError : public UserError {
public:
    using UserError::UserError;

    // "Could not write FILE: REASON", the one wording of a failed write.
    static QString writeFailedText(const QString& path, const QString& reason);
    static FileError writeFailed(const QString& path, const QString& reason)
    {
        return FileError(writeFailedText(path, reason));
    }
};

}  // namespace brevann
