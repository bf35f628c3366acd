#pragma once

#include <QString>
#include <optional>

namespace brevann {

// The terminal brevann-cli was started from, for the one answer that must
// not be typed on the command line: a password.
class CliTerminal {
public:
    // Whether standard input is a terminal a person can type on.
    static bool isInteractive();
    // Shows prompt on stderr and reads one line from the terminal with echo
    // off; the terminal's mode comes back also when the user breaks off with
    // Ctrl+C. nullopt without a terminal or at end of input (Ctrl+D).
    static std::optional<QString> readSecret(const QString& prompt);
};

}  // namespace brevann
