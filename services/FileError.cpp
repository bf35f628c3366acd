/*
 * Builds the single failed-write wording, showing path with the platform's native separators.
 */
#include "services/FileError.h"

#include <QDir>

namespace brevann {

QString FileError::writeFailedText(const QString& path, const QString& reason)
{
    return QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace brevann
