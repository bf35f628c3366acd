#pragma once

namespace brevann {

class CliContext;

// The commands that make cards or work on the cards named by --uid and
// --title: new-card, duplicate, delete, lock, unlock, copy.
class CliCardCommands {
public:
    explicit CliCardCommands(CliContext& cli) : m_cli(cli) { }

    int newCard();
    int duplicate();
    int remove();
    int setLocked(bool lock);
    int copy();

private:
    CliContext& m_cli;
};

}  // namespace brevann
