#include "export/TargetFile.h"

#include <QFileInfo>

#include "services/FileHelpers.h"
#include "store/DbError.h"

namespace brevann {

TargetFile::TargetFile(const QString& target, bool append)
    : m_target(target), m_append(append), m_whole(target), m_appended(target)
{
    // The folder's own write bit is heeded even where the system would let
    // the write through (an administrator's run), as the card files heed it.
    if (!append && isReadOnlyFile(QFileInfo(target).absolutePath()))
        throw DbError(failureText(m_target, QStringLiteral("its folder is read-only")));
    const bool opened = append ? m_appended.open(QIODevice::WriteOnly | QIODevice::Append)
                               : m_whole.open(QIODevice::WriteOnly);
    if (!opened)
        throw DbError(failureText(m_target, device().errorString()));
}

QIODevice& TargetFile::device()
{
    if (m_append)
        return m_appended;
    return m_whole;
}

void TargetFile::write(const QByteArray& bytes)
{
    if (device().write(bytes) != bytes.size())
        throw DbError(failureText(m_target, device().errorString()));
}

void TargetFile::commit()
{
    if (m_append) {
        if (!m_appended.flush())
            throw DbError(failureText(m_target, m_appended.errorString()));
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
