#pragma once

#include <QFile>
#include <QString>

#include "services/FileSink.h"
#include "services/PartialFile.h"

namespace brevann {

// The file an export writes. The target is written beside itself and takes
// its place only when commit() succeeds, so a failed or interrupted export (a
// read-only folder, a full disk, a writer's error, a killed run) leaves an
// existing target byte for byte as it was. An appending export starts its
// file beside the target with a copy of the target's bytes, so what was there
// stays at its start and the cards come after it all or not at all. Writes go
// through a FileSink: a full disk is told as the system tells it.
class TargetFile {
public:
    // Throws FileError naming the target when it cannot be opened.
    TargetFile(const QString& target, bool append);

    QIODevice& device() { return m_sink; }
    // Throws FileError naming the target when writing failed.
    void write(const QByteArray& bytes);
    // Throws FileError naming the target; without it nothing replaces the
    // target.
    void commit();

private:
    QString m_target;
    PartialFile m_partial;
    QFile m_file;
    FileSink m_sink;
};

}  // namespace brevann
