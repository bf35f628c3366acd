/*
 * Runs the maintenance commands on the whole open card file: clearing the list, removing dangling
 * group links, compacting, shrinking pictures and writing bodies again. Each command that writes
 * first passes refusedAsReadOnly and stores the pending edit. It then does its writes inside a
 * BulkRun scope, which marks the window busy and holds the UpdatingCards activity, in one write
 * Transaction that is committed only after its loop finishes. A DbError is caught inside the scope
 * and its text is kept. The error is shown only after the scope has closed the progress window,
 * and the session is told of changes with setModified and refreshCardList. cleanup chains
 * cleanupGroupLinks and the session's compaction and measures the file size before and after.
 */
#include "session/Maintenance.h"

#include <QFileInfo>
#include <QTextDocument>

#include <climits>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "document/PictureRule.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "session/Prompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/DbError.h"
#include "store/GroupLinkCleanup.h"

namespace brevann {

namespace {

// How many unreadable titles a warning lists before it only counts the rest.
constexpr int kTitlesShown = 10;

// The progress window takes an int, so a 64-bit count is clamped: 3 000 000 000 becomes INT_MAX (2
// 147 483 647), and 500 stays 500.
int progressMaximum(qint64 count)
{
    return int(qMin<qint64>(count, INT_MAX));
}

// Lists the titles one per CRLF line. With 13 titles, the first 10 are listed and "... and 3 more"
// follows; an empty list gives an empty text.
QString titleList(const QStringList& titles)
{
    QString text = titles.mid(0, kTitlesShown).join("\r\n");
    if (titles.size() > kTitlesShown)
        text += "\r\n... and " + QString::number(titles.size() - kTitlesShown) + " more";
    return text;
}

// The body written again through the document the editor would hold: what
// the editor cannot represent is dropped, what it can is written afresh.
QByteArray rewrittenBody(const QByteArray& body)
{
    // An empty body stays empty rather than being encoded from an empty document.
    if (body.isEmpty())
        return body;
    // A DocumentError from decoding or encoding is not caught here; repairAllCards catches it and
    // names the card instead.
    CardTextDocument document;
    CardDocument::decode(body).toTextDocument(document);
    return CardDocument::fromTextDocument(document).encode();
}

// A run of many writes: the window goes busy, the list waits, and the
// session's own handlers keep out until the run ends.
class BulkRun {
public:
    // The guard member is built before this body runs, so the activity is already set when
    // busyChanged(true) reaches its handlers.
    explicit BulkRun(CardFileSession& session)
        : m_session(session), m_guard(session.activity(), Activity::UpdatingCards)
    {
        emit m_session.busyChanged(true);
    }
    // The body runs before the guard member is destroyed, so the progress window closes and
    // busyChanged(false) is sent while the activity is still held.
    ~BulkRun()
    {
        m_session.prompts().progressClose();
        emit m_session.busyChanged(false);
    }
    // Copying would send the busy signals twice for one run.
    BulkRun(const BulkRun&) = delete;
    BulkRun& operator=(const BulkRun&) = delete;

private:
    CardFileSession& m_session;
    ActivityGuard m_guard;
};

}  // namespace

// Maps the two picture switches and their two values of the settings one to one; no value is
// checked or clamped here.
PictureOptions Maintenance::pictureOptionsOf(const Options& options)
{
    PictureOptions pictures;
    pictures.resize = options.chb_maxPicWidth;
    pictures.maxWidth = options.se_maxPicWidth;
    pictures.compress = options.chb_compressPic;
    pictures.quality = options.se_compressPic;
    return pictures;
}

// True means the caller must stop. A closed session is refused silently, and a read-only file is
// refused with an error naming it.
bool Maintenance::refusedAsReadOnly()
{
    if (!m_session.isOpen())
        return true;
    if (!m_session.isReadOnly())
        return false;
    m_session.prompts().showError(m_session.dbFile() + " is read only.");
    return true;
}

// ------------------------------------------------------------------ Clear File

bool Maintenance::clearFile()
{
    // The question comes after the read-only check, so a read-only file never asks.
    if (refusedAsReadOnly())
        return false;
    if (!m_session.prompts().confirmWarning("Clear all cards?"))
        return false;
    // Whatever has the focus, the whole list goes, not only the selection.
    m_session.postPendingEdit();
    m_session.selectAllcards();
    m_session.DeleteSelectedCards();
    // True once deletion was asked for, whatever DeleteSelectedCards then removed.
    return true;
}

// --------------------------------------------------------------------- Cleanup

int Maintenance::cleanupGroupLinks()
{
    // A refusal also gives -1, the same value as a reported failure, so callers stop in both
    // cases.
    if (refusedAsReadOnly())
        return -1;
    // The list must hold every card while links go.
    m_session.clearFilter();
    m_session.selectAllTab();
    Prompts& prompts = m_session.prompts();
    int removed = 0;
    QString error;
    {
        // This scope ends before the error is shown, so the message never appears under a progress
        // window or a busy window.
        BulkRun run(m_session);
        try {
            GroupLinkCleanup cleanup(m_session.db());
            // The progress maximum is the number of memberships; run advances it through the
            // callback.
            prompts.progressOpen("cleanup", progressMaximum(cleanup.membershipCount()), 1);
            Transaction tx(m_session.db(), Transaction::Kind::Write);
            removed = cleanup.run([&] { prompts.progressStep(); });
            // Reached only when run returned without a DbError; the count of removed links is kept
            // only then.
            tx.commit();
        } catch (const DbError& e) {
            error = e.text();
        }
    }
    if (!error.isEmpty()) {
        prompts.showError(error);
        return -1;
    }
    // Nothing is announced when no link went, so the list is not read again for nothing.
    if (removed > 0) {
        m_session.setModified(true);
        emit m_session.groupsChanged();
        m_session.refreshCardList();
    }
    return removed;
}

bool Maintenance::compactFile(bool cleanup)
{
    if (refusedAsReadOnly())
        return false;
    // A failed cleanup stops before compacting; zero links removed still compacts.
    if (cleanup && cleanupGroupLinks() < 0)
        return false;
    return m_session.compactFile();
}

std::optional<Maintenance::CleanupResult> Maintenance::cleanup(bool tell)
{
    if (refusedAsReadOnly())
        return std::nullopt;
    // The pending edit is stored before the size is measured, so the first size already holds it.
    m_session.postPendingEdit();
    const QString path = m_session.dbFile();
    CleanupResult result;
    result.sizeBefore = QFileInfo(path).size();
    result.linksRemoved = cleanupGroupLinks();
    // Either a refusal or failure of the link cleanup, or a failed compaction, gives nullopt with
    // no size message.
    if (result.linksRemoved < 0 || !m_session.compactFile())
        return std::nullopt;
    result.sizeAfter = QFileInfo(path).size();
    QString shown = path;
    const QString documents = getDocumentsFolder();
    // An empty folder is skipped so that nothing in the path is replaced; otherwise any occurrence
    // of the folder's path is shortened to "Documents/".
    if (!documents.isEmpty())
        shown.replace(documents, QStringLiteral("Documents/"));
    result.message = "File " + shown + " cleanedup. Was " + formatThousands(result.sizeBefore) + ", now "
        + formatThousands(result.sizeAfter);
    if (tell)
        m_session.prompts().showInfo(result.message);
    return result;
}

// ------------------------------------------------------------ Compress pictures

bool Maintenance::compressAllPictures()
{
    if (refusedAsReadOnly())
        return false;
    Prompts& prompts = m_session.prompts();
    if (!prompts.confirmWarning("Pictures in this file will be compressed by settings in \"Options | Pictures\""))
        return false;
    m_session.postPendingEdit();
    // The selection is stored before the bulk writes and restored after them, on success and on
    // error alike.
    m_session.storeSelectedCards();
    const PictureOptions options = pictureOptionsOf(m_session.options());
    CardFile& file = m_session.file();
    QString error;
    bool changed = false;
    qint64 checked = 0;
    qint64 smaller = 0;
    {
        BulkRun run(m_session);
        try {
            // The maximum is the card count, while the loop below is bounded by the last rowid,
            // which is read once before it starts.
            prompts.progressOpen("compressing pictures", progressMaximum(file.cardCount()), 1);
            Transaction tx(m_session.db(), Transaction::Kind::Write);
            const qint64 last = file.lastRowid();
            CardRow row;
            // Walks the rows in rowid order, each read starting after the rowid of the row before,
            // until readRowAfter finds no more up to last.
            for (qint64 after = 0; file.readRowAfter(after, last, row); after = row.rowid) {
                // Only a body that looks like a document stream is decoded; any other body is
                // counted as checked and left untouched.
                if (CardDocument::looksLikeStream(row.cardB)) {
                    try {
                        CardDocument body = CardDocument::decode(row.cardB);
                        // The body is encoded and stored again only when compressPictures reports
                        // a change, and only then is the card counted as smaller.
                        if (compressPictures(body, options)) {
                            row.cardB = body.encode();
                            file.storeCard(row);
                            changed = true;
                            ++smaller;
                        }
                    } catch (const DocumentError&) {
                        // A damaged body keeps what it has; Repair reports it.
                    }
                }
                // Every row walked counts, including damaged bodies and those that are not
                // streams.
                ++checked;
                prompts.progressStep();
            }
            tx.commit();
        } catch (const DbError& e) {
            error = e.text();
        }
    }
    // The list is refreshed before any error is shown, so what was written before the error is
    // shown too.
    if (changed) {
        m_session.setModified(true);
        m_session.refreshCardList();
    }
    m_session.restoreSelectedCards();
    if (!error.isEmpty()) {
        prompts.showError(error);
        return false;
    }
    prompts.showStatus(QStringLiteral("Compress pictures: %1 cards checked, pictures made smaller in %2")
                           .arg(formatThousands(checked), formatThousands(smaller)));
    return true;
}

bool Maintenance::compressCurrentCardPictures()
{
    if (refusedAsReadOnly() || !m_session.CanEditCard())
        return false;
    m_session.postPendingEdit();
    // Null when no card is current.
    const CardRow* current = m_session.currentCard();
    if (!current || !CardDocument::looksLikeStream(current->cardB))
        return false;
    // A copy, so the session's row stays as it was until storeCard succeeds.
    CardRow row = *current;
    try {
        CardDocument body = CardDocument::decode(row.cardB);
        // When no picture changed, nothing is stored and the editor keeps its body.
        if (!compressPictures(body, pictureOptionsOf(m_session.options())))
            return false;
        row.cardB = body.encode();
    } catch (const DocumentError& e) {
        m_session.prompts().showError(e.text());
        return false;
    }
    if (!m_session.storeCard(row))
        return false;
    // The editor shows the stored body, not the one it held before; the
    // list needs no new reading for it.
    emit m_session.currentCardChanged();
    return true;
}

// ---------------------------------------------------------------------- Repair

bool Maintenance::repairAllCards()
{
    // Cleared before any check, so after a refused or declined repair unreadableTitles is empty
    // rather than left from the last run.
    m_unreadable.clear();
    if (refusedAsReadOnly())
        return false;
    Prompts& prompts = m_session.prompts();
    if (!prompts.confirmWarning("Apply this operation to reduce file size. It can take several minutes time."))
        return false;
    m_session.postPendingEdit();
    // The cards of the list as it is shown, in its order.
    const CardView& view = m_session.view();
    // Rowid and uid pairs are taken before any write, so the loop does not read the view while the
    // file changes.
    QList<QPair<qint64, QString>> cards;
    cards.reserve(view.count());
    for (int i = 0; i < view.count(); ++i)
        cards.append({view.at(i).rowid, view.at(i).uid});
    CardFile& file = m_session.file();
    QString error;
    bool written = false;
    {
        BulkRun run(m_session);
        try {
            prompts.progressOpen("repairing", progressMaximum(cards.size()), 1);
            Transaction tx(m_session.db(), Transaction::Kind::Write);
            for (const auto& [rowid, uid] : cards) {
                CardRow row;
                // A card that can no longer be read by its rowid and uid is skipped but still
                // advances the progress.
                if (file.readCard(rowid, uid, row)) {
                    try {
                        row.cardB = rewrittenBody(row.cardB);
                        file.storeCard(row);
                        written = true;
                    } catch (const DocumentError&) {
                        // The card keeps its old body and is not stored again.
                        m_unreadable.append(row.title);
                    }
                }
                prompts.progressStep();
            }
            tx.commit();
        } catch (const DbError& e) {
            error = e.text();
        }
    }
    if (written) {
        m_session.setModified(true);
        m_session.refreshCardList();
    }
    if (!error.isEmpty()) {
        prompts.showError(error);
        return false;
    }
    // The checked count is the size of the list, including cards that could no longer be read.
    prompts.showStatus(QStringLiteral("Repair: %1 cards checked, %2 damaged")
                           .arg(formatThousands(qint64(cards.size())), formatThousands(m_unreadable.size())));
    if (!m_unreadable.isEmpty())
        prompts.showWarning(QString::number(m_unreadable.size())
                            + " cards hold a body that cannot be read and were left as they were:\r\n"
                            + titleList(m_unreadable));
    return true;
}

}  // namespace brevann
