#pragma once

#include <optional>

#include "export/join/JoinOptions.h"
#include "export/text/TextExportOptions.h"

namespace brevann {

class CliContext;

// export, export-qvmx and export-xml: write the cards of the asked view, as
// the export commands of the window write the cards the list shows.
class CliExport {
public:
    explicit CliExport(CliContext& cli) : m_cli(cli) { }

    // export: the format by the target's extension, as the window's
    // "Export..." picks it; the dialogs' choices come from the options.
    int run();
    // The extension picks the writer from the export table: ".qvmx", ".xml".
    int run(const char* extension);

private:
    // The choices of both dialogs from the options; nothing after a usage
    // error was printed.
    bool readChoices(TextExportOptions& text, JoinOptions& join);
    // Makes the first --uid current and selects every --uid in the view.
    bool selectUids();
    // The header the window shows above the card, for the joined documents.
    HeaderMaker userHeader();

    CliContext& m_cli;
};

}  // namespace brevann
