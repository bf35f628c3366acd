#include "export/TargetFile.h"

#include <QFileInfo>

#include "services/FileHelpers.h"
#include "store/DbError.h"

namespace brevann {

TargetFile::TargetFile(const QString& target, bool append)
    : m_target(target), m_append(append), m_whole(target), m_appended(target),
      m_sink(append ? static_cast<QFileDevice&>(m_appended) : m_whole)
{
    // The folder's own write bit is heeded even where the system would let
    // the write through (an administrator's run), as the card files heed it.
    if (!append && isReadOnlyFile(QFileInfo(target).absolutePath()))
        throw DbError(failureText(m_target, QStringLiteral("its folder is read-only")));
    const bool opened = append ? m_appended.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
                               : m_whole.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!opened)
        throw DbError(failureText(m_target, append ? m_appended.errorString() : m_whole.errorString()));
}

QIODevice& TargetFile::device()
{
    return m_sink;
}

void TargetFile::write(const QByteArray& bytes)
{
    if (m_sink.write(bytes) != bytes.size())
        throw DbError(failureText(m_target, m_sink.errorString()));
}

void TargetFile::commit()
{
    if (!m_sink.flush())
        throw DbError(failureText(m_target, m_sink.errorString()));
    if (m_append) {
        m_appended.close();
        return;
    }
    if (!m_whole.commit())
        throw DbError(failureText(m_target, m_whole.errorString()));
}

QString TargetFile::failureText(const QString& target, const QString& why)
{
    return QStringLiteral("Could not write ") + target + QStringLiteral(": ") + why;
}

}  // namespace brevann
