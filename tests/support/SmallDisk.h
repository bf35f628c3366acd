#pragma once

#include <QString>
#include <QTemporaryDir>

namespace brevann::test {

// A file system of its own for one test, a few hundred KB big, so that a
// full disk is met for real (the system's own "No space left on device").
// Mounting one needs the administrator's rights: where the test runs without
// them, mounted() is false and the test skips itself.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // The folder the small file system is mounted on.
    QString path() const { return m_folder.path(); }
    QString path(const QString& name) const { return m_folder.path() + "/" + name; }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

}  // namespace brevann::test
