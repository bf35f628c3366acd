#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brevann {

class CardFileSession;
class Options;
struct PictureOptions;

// The commands that look after the open card file as a whole: Clear File,
// Cleanup, Compress pictures and Repair. Each asks its question (Cleanup
// asks none), refuses a read-only file, runs its writes in one transaction
// under a progress window and says whether it ran to the end.
class Maintenance {
public:
    explicit Maintenance(CardFileSession& session) : m_session(session) { }

    // The picture options of the user's settings.
    static PictureOptions pictureOptionsOf(const Options& options);

    // Deletes every card of the list as it is shown (group and filter
    // apply), as the Delete command does: locked cards stay.
    bool clearFile();

    // The file sizes around a cleanup and the message that tells them.
    struct CleanupResult {
        qint64 sizeBefore = 0;
        qint64 sizeAfter = 0;
        int linksRemoved = 0;
        QString message;
    };
    // Removes dangling group memberships and compacts the file; shows the
    // size message when tell. nullopt when the run failed (after the
    // message) or could not start.
    std::optional<CleanupResult> cleanup(bool tell = true);
    // Removes dangling memberships (when cleanup) and compacts the file:
    // the one compaction of the program. False after a reported failure.
    bool compactFile(bool cleanup);
    // The membership rows whose card or group no longer exists are deleted;
    // the count of them, or -1 after a reported failure.
    int cleanupGroupLinks();

    // Shrinks the pictures of every card of the file by the picture options.
    bool compressAllPictures();
    // The same for the current card (its pending edit is stored first);
    // false when nothing changed or the card may not be edited.
    bool compressCurrentCardPictures();

    // Writes every card of the list again through the document codec,
    // which stamps its modification time. Bodies that cannot be read stay
    // as they were and are named in one warning.
    bool repairAllCards();
    // The titles of the cards the last repair left as they were.
    const QStringList& unreadableTitles() const { return m_unreadable; }

private:
    bool refusedAsReadOnly();

    CardFileSession& m_session;
    QStringList m_unreadable;
};

}  // namespace brevann
