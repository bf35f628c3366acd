#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace brevann {

class CliContext;

// brevann-cli search: the advanced search into the results group, printing
// the titles found in list order.
class CliSearchCommand {
public:
    explicit CliSearchCommand(CliContext& cli) : m_cli(cli) { }

    int run();

    // A time on the command line: the card-file form "yyyy.MM.dd[ hh:mm[:ss[:zzz]]]"
    // or "yyyy-mm-dd". A date without a time covers its whole day: an upper
    // bound is its last millisecond. Empty when the text is neither form.
    static std::optional<QDateTime> parseTime(const QString& text, bool upperBound);

private:
    CliContext& m_cli;
};

}  // namespace brevann
