/*
 * Decides from two option sets whether the stored cards must be written again, and if so rewrites
 * every card of the open file inside one write transaction while a progress window counts the
 * cards. Cards whose text copies exceed the new length limit are skipped and collected into
 * m_refused, which feeds a single warning after the run. The file is then marked modified, and it
 * is compacted only when the transaction committed.
 */
#include "session/CardRebuild.h"

#include <climits>

#include "session/CardFileSession.h"
#include "session/Prompts.h"
#include "settings/Options.h"
#include "store/DbError.h"

namespace brevann {

namespace {

// How many refused titles the warning lists before it only counts the rest.
constexpr int kTitlesShown = 10;

}  // namespace

bool CardRebuild::isNeeded(const Options& before, const Options& after)
{
    return before.chb_KeepHTML != after.chb_KeepHTML || before.chb_RemovePictures != after.chb_RemovePictures
        || before.se_MaxStringSize != after.se_MaxStringSize;
}

bool CardRebuild::runIfNeeded(const Options& before)
{
    // The && short-circuits, so run() is called only when one of the three options differs; false
    // therefore means either that nothing was needed or that the run failed.
    return isNeeded(before, m_session.options()) && run();
}

bool CardRebuild::run()
{
    // Cleared before the early return, so refusedTitles() never reports titles from an earlier run
    // when this one could not start.
    m_refused.clear();
    if (!m_session.isOpen() || m_session.isReadOnly())
        return false;
    Prompts& prompts = m_session.prompts();
    // The pending edit is posted before any row is read, so the rewrite stores the card's latest
    // text.
    m_session.postPendingEdit();
    m_session.clearFilter();
    CardFile& file = m_session.file();
    // The run applies the changed options, the new size limit included.
    file.setMaxCopyLength(qsizetype(m_session.options().se_MaxStringSize) * 1000);
    bool written = true;
    {
        ActivityGuard updating(m_session.activity(), Activity::UpdatingCards);
        emit m_session.busyChanged(true);
        QString error;
        try {
            // The card count is clamped to INT_MAX because the progress maximum is an int.
            prompts.progressOpen("Rebuilding cards", int(qMin<qint64>(file.cardCount(), INT_MAX)), 1);
            Transaction tx(m_session.db(), Transaction::Kind::Write);
            // The last rowid is taken once, before any store, and every read below is bounded by
            // it.
            const qint64 last = file.lastRowid();
            CardRow row;
            StoreOptions options;
            options.keepModified = true;
            // Walks by rowid: each read fetches the first row after `after` up to `last`, and the
            // next read starts after the row just handled. The loop ends when readRowAfter returns
            // false.
            for (qint64 after = 0; file.readRowAfter(after, last, row); after = row.rowid) {
                // A limit of 0 or less means no limit. Otherwise a card is refused when either
                // copy is longer: with a limit of 64000, a cardX of 70000 characters is refused.
                if (file.maxCopyLength() > 0
                    && (row.cardT.size() > file.maxCopyLength() || row.cardX.size() > file.maxCopyLength()))
                    m_refused.append(row.title);
                else
                    file.storeCard(row, options);
                prompts.progressStep();
            }
            tx.commit();
        } catch (const DbError& e) {
            error = e.text();
        }
        prompts.progressClose();
        emit m_session.busyChanged(false);
        if (!error.isEmpty()) {
            prompts.showError(error);
            written = false;
        }
    }
    // The file is marked modified whether or not the transaction committed.
    m_session.setModified(true);
    if (!m_refused.isEmpty()) {
        // With 13 refused cards, the warning lists the first 10 titles and then "... and 3 more".
        QString titles = m_refused.mid(0, kTitlesShown).join("\r\n");
        if (m_refused.size() > kTitlesShown)
            titles += "\r\n... and " + QString::number(m_refused.size() - kTitlesShown) + " more";
        prompts.showWarning(QString::number(m_refused.size())
                            + " cards hold a text copy longer than \"Max String Size (KB)\" allows and were left "
                              "as they were:\r\n"
                            + titles);
    }
    // Compacting only follows a committed transaction.
    if (written)
        m_session.compactFile();
    return written;
}

}  // namespace brevann
