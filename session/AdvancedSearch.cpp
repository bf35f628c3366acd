#include "session/AdvancedSearch.h"

#include <QHash>
#include <algorithm>
#include <climits>

#include "document/CardDocument.h"
#include "services/TimeStamps.h"
#include "session/CardFileSession.h"
#include "session/CardViewState.h"
#include "session/GroupCommands.h"
#include "session/Prompts.h"
#include "session/SessionContext.h"
#include "store/CardBodyScan.h"

namespace brevann {

namespace {

// The widest bounds a date condition can have: an unchecked picker.
const QDateTime kEarliest(QDate(1, 1, 1), QTime(0, 0));
const QDateTime kLatest(QDate(9999, 1, 1), QTime(0, 0));

bool withinDates(QStringView stamp, const std::optional<QDateTime>& after, const std::optional<QDateTime>& before)
{
    if (!after && !before)
        return true;
    // A stamp that cannot be read counts as now, as it would be stamped today.
    const QDateTime value = parseTimestampOrNow(stamp.toString());
    return after.value_or(kEarliest) <= value && value <= before.value_or(kLatest);
}

bool withinSize(qint64 size, const SearchBounds& bounds)
{
    if (!bounds.sizeFrom && !bounds.sizeTo)
        return true;
    return bounds.sizeFrom.value_or(0) <= size && size <= bounds.sizeTo.value_or(INT_MAX);
}

}  // namespace

QString AdvancedSearch::bodyText(const QByteArray& cardB, const std::function<QString()>& cardT)
{
    if (cardB.isEmpty())
        return {};
    try {
        return CardDocument::plainTextOf(cardB);
    } catch (const DocumentError&) {
        // A damaged body still has its plain-text copy, when there is one.
        return cardT ? cardT() : QString();
    }
}

QStringList AdvancedSearch::evaluateView(const AdvancedSearchRequest& request)
{
    const CardView& view = m_view.view();
    const int count = view.count();
    // The cards in view by row id, with their place in the list.
    QHash<qint64, int> rowOf;
    rowOf.reserve(count);
    for (int row = 0; row < count; ++row)
        rowOf.insert(view.at(row).rowid, row);

    const SearchWords words(SearchWords::split(request.words), request.rules);
    const SearchBounds& bounds = request.bounds;
    std::vector<int> matching;
    m_ctx.prompts.progressOpen("Advanced search", count, 1);
    int seen = 0;
    CardBodyScan(m_ctx.db).forEach(
        [&](const CardBodyRow& card) {
            const auto it = rowOf.constFind(card.rowid);
            if (it == rowOf.cend())
                return;
            // Every row once: the progress window follows without asking
            // the window to repaint for each of many thousand small cards.
            ++seen;
            if (seen % 64 == 0 || seen == count)
                m_ctx.prompts.progressSetPosition(seen);
            if (!withinDates(card.created, bounds.createdAfter, bounds.createdBefore)
                || !withinDates(card.modified, bounds.modifiedAfter, bounds.modifiedBefore))
                return;
            const QString body = bodyText(card.cardB, card.cardT);
            if (withinSize(body.size(), bounds) && words.matches(card.title, body))
                matching.push_back(*it);
        },
        m_view.groupUid());
    m_ctx.prompts.progressClose();

    std::sort(matching.begin(), matching.end());
    QStringList uids;
    uids.reserve(qsizetype(matching.size()));
    for (const int row : matching)
        uids.append(view.rowUid(row));
    return uids;
}

bool AdvancedSearch::replaceResultsGroup(const AdvancedSearchRequest& request, const QStringList& found)
{
    CardFile& file = m_ctx.file;
    CardFile::Group existing;
    if (file.readGroupByTitle(request.groupTitle, existing))
        m_groups.deleteGroup(existing.uid);
    CardFile::Group results;
    m_groups.AddNewGroup(request.groupTitle, request.words, false);
    if (!file.readGroupByTitle(request.groupTitle, results))
        return false;
    {
        Transaction transaction(m_ctx.db);
        for (const QString& uid : found)
            file.insertMembership(results.uid, uid);
        transaction.commit();
    }
    m_ctx.modified = true;
    return m_groups.selectGroup(results.uid);
}

bool AdvancedSearch::doAdvancedSearch(const AdvancedSearchRequest& request)
{
    m_found.clear();
    if (!m_ctx.isOpen() || request.groupTitle.trimmed().isEmpty() || m_ctx.refusedAsReadOnly())
        return false;
    // The shown card is searched as it is shown.
    m_ctx.front.postPendingEdit();
    emit m_ctx.front.busyChanged(true);
    bool replaced = false;
    const bool ok = m_ctx.reportDbError([&] { m_found = evaluateView(request); })
        && m_ctx.reportDbError([&] { replaced = replaceResultsGroup(request, m_found); }) && replaced;
    emit m_ctx.front.busyChanged(false);
    return ok;
}

}  // namespace brevann
