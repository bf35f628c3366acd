/*
 * Drives an export or a print join over the session. It takes the cards as rowid/uid pairs and
 * wraps the writer in guards that close the progress window, leave busy mode and put back the kept
 * selection, also when it throws. The outcome is reported once through the prompts. exportAs and
 * joinCards share one order: the dialog, then storing the pending edit, then switching the view
 * and keeping the selection aside, then busy mode and the guarded run.
 */
#include "session/ExportRun.h"

#include <QTextDocument>

#include "export/ExportFile.h"
#include "export/join/CardJoin.h"
#include "services/FileHelpers.h"
#include "session/AndroidSync.h"
#include "session/CardFileSession.h"
#include "session/ExportMessages.h"
#include "session/Prompts.h"

namespace brevann {

namespace {

// Closes the progress window also when the writer throws.
class ProgressGuard {
public:
    explicit ProgressGuard(Prompts& prompts) : m_prompts(prompts) { }
    ~ProgressGuard() { m_prompts.progressClose(); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    Prompts& m_prompts;
};

// Busy mode under an activity code, left also when the work throws.
class BusyGuard {
public:
    // The activity code is entered and busyChanged(true) is emitted on construction. The
    // destructor emits busyChanged(false) before the member ActivityGuard is destroyed.
    BusyGuard(CardFileSession& session, Activity activity)
        : m_session(session), m_activity(session.activity(), activity)
    {
        emit m_session.busyChanged(true);
    }
    ~BusyGuard() { emit m_session.busyChanged(false); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    CardFileSession& m_session;
    ActivityGuard m_activity;
};

// The selection kept aside while the join runs, and put back after it
// whatever happens.
class SelectionGuard {
public:
    // exportAs and joinCards reset this guard themselves once busy mode has ended, so the
    // selection is back before any error or status is shown.
    explicit SelectionGuard(CardFileSession& session) : m_session(session) { m_session.storeSelectedCards(); }
    ~SelectionGuard() { m_session.restoreSelectedCards(); }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

private:
    CardFileSession& m_session;
};

}  // namespace

std::vector<ExportCard> ExportRun::cardsOfView() const
{
    const CardView& view = m_session.view();
    std::vector<ExportCard> cards;
    cards.reserve(size_t(view.count()));
    for (int i = 0; i < view.count(); ++i)
        cards.push_back({view.at(i).rowid, view.at(i).uid});
    return cards;
}

// Uids without a row in the view are dropped silently. The result follows the order of uids, which
// for selectedUids is list order.
std::vector<ExportCard> ExportRun::cardsOfUids(const QStringList& uids) const
{
    const CardView& view = m_session.view();
    std::vector<ExportCard> cards;
    for (const QString& uid : uids) {
        const int row = view.rowOfUid(uid);
        if (row >= 0)
            cards.push_back({view.at(row).rowid, uid});
    }
    return cards;
}

std::vector<ExportCard> ExportRun::cardsToJoin(const JoinOptions& options) const
{
    switch (options.selection) {
    case JoinOptions::CurrentCard:
        // With no current card the result is empty, rather than a lookup of an empty uid.
        if (m_session.currentUid().isEmpty())
            return {};
        return cardsOfUids({m_session.currentUid()});
    case JoinOptions::SelectedCards:
        return cardsOfUids(m_session.selectedUids());
    case JoinOptions::AllCards:
        break;
    }
    return cardsOfView();
}

void ExportRun::showAllTab()
{
    // An empty group uid means the "all" tab is already shown, so there is nothing to switch.
    if (m_session.groupUid().isEmpty())
        return;
    // The current card and the selection follow the view to the "all" tab,
    // where it stays after the run.
    const QString current = m_session.currentUid();
    const QStringList selected = m_session.selectedUids();
    m_session.selectAllTab();
    // Passing true clears the selection, so the old selection is applied again row by row; uids
    // without a row in the new view are skipped.
    m_session.goToCardInView(current, true);
    const CardView& view = m_session.view();
    for (const QString& uid : selected) {
        const int row = view.rowOfUid(uid);
        if (row >= 0)
            m_session.setRowSelected(row, true);
    }
}

std::optional<int> ExportRun::exportFile(const QString& target)
{
    const ExportFormat* format = exportFormatFor(fileExtension(target));
    if (!format) {
        m_session.prompts().showError(kExportNotSupportedText);
        return std::nullopt;
    }
    return exportAs(*format, target);
}

std::optional<int> ExportRun::exportAs(const ExportFormat& format, const QString& target)
{
    // The phone's copy is the whole file, not the cards in view.
    if (format.kind == ExportKind::PhoneCopy) {
        // The phone copy skips the open-file check, the dialogs and busy mode. Its count is the
        // file's whole card count, not the view's.
        if (!AndroidSync(m_session).Export_qvmdbs(target))
            return std::nullopt;
        const int count = int(m_session.file().cardCount());
        m_session.prompts().showStatus(exportedText(count, target));
        return count;
    }
    if (refusesOpenFileAsTarget(m_session, target))
        return std::nullopt;
    Prompts& prompts = m_session.prompts();
    ExportJob job{m_session.file(), target, {}, {}};
    // The dialogs come before anything changes: Cancel leaves all as it was.
    if (format.kind == ExportKind::Text && !prompts.exportTextOptions(job.text))
        return std::nullopt;
    if (format.kind == ExportKind::Document) {
        if (!prompts.selectCards(job.join))
            return std::nullopt;
        // Only the document formats take the header maker.
        job.header = m_header;
    }
    // Stored while idle, so the list shows a changed title before the run.
    m_session.postPendingEdit();
    // The view changes (and the selection is kept aside) before busy mode:
    // the list is refilled only while idle.
    std::optional<SelectionGuard> selection;
    if (format.kind == ExportKind::Document) {
        if (job.join.selection == JoinOptions::AllCards)
            showAllTab();
        // The guard is set up after showAllTab, so the selection kept aside is the one shown on
        // the "all" tab.
        selection.emplace(m_session);
    }
    std::optional<int> written;
    QString error;
    {
        BusyGuard busy(m_session, Activity::Export);
        // Anything thrown inside the lambda, the writer included, becomes error. The guards inside
        // the lambda unwind first, closing the progress window.
        error = errorOf([&] {
            std::optional<ActivityGuard> joining;
            // The cards are taken first: reading the rows must not meet a
            // list that changes under it.
            if (format.kind == ExportKind::Document) {
                joining.emplace(m_session.activity(), Activity::JoiningCards);
                job.cards = cardsToJoin(job.join);
            } else if (format.kind == ExportKind::Text && job.text.cards == TextExportOptions::Selected) {
                job.cards = cardsOfUids(m_session.selectedUids());
            } else {
                job.cards = cardsOfView();
            }
            job.progress = [&prompts](int index) { prompts.progressSetPosition(index); };
            ProgressGuard guard(prompts);
            prompts.progressOpen(format.kind == ExportKind::Document ? "Joining cards together" : "Exporting cards",
                                 int(job.cards.size()), 1);
            // If write throws, written stays empty and only the error is shown.
            written = format.write(job);
        });
    }
    // The selection is restored after busy mode has ended and before the messages, since the list
    // is refilled only while idle.
    selection.reset();
    if (!error.isEmpty())
        prompts.showError(error);
    else if (written)
        prompts.showStatus(exportedText(*written, target));
    // The damaged bodies collected in job.damaged are reported whether or not an error was shown.
    reportDamagedBodies(prompts, job.damaged);
    return written;
}

std::optional<int> ExportRun::joinCards(QTextDocument& joined)
{
    Prompts& prompts = m_session.prompts();
    JoinOptions options;
    if (!prompts.selectCards(options))
        return std::nullopt;
    m_session.postPendingEdit();
    if (options.selection == JoinOptions::AllCards)
        showAllTab();
    // Unlike in exportAs, the selection is always kept aside here, since every join goes through
    // selectCards.
    std::optional<SelectionGuard> selection(std::in_place, m_session);
    std::optional<int> count;
    QStringList damaged;
    QString error;
    {
        BusyGuard busy(m_session, Activity::JoiningCards);
        error = errorOf([&] {
            const std::vector<ExportCard> cards = cardsToJoin(options);
            ProgressGuard guard(prompts);
            prompts.progressOpen("Joining cards together", int(cards.size()), 1);
            CardJoin join(m_session.file(), options, m_header);
            count = join.joinInto(cards, joined, [&prompts](int index) { prompts.progressSetPosition(index); });
            // damaged is copied only after joinInto returns, so a throw leaves it empty.
            damaged = join.damaged();
        });
    }
    selection.reset();
    if (!error.isEmpty())
        prompts.showError(error);
    reportDamagedBodies(prompts, damaged);
    return count;
}

}  // namespace brevann
