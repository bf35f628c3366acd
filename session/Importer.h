#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "import/ImportedCard.h"
#include "session/Prompts.h"

class QIODevice;

namespace brevann {

class CardFileSession;
struct CardRow;

// Brings cards from other files into the open card file: one import run per
// file (busy mode, the selection stored, one transaction, a fresh
// "Duplicated cards" dialog, the list rebuilt once at the end), the rule for
// incoming titles that exist, and the placement of the new cards in groups.
class Importer {
public:
    explicit Importer(CardFileSession& session);

    // Imports each file in its own run; with more than one success tells
    // "Imported files: N of M". True when at least one file counted.
    bool ImportFiles(const QStringList& paths);
    // One run; the reader is chosen by the extension (lower case). An
    // extension without a reader imports nothing and says nothing.
    bool ImportFile(const QString& path);
    // True when the file's extension has a reader.
    static bool hasReader(const QString& path);

    // The readers, called inside a run.
    bool Import_crd(const QString& path);
    bool Import_vcf(const QString& path);
    bool Import_txt(const QString& path);
    bool Import_csv(const QString& path) { return Import_txt(path); }
    bool Import_qvmdb(const QString& path);
    bool Import_qvmdbs(const QString& path) { return Import_qvmdb(path); }
    bool Import_qvmx(const QString& path);
    // A ".qvm" file: tells the program's old versions apart and hands the
    // file to their reader; warns about a missing or foreign file.
    bool Import_qvm(const QString& path);
    // Versions 1 to 3: every card becomes a new card (no duplicate rule).
    bool Import_qvm_v1_3(const QString& path);
    // A zipped version 4 file: its "qvmfile4.xml" entry is imported as ".qvmx",
    // read straight from the archive.
    bool Import_qvm_v4(const QString& path);
    // Loads a card table written by the XML export and applies its rows: a
    // row whose uid the file has updates that card, any other is added
    // (keeping its uid). False, with nothing written, when it does not load.
    bool Import_xml(const QString& path);

    // Writes one simple card under the duplicate rule (an empty modified
    // value is the current time); false when the rule rejected it.
    bool importCard(const QString& title, const QString& body, const QString& modified);
    bool importCard(const ImportedCard& card);
    // Appends a card with a plain-text body, no duplicate rule; it joins the
    // group stored when the run began and the group shown now.
    bool addCard(const QString& title, const QString& body);

    // The duplicate rule: false rejects the incoming card; title may be
    // replaced; duplicate tells whether the title was taken. The title is
    // cleaned first (acceptTitle), and one left empty is rejected.
    bool resolveDuplicateTitle(QString& title, const QString& modified, bool& duplicate);

    // The cards this importer stored as new minus the ones it deleted, over
    // all its runs: what the file gained by them, whatever other programs
    // wrote to it meanwhile.
    qint64 cardsAdded() const { return m_cardsAdded; }

    // The dialog of the file being imported (fresh for each file).
    const Prompts::DuplicateDialog& duplicateDialog() const { return m_dialog; }

private:
    // A version 4 document, from the devices open() gives (each new one
    // reading from the start; null, with the error, when it cannot open).
    bool importV4(const QString& path, const std::function<std::unique_ptr<QIODevice>(QString*)>& open);
    // Writes a simple card and places it; its uid, empty when not stored.
    QString writeSimpleCard(const ImportedCard& card, bool joinShownGroup);
    // The picture options applied to the pictures of an incoming body.
    void shrinkPictures(QByteArray& cardB);
    // After an accepted duplicate was written: "Add to Group".
    void afterDuplicate(const QString& cardUid);
    // Membership in a group by uid; nothing for an empty uid or an existing pair.
    void placeInGroup(const QString& groupUid, const QString& cardUid);
    // The uid of the group with exactly this title; created first when asked.
    QString groupUidByTitle(const QString& title, bool create);
    void deleteExisting(const QString& uid);
    // A title read from a file, its control characters made blanks; false
    // (counted for the note at the end of the run) when nothing is left.
    bool acceptTitle(QString& title);

    // In Android synchronisation: what the phone's card brings into row (a
    // card to add, or the desktop card of its uid with the phone's number
    // and location); false when it brings nothing.
    bool takePhoneCard(const CardRow& phone, CardRow& row);
    // The first of title + "*", title + "**", ... that no card of the file has.
    QString starredTitle(const QString& title) const;

    // Titles and uids, read once per run (and again when the shown group
    // changes), then kept in step with every write and delete.
    void ensureIndex();
    void noteWritten(const QString& uid, const QString& storedTitle, bool inView);

    CardFileSession& m_session;
    Prompts::DuplicateDialog m_dialog;
    int m_emptyTitles = 0;  // cards of this run refused for an empty title
    bool m_indexValid = false;
    QString m_indexGroup;
    QHash<QString, QStringList> m_viewTitles;  // stored title -> uids in view
    QHash<QString, int> m_fileTitles;          // stored title -> cards in the file
    QSet<QString> m_fileUids;
    QHash<QString, QString> m_cardTitles;      // uid -> stored title
    QSet<QString> m_viewUids;
    bool m_groupsValid = false;
    QHash<QString, QString> m_groupUids;       // stored title -> group uid
    bool m_membershipsValid = false;
    QMultiHash<QString, QString> m_memberships;  // card uid -> group uid
    qint64 m_cardsAdded = 0;
};

}  // namespace brevann
