/*
 * Turns the command-line words into one command row and runs it. runCli parses the switches into
 * CliArgs, takes one or two leading positional words as the command, then FILE and the rest.
 * runRow checks options, password and word count against the row, then hands the CliContext to the
 * row's run function, whose result is the exit code.
 */
#include "app/cli/CliDispatch.h"

#include <QFileInfo>

#include "app/cli/CliCommands.h"
#include "app/cli/CliContext.h"

namespace brevann {

namespace {

const CliCommand* findCommand(const QString& word)
{
    for (const CliCommand& row : cliCommands())
        if (row.word == word)
            return &row;
    return nullptr;
}

// "group" and "bookmark" take a sub-command before the file.
bool hasSubCommands(const QString& word)
{
    for (const CliCommand& row : cliCommands())
        if (row.word.startsWith(word + ' '))
            return true;
    return false;
}

int runRow(CliContext& cli, const CliCommand& row)
{
    // Every command on a card file may meet a protected one.
    const QStringList common = row.takesFile ? QStringList{"yes", "password-file"} : QStringList{"yes"};
    // An option outside this list is refused with the usage text, so a command never runs with an
    // option it would ignore.
    if (!cli.known(common + row.options + row.switches))
        return 2;
    if (row.takesFile && !cli.takePassword())
        return 2;
    const QStringList& rest = cli.rest();
    // The row's Words kind says how many words may follow FILE; a failed check is a usage error
    // with exit code 2, before anything is opened.
    switch (row.words) {
    case CliCommand::Words::Unchecked:
        break;
    case CliCommand::Words::None:
        if (!rest.isEmpty())
            return CliContext::usage("unexpected " + rest.join(' '));
        break;
    case CliCommand::Words::One:
        if (rest.size() != 1)
            return CliContext::usage(row.word + " needs a " + row.wordName);
        break;
    case CliCommand::Words::OneOrMore:
        if (rest.isEmpty())
            return CliContext::usage(row.word + " needs a " + row.wordName);
        break;
    }
    return row.run(cli);
}

}  // namespace

int runCli(const QStringList& words)
{
    const CliArgs args(words, cliSwitches());
    CliContext cli(args);
    if (!args.error().isEmpty())
        return CliContext::usage(args.error());
    const QStringList& pos = args.positional();
    if (pos.isEmpty())
        return CliContext::usage({});
    // Example: "group add cards.db Work" gives fileAt 2, command "group add", FILE "cards.db" and
    // rest ["Work"].
    const qsizetype fileAt = hasSubCommands(pos[0]) ? 2 : 1;
    const QString command = pos.mid(0, fileAt).join(' ');
    const CliCommand* row = findCommand(command);
    // Commands without a file run even when no further word follows, so they are tried before the
    // check for a FILE word.
    if (row && !row->takesFile) {
        cli.setCommand(*row, {}, pos.mid(fileAt));
        return runRow(cli, *row);
    }
    if (pos.size() <= fileAt)
        return CliContext::usage({});
    if (!row || !row->takesFile)
        return CliContext::usage("unknown command " + command);
    cli.setCommand(*row, QFileInfo(pos[fileAt]).absoluteFilePath(), pos.mid(fileAt + 1));
    return runRow(cli, *row);
}

}  // namespace brevann
