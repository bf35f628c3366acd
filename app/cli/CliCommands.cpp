/*
 * Holds every brevann-cli command as a CliCommand row, built by helper functions and joined once
 * into a static list. The same rows serve three uses. cliCommands gives the rows to look a command
 * up by its word. cliUsage prints each row's usage lines. cliSwitches collects every valueless
 * option, so CliArgs can split the command line before the command is known. Each run lambda
 * builds a short-lived handler over the shared CliContext and calls one method. Adding a command
 * therefore means one row here plus the method it calls.
 */
#include "app/cli/CliCommands.h"

#include "app/cli/CliAndroid.h"
#include "app/cli/CliCardCommands.h"
#include "app/cli/CliCipherCommands.h"
#include "app/cli/CliContext.h"
#include "app/cli/CliExport.h"
#include "app/cli/CliFileCommands.h"
#include "app/cli/CliFindCommands.h"
#include "app/cli/CliGroupCommands.h"
#include "app/cli/CliImport.h"
#include "app/cli/CliMaintenanceCommands.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliSearchCommand.h"

namespace brevann {

namespace {

using Words = CliCommand::Words;

// The two options that name cards. Rows whose usage ends in "..." accept them repeatedly, in any
// mix, and CliContext reads them in command-line order.
const QStringList kCardOptions{"uid", "title"};

// Rows on the file as a whole. new lists no options; its --yes relies on every command taking it.
// sample-path sets takesFile false with Words::None, so the word alone is the command. list, show
// and set keep Words::Unchecked and read what they need themselves.
QList<CliCommand> fileCommands()
{
    // Designated initializers must follow CliCommand's member order: word, takesFile, options,
    // switches, words, wordName, usage, run. Members left out keep their defaults, so a row not
    // setting takesFile expects a FILE and one not setting words is Unchecked.
    return {
        {.word = "new",
         .usage = {"new FILE [--yes]"},
         .run = [](CliContext& c) { return CliFileCommands(c).create(); }},
        {.word = "sample-path",
         .takesFile = false,
         .words = Words::None,
         .usage = {"sample-path"},
         .run = [](CliContext& c) { return CliFileCommands(c).samplePath(); }},
        {.word = "add",
         .options = {"text"},
         .words = Words::One,
         .wordName = "TITLE",
         .usage = {"add FILE TITLE [--text TEXT]"},
         .run = [](CliContext& c) { return CliFileCommands(c).add(); }},
        {.word = "list",
         .options = {"group", "filter", "sort"},
         .switches = {"from-start", "descending", "tsv"},
         .usage = {"list FILE [--group GROUP] [--filter TEXT] [--from-start]",
                   "                        [--sort Title|Created|Modified|iconID] [--descending] [--tsv]"},
         .run = [](CliContext& c) { return CliFileCommands(c).list(); }},
        {.word = "show",
         .options = kCardOptions,
         .usage = {"show FILE (--uid UID | --title TITLE)"},
         .run = [](CliContext& c) { return CliFileCommands(c).show(); }},
        {.word = "encrypt",
         .options = {"password-file"},
         .switches = {"fast"},
         .words = Words::None,
         .usage = {"encrypt FILE [--password-file F] [--fast]"},
         .run = [](CliContext& c) { return CliCipherCommands(c).encrypt(); }},
        {.word = "decrypt",
         .options = {"password-file"},
         .words = Words::None,
         .usage = {"decrypt FILE [--password-file F]"},
         .run = [](CliContext& c) { return CliCipherCommands(c).decrypt(); }},
        {.word = "set",
         .options = {"uid", "title", "new-title", "phone", "location", "color", "icon"},
         .switches = {"no-color", "lock", "unlock"},
         .usage = {"set FILE (--uid UID | --title TITLE) [--new-title T] [--phone P] [--location L]",
                   "                       [--color N | --no-color] [--icon N] [--lock | --unlock]"},
         .run = [](CliContext& c) { return CliFileCommands(c).set(); }},
    };
}

// find and replace share their switches. replace stays Unchecked because it needs two words, TEXT
// and REPLACEMENT, and no Words value expresses exactly two.
QList<CliCommand> findCommands()
{
    const QStringList findSwitches{"match-case", "whole-word"};
    return {
        {.word = "find",
         .switches = findSwitches,
         .words = Words::One,
         .wordName = "TEXT",
         .usage = {"find FILE TEXT [--match-case] [--whole-word]"},
         .run = [](CliContext& c) { return CliFindCommands(c).find(); }},
        {.word = "replace",
         .switches = findSwitches,
         .usage = {"replace FILE TEXT REPLACEMENT [--match-case] [--whole-word]"},
         .run = [](CliContext& c) { return CliFindCommands(c).replace(); }},
    };
}

// Rows for single cards. new-card names its card by the TITLE word, not by kCardOptions. duplicate
// takes both: the card by option and NEW_TITLE as its one word. delete, lock, unlock and copy take
// no words, so all their cards come from repeated --uid/--title.
QList<CliCommand> cardCommands()
{
    return {
        {.word = "new-card",
         .options = {"group"},
         .words = Words::One,
         .wordName = "TITLE",
         .usage = {"new-card FILE TITLE [--group GROUP]"},
         .run = [](CliContext& c) { return CliCardCommands(c).newCard(); }},
        {.word = "duplicate",
         .options = kCardOptions,
         .words = Words::One,
         .wordName = "NEW_TITLE",
         .usage = {"duplicate FILE (--uid UID | --title TITLE) NEW_TITLE"},
         .run = [](CliContext& c) { return CliCardCommands(c).duplicate(); }},
        {.word = "delete",
         .options = kCardOptions,
         .words = Words::None,
         .usage = {"delete FILE (--uid UID | --title TITLE)..."},
         .run = [](CliContext& c) { return CliCardCommands(c).remove(); }},
        {.word = "lock",
         .options = kCardOptions,
         .words = Words::None,
         .usage = {"lock FILE (--uid UID | --title TITLE)..."},
         .run = [](CliContext& c) { return CliCardCommands(c).setLocked(true); }},
        {.word = "unlock",
         .options = kCardOptions,
         .words = Words::None,
         .usage = {"unlock FILE (--uid UID | --title TITLE)..."},
         .run = [](CliContext& c) { return CliCardCommands(c).setLocked(false); }},
        {.word = "copy",
         .options = kCardOptions,
         .words = Words::None,
         .usage = {"copy FILE (--uid UID | --title TITLE)..."},
         .run = [](CliContext& c) { return CliCardCommands(c).copy(); }},
    };
}

// Group and bookmark rows. A multi-word entry such as "group add" is one row whose word contains a
// space. group assign and group remove share one handler, told apart by the bool they pass.
QList<CliCommand> groupCommands()
{
    return {
        {.word = "groups",
         .words = Words::None,
         .usage = {"groups FILE"},
         .run = [](CliContext& c) { return CliGroupCommands(c).groups(); }},
        {.word = "group add",
         .words = Words::One,
         .wordName = "TITLE",
         .usage = {"group add FILE TITLE"},
         .run = [](CliContext& c) { return CliGroupCommands(c).addGroup(); }},
        {.word = "group delete",
         .words = Words::One,
         .wordName = "TITLE",
         .usage = {"group delete FILE TITLE"},
         .run = [](CliContext& c) { return CliGroupCommands(c).deleteGroup(); }},
        {.word = "group assign",
         .options = kCardOptions,
         .words = Words::One,
         .wordName = "GROUP",
         .usage = {"group assign FILE GROUP (--uid UID | --title TITLE)..."},
         .run = [](CliContext& c) { return CliGroupCommands(c).setMembers(true); }},
        {.word = "group remove",
         .options = kCardOptions,
         .words = Words::One,
         .wordName = "GROUP",
         .usage = {"group remove FILE GROUP (--uid UID | --title TITLE)..."},
         .run = [](CliContext& c) { return CliGroupCommands(c).setMembers(false); }},
        {.word = "bookmarks",
         .words = Words::None,
         .usage = {"bookmarks FILE"},
         .run = [](CliContext& c) { return CliGroupCommands(c).bookmarks(); }},
        // N is checked by the command: its message names the range.
        {.word = "bookmark set",
         .options = kCardOptions,
         .usage = {"bookmark set FILE N (--uid UID | --title TITLE)"},
         .run = [](CliContext& c) { return CliGroupCommands(c).setBookmark(); }},
    };
}

// Transfer rows. Among all rows, only import and the two Android rows list --password beside
// --password-file. Their usage marks it unsafe, matching the warning takePassword prints.
QList<CliCommand> transferCommands()
{
    // Shared by export-qvmx and export-xml. These differ from export by passing a fixed extension
    // to CliExport::run rather than going by TARGET's.
    const QStringList viewOptions{"group", "filter"};
    // OneOrMore refuses an import with no SOURCE before the handler runs. Every continuation line
    // carries its own leading spaces to line up under the first.
    return {
        {.word = "import",
         .options = {"on-duplicate", "add-to-group", "password-file", "password", "delimiter", "qualifier",
                     "title-field", "fields"},
         .switches = {"same-for-all", "no-header", "include-field-names", "no-title-field", "keep-empty"},
         .words = Words::OneOrMore,
         .wordName = "SOURCE",
         .usage = {"import FILE SOURCE... [--on-duplicate keep-recent|overwrite|skip|add|rename]",
                   "                        [--same-for-all] [--add-to-group GROUP] [--password-file F]",
                   "                        [--password P (unsafe: seen in the process list)]",
                   "                        text files: [--delimiter C|tab|comma|semicolon] "
                   "[--qualifier none|double|single]",
                   "                        [--no-header] [--title-field NAME|N] [--fields A,B,...] "
                   "[--include-field-names]",
                   "                        [--no-title-field] [--keep-empty]"},
         .run = [](CliContext& c) { return CliImport(c).run(); }},
        {.word = "export",
         .options = {"cards", "uid", "group", "filter", "fields", "separator"},
         .switches = {"titles-only", "page-breaks", "append", "from-start"},
         .words = Words::One,
         .wordName = "TARGET",
         .usage = {"export FILE TARGET [--cards current|selected|all] [--uid UID]... [--titles-only]",
                   "                        [--page-breaks] [--group GROUP] [--filter TEXT] [--from-start]",
                   "                        [--fields created,modified,phone,locked,location] [--append]",
                   "                        [--separator TEXT]",
                   "                        the format by TARGET's extension: .txt .xml .qvmx and the",
                   "                        document formats built in (.rtf .docx .html .pdf)"},
         .run = [](CliContext& c) { return CliExport(c).run(); }},
        {.word = "export-qvmx",
         .options = viewOptions,
         .switches = {"from-start"},
         .words = Words::One,
         .wordName = "TARGET",
         .usage = {"export-qvmx FILE TARGET [--group GROUP] [--filter TEXT] [--from-start]"},
         .run = [](CliContext& c) { return CliExport(c).run(".qvmx"); }},
        {.word = "export-xml",
         .options = viewOptions,
         .switches = {"from-start"},
         .words = Words::One,
         .wordName = "TARGET",
         .usage = {"export-xml FILE TARGET [--group GROUP] [--filter TEXT] [--from-start]"},
         .run = [](CliContext& c) { return CliExport(c).run(".xml"); }},
        {.word = "android-export",
         .options = {"to", "password-file", "password"},
         .words = Words::None,
         .usage = {"android-export FILE [--to TARGET] [--password-file F]",
                   "                        [--password P (unsafe: seen in the process list)]"},
         .run = [](CliContext& c) { return CliAndroid(c).exportFile(); }},
        {.word = "android-sync",
         .options = {"password-file", "password"},
         .words = Words::None,
         .usage = {"android-sync FILE [--yes] [--password-file F]",
                   "                      [--password P (unsafe: seen in the process list)]"},
         .run = [](CliContext& c) { return CliAndroid(c).synchronize(); }},
    };
}

// Maintenance rows. clear narrows its work with the same --group and --filter option names that
// list uses. The others take no words and only the switches every command shares.
QList<CliCommand> maintenanceCommands()
{
    return {
        {.word = "clear",
         .options = {"group", "filter"},
         .words = Words::None,
         .usage = {"clear FILE [--group GROUP] [--filter TEXT] [--yes]"},
         .run = [](CliContext& c) { return CliMaintenanceCommands(c).clear(); }},
        {.word = "cleanup",
         .words = Words::None,
         .usage = {"cleanup FILE"},
         .run = [](CliContext& c) { return CliMaintenanceCommands(c).cleanup(); }},
        {.word = "compress-pictures",
         .words = Words::None,
         .usage = {"compress-pictures FILE [--yes]"},
         .run = [](CliContext& c) { return CliMaintenanceCommands(c).compressPictures(); }},
        {.word = "repair",
         .words = Words::None,
         .usage = {"repair FILE [--yes]"},
         .run = [](CliContext& c) { return CliMaintenanceCommands(c).repair(); }},
    };
}

// The user's options, without a card file: the words are the key and value.
QList<CliCommand> optionCommands()
{
    // Both rows take no FILE and stay Unchecked. get reads an optional KEY and set reads a KEY and
    // a VALUE, both left to CliOptions.
    return {
        {.word = "options get",
         .takesFile = false,
         .usage = {"options get [KEY]"},
         .run = [](CliContext& c) { return CliOptions(c).get(); }},
        {.word = "options set",
         .takesFile = false,
         .usage = {"options set KEY VALUE"},
         .run = [](CliContext& c) { return CliOptions(c).set(); }},
    };
}

// search's WORDS are optional, so the row stays Unchecked. The last usage line explains the T
// format and, having its own indentation, is printed without the command prefix.
QList<CliCommand> searchCommands()
{
    return {
        {.word = "search",
         .options = {"created-after", "created-before", "modified-after", "modified-before", "size-from", "size-to",
                     "group", "filter", "results-group"},
         .switches = {"all", "no-title", "match-case", "whole-words"},
         .usage = {"search FILE [WORDS] [--all] [--no-title] [--match-case] [--whole-words]",
                   "                       [--created-after T] [--created-before T] [--modified-after T]",
                   "                       [--modified-before T] [--size-from N] [--size-to N]",
                   "                       [--group G] [--filter T] [--results-group NAME]",
                   "    T: yyyy-mm-dd (the whole day) or yyyy.mm.dd hh:mm[:ss]"},
         .run = [](CliContext& c) { return CliSearchCommand(c).run(); }},
    };
}

}  // namespace

// Built on the first call and kept for the program's life. A function-local static is initialized
// once, even across threads, so the returned reference stays valid.
const QList<CliCommand>& cliCommands()
{
    // The concatenation order is the order of the usage text. Words are unique across all rows, so
    // a lookup by word finds one row.
    static const QList<CliCommand> rows = fileCommands() + findCommands() + cardCommands() + groupCommands()
        + transferCommands() + maintenanceCommands() + optionCommands() + searchCommands();
    return rows;
}

// Only a row's first line gets the "  brevann-cli " prefix. For list, the output is "  brevann-cli
// list FILE [--group GROUP] ..." followed by its second line exactly as stored.
QString cliUsage()
{
    QString text = QStringLiteral("usage:\n");
    for (const CliCommand& row : cliCommands())
        for (qsizetype i = 0; i < row.usage.size(); ++i)
            text += (i == 0 ? QStringLiteral("  brevann-cli ") : QString()) + row.usage[i] + "\n";
    // These notes concern every command, so they follow the rows rather than belonging to one.
    text += QStringLiteral("Questions are answered No/Cancel unless --yes is given.\n");
    text += QStringLiteral("A protected FILE takes its password from --password-file F (first line),\n"
                           "or from the terminal without echo.\n");
    return text;
}

QStringList cliSwitches()
{
    // "yes" is seeded because every command takes it while no row lists it.
    QStringList switches{"yes"};
    // The split happens before the command is known, so a name listed as a switch by any row is
    // read without a value in every command. A row wanting that name to take a value would find
    // its value as a positional word. Repeats such as from-start or match-case are added once.
    for (const CliCommand& row : cliCommands())
        for (const QString& name : row.switches)
            if (!switches.contains(name))
                switches << name;
    return switches;
}

}  // namespace brevann
