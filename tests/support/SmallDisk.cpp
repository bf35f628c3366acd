/*
 * Mounts a tmpfs of the given size, owner-only, on a temporary folder and lazily unmounts it on
 * destruction; without mount rights the mount fails and mounted() stays false.
 */
#include "support/SmallDisk.h"

#include <QFile>

#include <sys/mount.h>

namespace brevann::test {

SmallDisk::SmallDisk(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.constData())
        == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
}

}  // namespace brevann::test
