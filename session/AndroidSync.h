#pragma once

#include <QString>

namespace brevann {

class CardFileSession;

// The phone's copy of the open card file: writing it ("Data file for
// Android") and the synchronisation that first takes over what the phone
// changed and then writes the copy anew. The open card file stays open
// throughout: the copy is made through a connection of its own.
class AndroidSync {
public:
    explicit AndroidSync(CardFileSession& session) : m_session(session) {}

    // The Android folder + the open file's name with ".qvmdbs".
    QString androidFileName() const;
    // The Android file exists and was written later than the card file.
    bool androidFileIsNewer() const;

    // Writes the Android data file target: the warning for a protected
    // file, the export dialog, then the copy. True when the dialog was
    // confirmed and the file written; errors are shown once.
    bool Export_qvmdbs(const QString& target);
    struct SyncResult {
        bool imported = false;  // cards came from the phone ("from Android")
        bool exported = false;  // the Android file was written
    };
    // ac_file_synch_Android.
    SyncResult synchronize();
    // After a file was opened: offers the synchronisation when the Android
    // file is newer; nothing happened when the result is all false.
    SyncResult offerAfterOpen();

private:
    CardFileSession& m_session;
};

}  // namespace brevann
