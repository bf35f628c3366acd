#pragma once

namespace brevann {

class CliContext;

// options get and options set: the options dialog's plain-valued settings in
// the user settings file, named by their control names.
class CliOptions {
public:
    explicit CliOptions(CliContext& cli) : m_cli(cli) { }

    // "KEY=VALUE<tab>caption" for every option, or the one named.
    int get();
    // Checks the value against the control's range or items, writes it and
    // prints the option as get does.
    int set();

private:
    CliContext& m_cli;
};

}  // namespace brevann
