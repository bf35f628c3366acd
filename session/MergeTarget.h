#pragma once

#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "import/ImportedCard.h"
#include "session/Prompts.h"

namespace brevann {

class CardFileSession;

// The open card file as the target of an import: the rule for incoming
// titles that exist (the "Duplicated cards" dialog and its choices), the
// writing of incoming cards and their placement in groups. The titles, uids
// and memberships it needs are read once per run (and again when the shown
// group changes) and kept in step with every write and delete, so a big
// import never asks the file card by card.
class MergeTarget {
public:
    explicit MergeTarget(CardFileSession& session);

    // A run of one file begins: a fresh dialog (every choice lasts for one
    // file), nothing counted, nothing known of the file yet.
    void beginRun();
    // The run ended: what was read of the file is let go.
    void endRun();

    // Writes one simple card under the duplicate rule (an empty modified
    // value is the current time); false when the rule rejected it.
    bool importCard(const QString& title, const QString& body, const QString& modified);
    bool importCard(const ImportedCard& card);
    // Appends a card with a plain-text body, no duplicate rule; it joins the
    // group stored when the run began and the group shown now.
    bool addCard(const QString& title, const QString& body);
    // Writes a simple card and places it; its uid, empty when not stored.
    QString writeSimpleCard(const ImportedCard& card, bool joinShownGroup);

    // The duplicate rule: false rejects the incoming card; title may be
    // replaced; duplicate tells whether the title was taken. The title is
    // cleaned first (acceptTitle), and one left empty is rejected.
    bool resolveDuplicateTitle(QString& title, const QString& modified, bool& duplicate);
    // A title read from a file, its control characters made blanks; false
    // (counted for the note at the end of the run) when nothing is left.
    bool acceptTitle(QString& title);
    // The first of title + "*", title + "**", ... that no card of the file has.
    QString starredTitle(const QString& title) const;

    // The picture options applied to the pictures of an incoming body.
    void shrinkPictures(QByteArray& cardB);
    // After an accepted duplicate was written: "Add to Group".
    void afterDuplicate(const QString& cardUid);
    // Membership in a group by uid; nothing for an empty uid or an existing pair.
    void placeInGroup(const QString& groupUid, const QString& cardUid);
    // The uid of the group with exactly this title; created first when asked.
    QString groupUidByTitle(const QString& title, bool create);

    // What is known of the file (read first when it is not).
    bool fileHasUid(const QString& uid);
    bool fileHasTitle(const QString& storedTitle);
    // The group whose cards the duplicate rule compares with; empty: all.
    const QString& indexGroup() const { return m_indexGroup; }
    // A card the run wrote itself, known from now on; inView when the
    // compared group shows it.
    void noteWritten(const QString& uid, const QString& storedTitle, bool inView);
    // A new card the run stored itself.
    void countAdded() { ++m_cardsAdded; }

    // The cards stored as new minus the ones deleted, over all runs: what
    // the file gained by them, whatever other programs wrote to it meanwhile.
    qint64 cardsAdded() const { return m_cardsAdded; }
    // Cards of this run refused for an empty title.
    int emptyTitles() const { return m_emptyTitles; }
    // The dialog of the file being imported (fresh for each file).
    const Prompts::DuplicateDialog& duplicateDialog() const { return m_dialog; }
    // The "do the same for all" choice ends with the file's cards.
    void forgetSameForAll() { m_dialog.doTheSame = false; }

private:
    void deleteExisting(const QString& uid);
    void ensureIndex();

    CardFileSession& m_session;
    Prompts::DuplicateDialog m_dialog;
    int m_emptyTitles = 0;
    bool m_indexValid = false;
    QString m_indexGroup;
    QHash<QString, QStringList> m_viewTitles;  // stored title -> uids in view
    QHash<QString, int> m_fileTitles;          // stored title -> cards in the file
    QSet<QString> m_fileUids;
    QHash<QString, QString> m_cardTitles;  // uid -> stored title
    QSet<QString> m_viewUids;
    bool m_groupsValid = false;
    QHash<QString, QString> m_groupUids;  // stored title -> group uid
    bool m_membershipsValid = false;
    QMultiHash<QString, QString> m_memberships;  // card uid -> group uid
    qint64 m_cardsAdded = 0;
};

}  // namespace brevann
