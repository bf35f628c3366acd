/*
 * Holds sixteen recent-file paths in memory, reorders them when a card file is used, and reads and
 * writes them as action captions in one section of the settings ini. updateRecentFiles rebuilds
 * all slots from the live paths, so slots for files that have disappeared and gaps between slots
 * vanish on each update. save writes every slot, including empty ones, together with a ".checked"
 * key set to "0".
 */
#include "store/RecentFiles.h"

#include <QFileInfo>

#include "settings/IniFile.h"
#include "store/Folders.h"

namespace brevann {

namespace {
const QString kSection = QStringLiteral("f_Main.Actions");
}

QString RecentFiles::slotName(int slot)
{
    // Zero-padded to two digits: slot 7 gives "ac_FMRU_07", slot 15 gives "ac_FMRU_15".
    return QStringLiteral("ac_FMRU_%1").arg(slot, 2, 10, QLatin1Char('0'));
}

bool RecentFiles::isLive(int n) const
{
    const QString& path = slot(n);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QStringList RecentFiles::livePaths() const
{
    QStringList list;
    for (int n = 0; n < kSlots; ++n)
        if (isLive(n))
            list.append(slot(n));
    return list;
}

bool RecentFiles::updateRecentFiles(const QString& path)
{
    if (!isCardFileName(path))
        return false;
    // With slots [A, gone, B, ...] and path B: the live list is [A, B], B is not new, and the list
    // becomes [B, A]. Slots 0 and 1 get B and A, every later slot is cleared, and the missing file
    // drops out.
    QStringList list = livePaths();
    const bool isNew = !list.contains(path);
    list.removeAll(path);
    list.prepend(path);
    for (int n = 0; n < kSlots; ++n)
        setSlot(n, n < list.size() ? list[n] : QString());
    return isNew;
}

void RecentFiles::clearAll()
{
    for (QString& s : m_slots)
        s.clear();
}

void RecentFiles::load(const IniFile& ini)
{
    // The slot's current value is the default, so a key missing from the ini leaves that slot as
    // it was.
    for (int n = 0; n < kSlots; ++n)
        setSlot(n, ini.readString(kSection, slotName(n) + ".caption", slot(n)));
}

void RecentFiles::save(IniFile& ini) const
{
    QList<QPair<QString, QString>> pairs;
    for (int n = 0; n < kSlots; ++n) {
        pairs.append({slotName(n) + ".caption", slot(n)});
        pairs.append({slotName(n) + ".checked", QStringLiteral("0")});
    }
    ini.writeSection(kSection, pairs);
}

}  // namespace brevann
