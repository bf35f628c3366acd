#pragma once

namespace brevann {

class CliContext;

// The commands on the card file and one card in it: sample-path, new,
// add, list, show, set.
class CliFileCommands {
public:
    explicit CliFileCommands(CliContext& cli) : m_cli(cli) { }

    int samplePath();
    int create();
    int add();
    int list();
    int show();
    int set();

private:
    CliContext& m_cli;
};

}  // namespace brevann
