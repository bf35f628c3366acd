#pragma once

#include <QString>
#include <optional>

namespace brevann {

class CardFileSession;
struct ExportFormat;

// The export of the cards in view (all cards or the shown group's, as
// filtered, in list order), the one run behind the window's export commands
// and brevann-cli. A change of the current card not stored yet is stored
// first; the writer then runs in busy mode under the export activity code,
// with the progress window. Errors are shown once, through the prompts.
class ExportRun {
public:
    explicit ExportRun(CardFileSession& session) : m_session(session) {}

    // Picks the writer by the target's extension as typed; an extension
    // without a writer is reported and nothing is written. The number of
    // cards written, or nothing when an error was shown.
    std::optional<int> exportFile(const QString& target);
    // The same with the format chosen by the caller, whatever the target's
    // extension.
    std::optional<int> exportAs(const ExportFormat& format, const QString& target);

private:
    CardFileSession& m_session;
};

}  // namespace brevann
