#pragma once

namespace brevann {

class CliContext;

// export-qvmx and export-xml: write the cards of the asked view, as the
// export commands of the window write the cards the list shows.
class CliExport {
public:
    explicit CliExport(CliContext& cli) : m_cli(cli) {}

    // The extension picks the writer from the export table: ".qvmx", ".xml".
    int run(const char* extension);

private:
    CliContext& m_cli;
};

}  // namespace brevann
