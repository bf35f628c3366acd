#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "export/ExportJob.h"
#include "export/join/JoinOptions.h"

class QTextDocument;

namespace brevann {

class CardFileSession;
struct ExportFormat;

// The export of cards, the one run behind the window's export commands and
// brevann-cli. The format's own dialog comes first (Cancel writes nothing
// and changes nothing); then a change of the current card not stored yet is
// stored, and the writer runs in busy mode under the export activity code,
// with the progress window. Errors are shown once, through the prompts.
//
// Which cards: the formats without a dialog and the plain text's "All"
// take the cards of the card view (all cards or the shown group's, as
// filtered) in list order; "Selected" the selected ones. The joined
// documents take what "Process cards" says; "All cards" first switches the
// card view to the "all" tab, and the list selection is the same afterwards.
class ExportRun {
public:
    explicit ExportRun(CardFileSession& session) : m_session(session) { }

    // The header of each joined card (the window gives the look of the
    // header above the card); without one, a plain bold title.
    void setHeaderMaker(HeaderMaker header) { m_header = std::move(header); }

    // Picks the writer by the target's extension as typed; an extension
    // without a writer is reported and nothing is written. The number of
    // cards written, or nothing when an error was shown or a dialog was
    // cancelled.
    std::optional<int> exportFile(const QString& target);
    // The same with the format chosen by the caller, whatever the target's
    // extension.
    std::optional<int> exportAs(const ExportFormat& format, const QString& target);

    // Printing and its preview: asks "Process cards" and joins the chosen
    // cards into joined (cleared first). The number of cards joined, or
    // nothing on Cancel or an error shown.
    std::optional<int> joinCards(QTextDocument& joined);

private:
    std::vector<ExportCard> cardsOfView() const;
    std::vector<ExportCard> cardsOfUids(const QStringList& uids) const;
    // The cards the join options take, in list order.
    std::vector<ExportCard> cardsToJoin(const JoinOptions& options) const;
    // "All cards" joins the "all" tab's cards.
    void showAllTab();

    CardFileSession& m_session;
    HeaderMaker m_header;
};

}  // namespace brevann
