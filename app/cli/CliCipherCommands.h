#pragma once

namespace brevann {

class CliContext;

// Protecting a card file with a password and removing it: encrypt, decrypt.
class CliCipherCommands {
public:
    explicit CliCipherCommands(CliContext& cli) : m_cli(cli) { }

    int encrypt();
    int decrypt();

private:
    CliContext& m_cli;
};

}  // namespace brevann
