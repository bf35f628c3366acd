#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include "services/FileSink.h"

namespace brevann {

// The file an export writes. A new or replaced target is written beside it
// and takes its place only when commit() succeeds, so a failed export (a
// read-only folder, a full disk, a writer's error) leaves an existing target
// byte for byte as it was. An appending export writes onto the target
// itself: what was there before stays at its start either way.
class TargetFile {
public:
    // Throws DbError naming the target when it cannot be opened.
    TargetFile(const QString& target, bool append);

    QIODevice& device();
    // Throws DbError naming the target when writing failed.
    void write(const QByteArray& bytes);
    // Throws DbError naming the target; without it nothing replaces the target.
    void commit();

    // "Could not write <target>: <why>", the text of every failure.
    static QString failureText(const QString& target, const QString& why);

private:
    QString m_target;
    bool m_append;
    QSaveFile m_whole;
    QFile m_appended;
    // What the writers write to: the whole of every write reaches the file,
    // or the failure tells the system's reason.
    FileSink m_sink;
};

}  // namespace brevann
