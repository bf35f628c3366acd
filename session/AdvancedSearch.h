#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "session/SearchWords.h"

namespace brevann {

class CardViewState;
class GroupCommands;
struct SessionContext;

// What an advanced search asks of a card besides its words. An absent bound
// does not limit.
struct SearchBounds {
    std::optional<QDateTime> createdAfter;
    std::optional<QDateTime> createdBefore;
    std::optional<QDateTime> modifiedAfter;
    std::optional<QDateTime> modifiedBefore;
    std::optional<qint64> sizeFrom;  // characters of the body's text
    std::optional<qint64> sizeTo;
};

struct AdvancedSearchRequest {
    QString words;       // the words box as typed
    QString groupTitle;  // the results group
    WordRules rules;
    SearchBounds bounds;
};

// The advanced search: every card of the current view (so, with a results
// group shown, only the earlier results) is checked against the words, the
// dates and the size, and the matching cards become the members of the
// results group, which replaces a group of that title and is then shown.
// Bodies are read as their stored plain text in one scan of the file; the
// shown card and its pending edit are not touched until the results show.
class AdvancedSearch {
public:
    AdvancedSearch(SessionContext& ctx, CardViewState& view, GroupCommands& groups)
        : m_ctx(ctx), m_view(view), m_groups(groups)
    {
    }

    // False (after a message, when there is one to show) when nothing was
    // searched: no file, a read-only file, an empty group title, or a file
    // error. The uids found, in list order, are kept in lastFound().
    bool doAdvancedSearch(const AdvancedSearchRequest& request);
    const QStringList& lastFound() const { return m_found; }

    // The body's text as a search sees it: the plain text stored in the
    // body, else the stored plain-text copy of a body that cannot be read.
    static QString bodyText(const QByteArray& cardB, const std::function<QString()>& cardT);

private:
    // The uids of the matching cards of the view, in list order.
    QStringList evaluateView(const AdvancedSearchRequest& request);
    bool replaceResultsGroup(const AdvancedSearchRequest& request, const QStringList& found);

    SessionContext& m_ctx;
    CardViewState& m_view;
    GroupCommands& m_groups;
    QStringList m_found;
};

}  // namespace brevann
