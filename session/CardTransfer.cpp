/*
 * Moves cards between program instances through a database file. Copying writes the selected cards
 * into a freshly created transfer file, opened with the current file's key. Cutting deletes the
 * cards only after that copy succeeded, and pasting hands the same file to the importer.
 */
#include "session/CardTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "session/CardFileSession.h"
#include "session/CardViewState.h"
#include "session/ImportRun.h"
#include "session/Prompts.h"
#include "session/SessionContext.h"
#include "store/Folders.h"

namespace brevann {

QString CardTransfer::transferFile() const
{
    return getClipboardFile();
}

bool CardTransfer::copySelectedCards()
{
    if (!m_ctx.isOpen())
        return false;
    m_ctx.front.postPendingEdit();
    const QString target = transferFile();
    QDir().mkpath(QFileInfo(target).absolutePath());
    // An old transfer file is removed first, so each copy starts from an empty database; if the
    // removal fails, nothing is written.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        m_ctx.prompts.showError("Can not replace file \"" + target + "\".");
        return false;
    }
    const QStringList uids = m_view.selectedUids();
    const CardView& view = m_view.view();
    const bool ok = m_ctx.reportDbError([&] {
        // The copied cards are as protected as the file they come from.
        Database clip;
        clip.open(target, Database::OpenOptions{}, m_ctx.db.key());
        CardFile clipFile(clip);
        clipFile.createTransferTables();
        Transaction tx(clip);
        for (const QString& uid : uids) {
            const int row = view.rowOfUid(uid);
            CardRow card;
            // A uid no longer in view, or a card that cannot be read, is skipped rather than
            // treated as an error.
            if (row < 0 || !m_ctx.file.readCard(view.at(row).rowid, uid, card))
                continue;
            clipFile.insertRowAsIs(card);
        }
        tx.commit();
    });
    if (!ok)
        return false;
    m_ctx.prompts.showOnce("show_once_copy_cards", "Copy Card(s)",
                           "Copied cards can be pasted to other Brevann program instance");
    return true;
}

void CardTransfer::cutSelectedCards()
{
    // Deletion only follows a copy that was written, so a failed copy never removes cards.
    if (copySelectedCards())
        m_ctx.front.DeleteSelectedCards();
}

bool CardTransfer::pasteCards()
{
    const QString source = transferFile();
    if (!QFileInfo::exists(source)) {
        m_ctx.prompts.showError("clipboard empty");
        return false;
    }
    return m_ctx.front.importer().ImportFile(source);
}

}  // namespace brevann
