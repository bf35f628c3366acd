#pragma once

#include <QString>

namespace brevann {

class CardFileSession;
class MergeTarget;
struct CardRow;

// The phone's copy of the open card file: writing it ("Data file for
// Android") and the synchronisation that first takes over what the phone
// changed and then writes the copy anew. The open card file stays open
// throughout: the copy is made through a connection of its own.
class AndroidSync {
public:
    explicit AndroidSync(CardFileSession& session) : m_session(session) { }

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

    // In a synchronisation's import, the phone's card against the desktop
    // card of its uid (titles repeat in a card file, so a title never tells
    // which card it is): what it brings into row (a card to add, or the
    // desktop card with the phone's number and location); false when it
    // brings nothing.
    bool takePhoneCard(MergeTarget& target, const CardRow& phone, CardRow& row);

private:
    CardFileSession& m_session;
};

}  // namespace brevann
