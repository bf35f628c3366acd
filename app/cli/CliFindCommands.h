#pragma once

namespace brevann {

class CliContext;

// Find and Replace All over every card of a file, in list order: find,
// replace.
class CliFindCommands {
public:
    explicit CliFindCommands(CliContext& cli) : m_cli(cli) { }

    int find();
    int replace();

private:
    CliContext& m_cli;
};

}  // namespace brevann
