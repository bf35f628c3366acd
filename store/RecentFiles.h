#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace brevann {

class IniFile;

// The sixteen recent-file slots; slot 0 is the most recent. They live in
// memory while the program runs and in the user settings between runs,
// as the captions of the actions ac_FMRU_00 ... ac_FMRU_15.
class RecentFiles {
public:
    static constexpr int kSlots = 16;
    static QString slotName(int slot);  // "ac_FMRU_07"

    const QString& slot(int n) const { return m_slots[size_t(n)]; }
    void setSlot(int n, const QString& path) { m_slots[size_t(n)] = path; }
    // A slot is live when it holds a path of an existing file.
    bool isLive(int n) const;
    QStringList livePaths() const;

    // Moves path to slot 0 (card files only); slots of missing files drop
    // out. True when path was not in the list before.
    bool updateRecentFiles(const QString& path);
    void clearSlot(int n) { setSlot(n, {}); }
    void clearAll();

    // Section "f_Main.Actions", keys name + ".caption" and name + ".checked".
    void load(const IniFile& ini);
    void save(IniFile& ini) const;

private:
    std::array<QString, kSlots> m_slots;
};

}  // namespace brevann
