#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "import/legacy/LegacyCards.h"
#include "import/legacy/QvmFileKind.h"

class QTemporaryDir;

namespace brevann {

class ZipArchive;

// Reads a card file of the program's versions 1 to 3 into a list of legacy
// records whose bodies wait in a working heap. Entries are unpacked into
// memory, held to the archive's size limit. Only the heap of a large
// archive without a password goes to a file, in a private temporary folder
// under a name this reader chooses, never a name from the archive; the
// folder goes when the reader does. The text of a protected file never
// reaches a disk.
class LegacyQvmReader {
public:
    // How the reader reaches the user and the clock; any hook may be empty.
    struct Hooks {
        // Asks for the archive password; nullopt when the user cancelled.
        std::function<std::optional<QString>()> password;
        // A message after which reading goes on ("incorrect file version").
        std::function<void(const QString&)> notice;
        std::function<void(const QString& caption, int maximum)> progressOpen;
        std::function<void(int position)> progressPosition;
        std::function<void()> progressClose;
        // The import time, given to version 3 records without a creation time.
        std::function<QDateTime()> now;
    };

    explicit LegacyQvmReader(Hooks hooks);
    ~LegacyQvmReader();
    LegacyQvmReader(const LegacyQvmReader&) = delete;
    LegacyQvmReader& operator=(const LegacyQvmReader&) = delete;

    // Classifies the file, leaves the version copy beside it and loads its
    // cards. False, with error() for the user, when the file is missing or
    // not recognised, a version 1-2 text lacks its signature line (for a
    // protected text: the password is wrong or none was given), a version 3
    // index could not be unpacked (a wrong or missing password), or an entry
    // passes the size limit.
    bool load(const QString& path);
    QString error() const { return m_error; }

    const tQVMfileSpec& fileKind() const { return m_kind; }
    const TCrdList& cards() const { return m_cards; }

    // The card's body bytes from the working heap. False, with error(), when
    // the heap ends before ADR + SIZ.
    bool readBody(const TCrd& card, QByteArray& body);

    // The largest heap of a file without a password kept in memory; a larger
    // one goes to the private folder.
    void setInMemoryLimit(qint64 bytes) { m_inMemoryLimit = bytes; }
    static constexpr qint64 kInMemoryLimit = 64 * 1024 * 1024;

    // Where the copy of a version-N file goes: the extension replaced by
    // ".version" + N + ".qvm.bak".
    static QString versionBackupName(const QString& path, int version);

private:
    bool readVersion12();
    bool readVersion3();
    bool unpackHeap(const ZipArchive& zip, qint64 index);
    void openHeap();
    std::optional<QByteArray> askPassword();

    Hooks m_hooks;
    tQVMfileSpec m_kind;
    TCrdList m_cards;
    QString m_error;
    qint64 m_inMemoryLimit = kInMemoryLimit;
    std::unique_ptr<QTemporaryDir> m_temp;
    QByteArray m_heapBytes;
    QString m_heapFile;  // in the private folder; empty while the heap is in memory
    // Declared after the folder and the bytes, so it is closed before they go.
    std::unique_ptr<QIODevice> m_heap;
};

}  // namespace brevann
