#pragma once

#include <QString>
#include <functional>

class QTextDocument;

namespace brevann {

// The choices of the "Process cards" dialog: which cards a document export
// or a printout joins, and how.
struct JoinOptions {
    enum Selection { CurrentCard = 0, SelectedCards = 1, AllCards = 2 };

    Selection selection = CurrentCard;
    bool titlesOnly = false;
    bool pageBreaks = false;

    // A single card never gets a page break after it.
    bool breaksPages() const { return pageBreaks && selection != CurrentCard; }

    bool operator==(const JoinOptions&) const = default;
};

// Fills an empty document with a card's header: the title as the header
// above the card shows it. Exports call it on the thread pool, so it must
// work from what it holds (the template, colours, direction), never from a
// window or the application's current state.
using HeaderMaker = std::function<void(QTextDocument& header, const QString& shownTitle)>;

}  // namespace brevann
