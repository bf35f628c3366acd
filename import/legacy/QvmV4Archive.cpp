/*
 * Opens a zipped version 4 file and remembers the index of its "qvmfile4.xml" entry, then hands
 * out fresh read devices over that entry. entry relies on a successful open, since the index is
 * otherwise negative.
 */
#include "import/legacy/QvmV4Archive.h"

#include "services/ZipEntryDevice.h"

namespace brevann {

bool QvmV4Archive::open(const QString& source, QString* error)
{
    QString text;
    if (!m_zip.open(source, &text)) {
        if (error)
            *error = text;
        return false;
    }
    // find gives a negative index when no entry has that exact name.
    m_index = m_zip.find(QStringLiteral("qvmfile4.xml"));
    if (m_index < 0) {
        if (error)
            *error = "file " + source + " holds no qvmfile4.xml";
        return false;
    }
    return true;
}

std::unique_ptr<QIODevice> QvmV4Archive::entry(QString* error) const
{
    auto device = std::make_unique<ZipEntryDevice>(m_zip, m_index);
    if (!device->open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Can not read file \"%1\":\r\n%2").arg(m_zip.path(), device->errorString());
        return nullptr;
    }
    return device;
}

}  // namespace brevann
