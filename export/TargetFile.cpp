#include "export/TargetFile.h"

#include <QFile>
#include <QFileInfo>

#include "services/FileError.h"
#include "services/FileHelpers.h"

namespace brevann {

namespace {

// The folder's own write bit is heeded even where the system would let the
// write through (an administrator's run), as the card files heed it; a
// folder is no target. Checked before the partial file is made beside it.
const QString& checkedTarget(const QString& target)
{
    const QFileInfo info(target);
    if (isReadOnlyFile(info.absolutePath()))
        throw FileError::writeFailed(target, QStringLiteral("its folder is read-only"));
    if (info.isDir())
        throw FileError::writeFailed(target, QStringLiteral("Is a directory"));
    return target;
}

}  // namespace

TargetFile::TargetFile(const QString& target, bool append)
    : m_target(target), m_partial(checkedTarget(target)), m_sink(m_file)
{
    if (!m_partial.isOpen())
        throw FileError::writeFailed(m_target, m_partial.errorString());
    m_file.setFileName(m_partial.path());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError::writeFailed(m_target, m_file.errorString());
    // What an appended file held is copied first (the kernel copies it, or
    // shares the blocks where the file system can).
    if (append && QFileInfo::exists(m_partial.target())) {
        QFile old(m_partial.target());
        if (!old.open(QIODevice::ReadOnly))
            throw FileError::writeFailed(m_target, old.errorString());
        QString why;
        if (!copyFileInto(old, m_file, &why))
            throw FileError::writeFailed(m_target, why.isEmpty() ? m_file.errorString() : why);
    }
}

void TargetFile::write(const QByteArray& bytes)
{
    if (m_sink.write(bytes) != bytes.size())
        throw FileError::writeFailed(m_target, m_sink.errorString());
}

void TargetFile::commit()
{
    if (!m_sink.flush())
        throw FileError::writeFailed(m_target, m_sink.errorString());
    m_file.close();
    QString why;
    if (!m_partial.commit(&why))
        throw FileError::writeFailed(m_target, why);
}

}  // namespace brevann
