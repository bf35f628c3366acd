#pragma once

#include <QString>
#include <QStringList>

#include "session/MergeTarget.h"

namespace brevann {

class CardFileSession;

// Brings cards from other files into the open card file: one run per file
// (busy mode, the selection stored, one transaction, a fresh "Duplicated
// cards" dialog, the list rebuilt once at the end), its reader chosen by the
// file's extension (ImportFormats), its cards written by the merge target.
class ImportRun {
public:
    explicit ImportRun(CardFileSession& session);

    // Imports each file in its own run; with more than one success tells
    // "Imported files: N of M". True when at least one file counted.
    bool ImportFiles(const QStringList& paths);
    // One run; the reader is chosen by the extension (any letter case). An
    // extension without a reader imports nothing and says nothing.
    bool ImportFile(const QString& path);
    // True when the file's extension has a reader.
    static bool hasReader(const QString& path);

    // The cards the runs stored as new minus the ones they deleted.
    qint64 cardsAdded() const { return m_target.cardsAdded(); }
    // The dialog of the file being imported (fresh for each file).
    const Prompts::DuplicateDialog& duplicateDialog() const { return m_target.duplicateDialog(); }
    MergeTarget& target() { return m_target; }

private:
    CardFileSession& m_session;
    MergeTarget m_target;
};

}  // namespace brevann
