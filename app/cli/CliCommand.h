#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace brevann {

class CliContext;

// One command of brevann-cli. The dispatcher finds the row by its word,
// refuses the options the row does not name and checks the words after FILE
// before the handler runs; the usage text is built from the same rows, so
// the help and what the program accepts cannot drift apart.
struct CliCommand {
    // What may follow FILE besides options.
    enum class Words {
        Unchecked,  // the handler reads what it needs and ignores the rest
        None,       // any word is "unexpected"
        One,        // exactly one: "<word> needs a <wordName>" otherwise
        OneOrMore,  // at least one: "<word> needs a <wordName>" otherwise
    };

    QString word{};          // "list", "group add"
    bool takesFile = true;   // false: the word alone is the whole command
    QStringList options{};   // --name VALUE; --yes is taken by every command
    QStringList switches{};  // --name without a value
    Words words = Words::Unchecked;
    QString wordName{};  // "TITLE", "TARGET"
    // The first line follows "  brevann-cli "; further lines are printed as
    // they stand, with their own indentation.
    QStringList usage{};
    std::function<int(CliContext&)> run{};
};

}  // namespace brevann
