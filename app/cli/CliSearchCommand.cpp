/*
 * Runs brevann-cli search: builds an AdvancedSearchRequest from the remaining words and the flags,
 * checks every option before the file is opened, then runs the search in the session and prints
 * the titles of the resulting view. parseTime turns the date options into time bounds; the size
 * options must be non-negative whole numbers.
 */
#include "app/cli/CliSearchCommand.h"

#include <QRegularExpression>

#include "app/cli/CliContext.h"
#include "services/TextHelpers.h"
#include "services/TimeStamps.h"
#include "session/AdvancedSearch.h"

namespace brevann {

std::optional<QDateTime> CliSearchCommand::parseTime(const QString& text, bool upperBound)
{
    // Both patterns are anchored, so only a whole date matches; the regex checks only the digit
    // layout, and QDate::fromString then refuses an impossible day, such as day 30 of month 02,
    // giving nullopt.
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression stampDate(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$"));
    QDate day;
    if (isoDate.match(text).hasMatch())
        day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    else if (stampDate.match(text).hasMatch())
        day = QDate::fromString(text, QStringLiteral("yyyy.MM.dd"));
    else {
        // Any other text goes to parseTimestamp, the card-file form with a time; an invalid result
        // means neither form matched.
        const QDateTime time = parseTimestamp(text, QDateTime());
        if (!time.isValid())
            return std::nullopt;
        return time;
    }
    if (!day.isValid())
        return std::nullopt;
    // A lower bound starts at 00:00; an upper bound ends at 23:59:59.999, so a card changed late
    // on the given day still falls before it.
    return upperBound ? QDateTime(day, QTime(23, 59, 59, 999)) : QDateTime(day, QTime(0, 0));
}

int CliSearchCommand::run()
{
    const CliArgs& args = m_cli.args();
    AdvancedSearchRequest request;
    request.words = m_cli.rest().join(u' ');
    // Without --results-group the results go to "Search results"; a title of blanks only is
    // refused.
    request.groupTitle = args.value("results-group").value_or(QStringLiteral("Search results"));
    if (request.groupTitle.trimmed().isEmpty())
        return CliContext::usage("--results-group needs a group title");
    request.rules.allWords = args.has("all");
    request.rules.searchInTitle = !args.has("no-title");
    request.rules.matchCase = args.has("match-case");
    request.rules.wholeWords = args.has("whole-words");

    SearchBounds& bounds = request.bounds;
    // Each option writes its parsed time through a pointer into the bounds; names ending in
    // "before" are parsed as upper bounds.
    const std::pair<const char*, std::optional<QDateTime>*> times[] = {
        {"created-after", &bounds.createdAfter},
        {"created-before", &bounds.createdBefore},
        {"modified-after", &bounds.modifiedAfter},
        {"modified-before", &bounds.modifiedBefore},
    };
    for (const auto& [name, bound] : times) {
        const auto text = args.value(name);
        if (!text)
            continue;
        *bound = parseTime(*text, QString::fromLatin1(name).endsWith("before"));
        if (!*bound)
            return CliContext::usage(QStringLiteral("--%1 takes yyyy-mm-dd or yyyy.mm.dd [hh:mm[:ss]], not \"%2\"")
                                         .arg(QString::fromLatin1(name), *text));
    }
    const std::pair<const char*, std::optional<qint64>*> sizes[] = {
        {"size-from", &bounds.sizeFrom},
        {"size-to", &bounds.sizeTo},
    };
    for (const auto& [name, bound] : sizes) {
        const auto text = args.value(name);
        if (!text)
            continue;
        bool ok = false;
        // toLongLong fails on text that is not a number or overflows qint64; a negative number
        // such as "-1" is refused as well.
        const qint64 size = text->toLongLong(&ok);
        if (!ok || size < 0)
            return CliContext::usage(
                QStringLiteral("--%1 takes a number of characters, not \"%2\"").arg(QString::fromLatin1(name), *text));
        *bound = size;
    }

    // All options are checked before this, so a usage error never opens the file.
    if (!m_cli.open())
        return 1;
    if (!m_cli.showAskedView())
        return m_cli.finish(false);
    CardFileSession& session = m_cli.session();
    if (!session.doAdvancedSearch(request))
        return m_cli.finish(false);
    const CardView& view = session.view();
    QString text;
    // Rows are printed in the view's order.
    for (int row = 0; row < view.count(); ++row)
        // One title a line, whatever an old file brought into it.
        text += blankControls(view.displayTitle(row)) + "\n";
    CliContext::out(text);
    return m_cli.finish(true);
}

}  // namespace brevann
