#pragma once

#include <QString>
#include <cstdio>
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

    // Writes text to stdout or stderr, every byte (also past a NUL that a
    // title from an old file may hold). The program's texts break lines
    // with CR LF, a few old ones with a lone CR: each goes out as LF, or a
    // terminal would send the cursor back over the line it ends.
    static void write(std::FILE* stream, const QString& text);
};

}  // namespace brevann
