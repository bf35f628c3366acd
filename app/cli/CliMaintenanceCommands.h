#pragma once

namespace brevann {

class CliContext;

// Looking after a card file as a whole: clear, cleanup, compress-pictures,
// repair. Their questions are answered OK only with --yes.
class CliMaintenanceCommands {
public:
    explicit CliMaintenanceCommands(CliContext& cli) : m_cli(cli) { }

    int clear();
    int cleanup();
    int compressPictures();
    int repair();

private:
    // Ends a command that asks before it runs.
    int finishAsked(bool ran);

    CliContext& m_cli;
};

}  // namespace brevann
