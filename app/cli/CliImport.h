#pragma once

namespace brevann {

class CliContext;

// `import`: reads card files and foreign formats into FILE, the questions
// of the import (duplicate titles, the text wizard, passwords) answered by
// its options.
class CliImport {
public:
    explicit CliImport(CliContext& cli) : m_cli(cli) { }

    int run();

private:
    // The answers to the "Duplicated cards" dialog; false after a usage error.
    bool duplicateOptions();
    // The answers to the text import wizard; false after a usage error.
    bool textOptions();

    CliContext& m_cli;
};

}  // namespace brevann
