// brevann-cli: the card-file core without windows.

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "app/CliPrompts.h"
#include "document/CardDocument.h"
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "session/CardsXmlExport.h"
#include "session/Importer.h"
#include "session/V4Export.h"
#include "settings/Options.h"
#include "store/CommaText.h"
#include "store/Database.h"
#include "store/Folders.h"
#include "store/StoredText.h"

using namespace brevann;

namespace {

// Printed to standard error by usage(), after the problem line if there is one.
const char* const kUsage =
    "usage:\n"
    "  brevann-cli new FILE [--yes]\n"
    "  brevann-cli sample-path\n"
    "  brevann-cli add FILE TITLE [--text TEXT]\n"
    "  brevann-cli list FILE [--group GROUP] [--filter TEXT] [--from-start]\n"
    "                        [--sort Title|Created|Modified|iconID] [--descending] [--tsv]\n"
    "  brevann-cli show FILE (--uid UID | --title TITLE)\n"
    "  brevann-cli set FILE (--uid UID | --title TITLE) [--new-title T] [--phone P] [--location L]\n"
    "                       [--color N | --no-color] [--icon N] [--lock | --unlock]\n"
    "  brevann-cli new-card FILE TITLE [--group GROUP]\n"
    "  brevann-cli duplicate FILE (--uid UID | --title TITLE) NEW_TITLE\n"
    "  brevann-cli delete FILE (--uid UID | --title TITLE)...\n"
    "  brevann-cli lock FILE (--uid UID | --title TITLE)...\n"
    "  brevann-cli unlock FILE (--uid UID | --title TITLE)...\n"
    "  brevann-cli copy FILE (--uid UID | --title TITLE)...\n"
    "  brevann-cli groups FILE\n"
    "  brevann-cli group add FILE TITLE\n"
    "  brevann-cli group delete FILE TITLE\n"
    "  brevann-cli group assign FILE GROUP (--uid UID | --title TITLE)...\n"
    "  brevann-cli group remove FILE GROUP (--uid UID | --title TITLE)...\n"
    "  brevann-cli bookmarks FILE\n"
    "  brevann-cli bookmark set FILE N (--uid UID | --title TITLE)\n"
    "  brevann-cli import FILE SOURCE... [--on-duplicate keep-recent|overwrite|skip|add|rename]\n"
    "                        [--same-for-all] [--add-to-group GROUP] [--password P]\n"
    "                        text files: [--delimiter C|tab|comma|semicolon] [--qualifier none|double|single]\n"
    "                        [--no-header] [--title-field NAME|N] [--fields A,B,...] [--include-field-names]\n"
    "                        [--no-title-field] [--keep-empty]\n"
    "  brevann-cli export-qvmx FILE TARGET [--group GROUP] [--filter TEXT] [--from-start]\n"
    "  brevann-cli export-xml FILE TARGET [--group GROUP] [--filter TEXT] [--from-start]\n"
    "Questions are answered No/Cancel unless --yes is given.\n";

// No newline is added here; every caller ends its own lines.
void out(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

void err(const QString& text)
{
    std::fputs((text + "\n").toUtf8().constData(), stderr);
}

// The command line: positional words and --name [value] options.
class Args {
public:
    // Words after "--" with a name are options. A name in the flag list takes no value; any other
    // takes the next word whatever it is, so "--text --yes" gives the text "--yes". A bare "--" is
    // kept as a positional word. Only the last word can lack a value, so at most one error is set.
    Args(const QStringList& words, const QStringList& flags) : m_flags(flags)
    {
        for (int i = 0; i < words.size(); ++i) {
            const QString& w = words[i];
            if (w.startsWith(QLatin1String("--")) && w.size() > 2) {
                const QString name = w.mid(2);
                if (m_flags.contains(name)) {
                    m_options.append({name, QString()});
                } else if (i + 1 < words.size()) {
                    m_options.append({name, words[++i]});
                } else {
                    m_error = "option " + w + " needs a value";
                }
            } else {
                m_positional.append(w);
            }
        }
    }
    QString error() const { return m_error; }
    const QStringList& positional() const { return m_positional; }
    // True for an option given with or without a value.
    bool has(const QString& name) const
    {
        for (const auto& o : m_options)
            if (o.first == name)
                return true;
        return false;
    }
    // The first occurrence wins: "--uid a --uid b" gives "a". Use all() when repeats matter.
    std::optional<QString> value(const QString& name) const
    {
        for (const auto& o : m_options)
            if (o.first == name)
                return o.second;
        return std::nullopt;
    }
    // Every value of the named options, in command-line order.
    QList<QPair<QString, QString>> all(const QStringList& names) const
    {
        QList<QPair<QString, QString>> list;
        for (const auto& o : m_options)
            if (names.contains(o.first))
                list.append(o);
        return list;
    }
    // Each option not in the list, with its "--" prefix, repeated as often as it was given.
    QStringList unknown(const QStringList& known) const
    {
        QStringList list;
        for (const auto& o : m_options)
            if (!known.contains(o.first))
                list << "--" + o.first;
        return list;
    }

private:
    // Option names that never take a value.
    QStringList m_flags;
    QStringList m_positional;
    QList<QPair<QString, QString>> m_options;
    QString m_error;
};

// Backslashes are doubled first; done later, they would also double the backslashes the other
// escapes add. "a<TAB>b" becomes "a\tb" as four characters, and a real backslash becomes two, so
// the two stay apart.
QString tsvField(QString text)
{
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    text.replace(QLatin1String("\t"), QLatin1String("\\t"));
    text.replace(QLatin1String("\n"), QLatin1String("\\n"));
    text.replace(QLatin1String("\r"), QLatin1String("\\r"));
    return text;
}

class Cli {
public:
    // Members are built in declaration order, so m_options and m_prompts exist before m_session is
    // built from them. --yes makes the prompts answer questions with yes.
    Cli(const Args& args) : m_args(args), m_prompts(args.has("yes")), m_session(m_prompts, m_options)
    {
        // A file that cannot be opened is a failure here, never a reason
        // to work on the sample file instead.
        m_session.setSampleFallback(false);
    }

    // The returned value is the exit status: 0 on success, 1 when the command failed, 2 for a
    // wrong command line.
    int run()
    {
        const QStringList& pos = m_args.positional();
        // A missing option value is reported before any command runs.
        if (!m_args.error().isEmpty())
            return usage(m_args.error());
        // The only command without a FILE; it must stand alone.
        if (pos.size() == 1 && pos[0] == "sample-path")
            return cmdSamplePath();
        if (pos.size() < 2)
            return usage({});
        // "group" and "bookmark" take a sub-command before the file.
        QString command = pos[0];
        qsizetype fileAt = 1;
        if (command == "group" || command == "bookmark") {
            command += " " + pos[1];
            fileAt = 2;
            if (pos.size() <= fileAt)
                return usage({});
        }
        // A relative FILE is resolved against the current directory before the session sees it.
        m_path = QFileInfo(pos[fileAt]).absoluteFilePath();
        // With "group add F T", pos is {group, add, F, T}, so fileAt is 2 and m_rest is {T}.
        m_rest = pos.mid(fileAt + 1);
        // Options of the commands that name cards; --uid and --title may be repeated.
        const QStringList cards{"yes", "uid", "title"};
        // Each command rejects unknown options with exit status 2 before it does anything else.
        if (command == "new")
            return known({"yes"}) ? cmdNew() : 2;
        if (command == "add")
            return known({"yes", "text"}) ? cmdAdd() : 2;
        if (command == "list")
            return known({"yes", "group", "filter", "from-start", "sort", "descending", "tsv"}) ? cmdList() : 2;
        if (command == "new-card")
            return known({"yes", "group"}) ? cmdNewCard() : 2;
        if (command == "duplicate")
            return known(cards) ? cmdDuplicate() : 2;
        if (command == "delete")
            return known(cards) ? cmdDelete() : 2;
        if (command == "lock" || command == "unlock")
            return known(cards) ? cmdLock(command == "lock") : 2;
        if (command == "copy")
            return known(cards) ? cmdCopy() : 2;
        if (command == "groups")
            return known({"yes"}) ? cmdGroups() : 2;
        if (command == "group add")
            return known({"yes"}) ? cmdGroupAdd() : 2;
        if (command == "group delete")
            return known({"yes"}) ? cmdGroupDelete() : 2;
        if (command == "group assign" || command == "group remove")
            return known(cards) ? cmdGroupMembers(command == "group assign") : 2;
        if (command == "bookmarks")
            return known({"yes"}) ? cmdBookmarks() : 2;
        if (command == "bookmark set")
            return known(cards) ? cmdBookmarkSet() : 2;
        if (command == "show")
            return known({"yes", "uid", "title"}) ? cmdShow() : 2;
        if (command == "import")
            return known({"yes", "on-duplicate", "same-for-all", "add-to-group", "password", "delimiter", "qualifier", "no-header",
                          "title-field", "fields", "include-field-names", "no-title-field", "keep-empty"})
                       ? cmdImport()
                       : 2;
        if (command == "export-qvmx" || command == "export-xml")
            return known({"yes", "group", "filter", "from-start"}) ? cmdExport(command == "export-xml") : 2;
        if (command == "set")
            return known({"yes", "uid", "title", "new-title", "phone", "location", "color", "no-color", "icon",
                          "lock", "unlock"})
                       ? cmdSet()
                       : 2;
        return usage("unknown command " + command);
    }

private:
    // Every usage error ends the run with status 2.
    int usage(const QString& problem)
    {
        if (!problem.isEmpty())
            err(problem);
        std::fputs(kUsage, stderr);
        return 2;
    }

    bool known(const QStringList& names)
    {
        const QStringList bad = m_args.unknown(names);
        if (bad.isEmpty())
            return true;
        usage("unknown option " + bad.join(", "));
        return false;
    }

    // Opens the file as the program does at start-up, without falling
    // back to another file: a file that cannot be opened is a failure.
    bool open()
    {
        // Also fails when the session ended up on another file than m_path. Closing here leaves no
        // file open after a failure.
        if (!m_session.Open_qvmdb(m_path, true, false) || m_session.dbFile() != m_path) {
            m_session.closeFile();
            return false;
        }
        return true;
    }

    // The file is closed on every path through a command that opened it. The run succeeds only
    // when the step succeeded and the prompts counted no error during the whole run, even one
    // reported by a step that then returned true.
    int finish(bool ok)
    {
        m_session.closeFile();
        return ok && m_prompts.errors() == 0 ? 0 : 1;
    }

    // Runs the rest of a command on the open file: a database error is
    // shown and the command ends as failed.
    template <typename Step>
    int finishAfter(Step&& step)
    {
        try {
            // Only DbError is caught here; any other exception leaves the command.
            step();
        } catch (const DbError& e) {
            m_prompts.showError(e.text());
            return finish(false);
        }
        return finish(true);
    }

    bool selectCard()
    {
        // --uid wins when both are given. A title is tried as typed, then as guardTitle changes
        // it.
        if (auto uid = m_args.value("uid")) {
            if (m_session.goToCardByUid(*uid))
                return true;
            m_prompts.showError("card " + *uid + " not found.");
            return false;
        }
        if (auto title = m_args.value("title")) {
            if (m_session.goToCardByTitle(*title) || m_session.goToCardByTitle(guardTitle(*title)))
                return true;
            m_prompts.showError("card \"" + *title + "\" not found.");
            return false;
        }
        m_prompts.showError("give --uid or --title");
        return false;
    }

    // A command line without a card to work on is wrong before any file
    // is opened.
    bool namesCard() const { return m_args.has("uid") || m_args.has("title"); }

    // Where the sample card file is (restored from the program folder first).
    int cmdSamplePath()
    {
        QString why;
        // No card file is opened; getSampleFile fills why when it gives no path.
        const QString path = getSampleFile(&why);
        if (path.isEmpty()) {
            m_prompts.showError(why);
            return 1;
        }
        out(path + "\n");
        return 0;
    }

    int cmdNew()
    {
        // An existing file is handed to createNewFile only with --yes.
        if (QFileInfo::exists(m_path) && !m_args.has("yes")) {
            m_prompts.showError("file \"" + m_path + "\" exists.");
            return 1;
        }
        // Fails too if the session did not end up on the file asked for.
        const bool ok = m_session.createNewFile(m_path) && m_session.dbFile() == m_path;
        return finish(ok);
    }

    int cmdAdd()
    {
        // Exactly one word must follow FILE; a title with spaces must be quoted.
        if (m_rest.size() != 1)
            return usage("add needs a TITLE");
        if (!open())
            return 1;
        // Without --text the card starts with empty text.
        const bool ok = m_session.AddNewCard(m_rest[0], m_args.value("text").value_or(QString()));
        if (ok)
            out(m_session.currentUid() + "\n");
        return finish(ok);
    }

    int cmdList()
    {
        // The position in this list is the value stored: Title 0, Created 1, Modified 2, iconID 3.
        // All option changes happen before open(), so they are in place for everything the session
        // then does.
        if (auto sort = m_args.value("sort")) {
            static const QStringList fields{"Title", "Created", "Modified", "iconID"};
            const int index = fields.indexOf(*sort);
            if (index < 0)
                return usage("--sort takes Title, Created, Modified or iconID");
            m_options.cb_SortCards = index;
        }
        if (m_args.has("descending"))
            m_options.chb_sortDescending = true;
        if (m_args.has("from-start"))
            m_options.chb_filterFromStart = true;
        if (!open())
            return 1;
        if (!showAskedView())
            return finish(false);
        const CardView& view = m_session.view();
        const bool tsv = m_args.has("tsv");
        QString text;
        for (int row = 0; row < view.count(); ++row) {
            if (!tsv) {
                // The plain listing prints each row's title as the view shows it.
                text += view.displayTitle(row) + "\n";
                continue;
            }
            CardRow card;
            const CardEntry& e = view.at(row);
            // In TSV mode a row whose card cannot be read is left out without a message.
            if (!m_session.file().readCard(e.rowid, e.uid, card))
                continue;
            // Columns: uid, title, created, modified, icon, locked (0 when unset), size, colour.
            // Only the text columns need escaping.
            text += QStringList{tsvField(card.uid), tsvField(card.title), tsvField(card.created),
                                tsvField(card.modified), QString::number(card.icon()),
                                card.locked ? QString::number(*card.locked) : QString("0"),
                                QString::number(card.c_size), QString::number(card.c_color)}
                        .join('\t') +
                    "\n";
        }
        out(text);
        return finish(true);
    }

    // Shows the cards --group and --filter ask for: all cards unless a
    // group is named, whatever the file's start-up group.
    bool showAskedView()
    {
        // An empty uid is given to selectGroup when --group is missing; an unknown group name
        // fails the command.
        QString group;
        if (auto title = m_args.value("group")) {
            if (!findGroup(*title, group))
                return false;
        }
        m_session.selectGroup(group);
        // The filter is set after the group, so it narrows the group just shown.
        if (auto filter = m_args.value("filter"))
            m_session.setFilterText(*filter);
        return true;
    }

    int cmdShow()
    {
        // Checked before open(), so a command line without a card never opens the file.
        if (!namesCard())
            return usage("give --uid or --title");
        if (!open())
            return 1;
        if (!selectCard())
            return finish(false);
        const CardRow* card = m_session.currentCard();
        QString text;
        // Text kept in cardB is preferred and turned into plain text; otherwise cardT is printed,
        // and a card with neither prints nothing.
        if (!card->cardB.isNull()) {
            try {
                text = CardDocument::plainTextOf(card->cardB);
            } catch (const DocumentError& e) {
                m_prompts.showError("card \"" + shownText(card->title) + "\": " + e.text());
                return finish(false);
            }
        } else if (!card->cardT.isNull()) {
            text = card->cardT;
        }
        // A trailing newline is added only to non-empty text that lacks one.
        out(text.endsWith('\n') || text.isEmpty() ? text : text + "\n");
        return finish(true);
    }

    int cmdSet()
    {
        // Every option is checked before the file is opened, so a bad value changes nothing.
        if (m_args.has("lock") && m_args.has("unlock"))
            return usage("--lock and --unlock exclude each other");
        if (m_args.has("color") && m_args.has("no-color"))
            return usage("--color and --no-color exclude each other");
        std::optional<int> color;
        if (auto c = m_args.value("color")) {
            bool ok = false;
            // Base 10 only: "--color 255" is accepted, "--color 0xff" is not.
            color = c->toInt(&ok);
            if (!ok)
                return usage("--color takes a decimal colour value");
        }
        std::optional<int> icon;
        if (auto i = m_args.value("icon")) {
            bool ok = false;
            icon = i->toInt(&ok);
            // -1 is the lowest icon number accepted; "--icon -2" is refused.
            if (!ok || *icon < -1)
                return usage("--icon takes a number from -1 on");
        }
        if (!namesCard())
            return usage("give --uid or --title");
        if (!open())
            return 1;
        if (m_session.isReadOnly()) {
            m_prompts.showError(m_path + " is read only.");
            return finish(false);
        }
        if (!selectCard())
            return finish(false);
        // The edits go into a copy that is stored once at the end.
        CardRow row = *m_session.currentCard();
        // --unlock is applied before the lock check, so "--unlock --new-title X" edits a locked
        // card; without it a locked card is refused. --lock is applied last, so the other edits
        // are stored with the lock.
        if (m_args.has("unlock"))
            row.locked = 0;
        else if (row.isLocked()) {
            m_prompts.showError("Card locked");
            return finish(false);
        }
        if (auto t = m_args.value("new-title"))
            row.title = *t;
        if (auto p = m_args.value("phone"))
            row.phoneNr = *p;
        if (auto l = m_args.value("location"))
            row.location = *l;
        if (color) {
            // The colour is kept as a "color" entry of the settings text, and settings are
            // replaced only when that entry changes.
            const QString next = setCommaTextValue(row.settings, "color", QString::number(*color));
            if (next != row.settings)
                row.settings = next;
        }
        if (m_args.has("no-color")) {
            const QString next = removeCommaTextValue(row.settings, "color");
            // Removing the last entry stores a null string, not an empty one.
            row.settings = next.isEmpty() ? QString() : next;
        }
        if (icon)
            row.iconID = *icon;
        if (m_args.has("lock"))
            row.locked = 1;
        const bool ok = m_session.storeCard(row);
        return finish(ok);
    }

    // ---- card and group commands

    // The group with exactly this title (a number title as typed, without
    // its stored U+00A0).
    bool findGroup(const QString& title, QString& uid)
    {
        // A database error and an unknown title are both reported here, so callers only finish the
        // command.
        CardFile::Group group;
        bool found = false;
        try {
            found = m_session.file().readGroupByTitle(title, group);
        } catch (const DbError& e) {
            m_prompts.showError(e.text());
            return false;
        }
        if (!found) {
            m_prompts.showError("group \"" + title + "\" not found.");
            return false;
        }
        uid = group.uid;
        return true;
    }

    // The uids of the cards the --uid and --title options name, in the order
    // given. Every one must exist: a missing card is reported before
    // anything changes.
    std::optional<QStringList> namedCards()
    {
        // Every name is looked up before anything changes; the first missing card stops the
        // lookup. A card named twice, as "--uid A --title T" with T the title of A, gives one uid.
        QStringList uids;
        try {
            for (const auto& [name, value] : m_args.all({"uid", "title"})) {
                CardRow row;
                bool found = false;
                if (name == "uid") {
                    found = m_session.file().readCardByUid(value, row);
                    if (!found)
                        m_prompts.showError("card " + value + " not found.");
                } else {
                    found = m_session.file().readCardByTitle(value, row) ||
                            m_session.file().readCardByTitle(guardTitle(value), row);
                    if (!found)
                        m_prompts.showError("card \"" + value + "\" not found.");
                }
                if (!found)
                    return std::nullopt;
                if (!uids.contains(row.uid))
                    uids.append(row.uid);
            }
        } catch (const DbError& e) {
            m_prompts.showError(e.text());
            return std::nullopt;
        }
        return uids;
    }

    // Selects the named cards in the list of all cards, the first current,
    // as a user would before a command on the selected cards.
    bool selectNamedCards()
    {
        const std::optional<QStringList> uids = namedCards();
        if (!uids)
            return false;
        // The list of all cards is shown first, so every named card can be found in it whatever
        // group the file starts with.
        m_session.selectAllTab();
        if (!m_session.goToCardInView(uids->first(), true)) {
            m_prompts.showError("card " + uids->first() + " not found.");
            return false;
        }
        for (const QString& uid : *uids)
            m_session.setRowSelected(m_session.view().rowOfUid(uid), true);
        return true;
    }

    int cmdNewCard()
    {
        if (m_rest.size() != 1)
            return usage("new-card needs a TITLE");
        if (!open())
            return 1;
        // With --group the group is shown before the card is added.
        if (auto title = m_args.value("group")) {
            // A new card joins the group that is shown.
            QString group;
            if (!findGroup(*title, group) || !m_session.selectGroup(group))
                return finish(false);
        }
        const bool ok = m_session.AddNewCard(m_rest[0]);
        if (ok)
            out(m_session.currentUid() + "\n");
        return finish(ok);
    }

    int cmdDuplicate()
    {
        if (m_rest.size() != 1)
            return usage("duplicate needs a NEW_TITLE");
        // Exactly one --uid or --title: repeats are refused.
        if (!namesCard() || m_args.all({"uid", "title"}).size() != 1)
            return usage("duplicate takes one --uid or --title");
        if (!open())
            return 1;
        if (!selectCard())
            return finish(false);
        // Prints the session's current uid after the clone.
        const bool ok = m_session.CloneCurrCard(m_rest[0]);
        if (ok)
            out(m_session.currentUid() + "\n");
        return finish(ok);
    }

    // Commands on several cards: the cards to work on are named.
    bool cardsCommandLine(const QString& command)
    {
        if (!m_rest.isEmpty()) {
            usage("unexpected " + m_rest.join(' '));
            return false;
        }
        if (!namesCard()) {
            usage(command + " needs --uid or --title");
            return false;
        }
        return true;
    }

    int cmdDelete()
    {
        if (!cardsCommandLine("delete"))
            return 2;
        if (!open())
            return 1;
        if (!selectNamedCards())
            return finish(false);
        // As the Delete key: no question; locked cards stay.
        m_session.DeleteSelectedCards();
        return finish(true);
    }

    int cmdLock(bool lock)
    {
        if (!cardsCommandLine(lock ? "lock" : "unlock"))
            return 2;
        if (!open())
            return 1;
        if (!selectNamedCards())
            return finish(false);
        // Applied to every selected card, the named ones.
        m_session.SetCardsLocked(lock);
        return finish(true);
    }

    int cmdCopy()
    {
        if (!cardsCommandLine("copy"))
            return 2;
        if (!open())
            return 1;
        if (!selectNamedCards())
            return finish(false);
        const bool ok = m_session.copySelectedCards();
        // Prints the session's transfer file after the copy.
        if (ok)
            out(m_session.transferFile() + "\n");
        return finish(ok);
    }

    int cmdGroups()
    {
        if (!m_rest.isEmpty())
            return usage("unexpected " + m_rest.join(' '));
        // Set before open(), so the group list is read already sorted or not.
        m_session.setSortGroupsByTitle(m_options.chb_groups_sort);
        if (!open())
            return 1;
        // Member counts are read inside finishAfter, so a database error there ends the command as
        // failed.
        return finishAfter([&] {
            QString text;
            for (const CardFile::Group& g : m_session.groups())
                text += tsvField(shownText(g.title)) + "\t" + QString::number(m_session.file().memberCount(g.uid)) +
                        "\n";
            out(text);
        });
    }

    int cmdGroupAdd()
    {
        if (m_rest.size() != 1)
            return usage("group add needs a TITLE");
        if (!open())
            return 1;
        CardFile::Group existing;
        bool exists = false;
        try {
            // A title already in use is refused before anything is added.
            exists = m_session.file().readGroupByTitle(m_rest[0], existing);
        } catch (const DbError& e) {
            m_prompts.showError(e.text());
            return finish(false);
        }
        if (exists) {
            m_prompts.showError("group \"" + m_rest[0] + "\" exists.");
            return finish(false);
        }
        // When AddNewGroup fails without reporting anything, a message is shown here; finish()
        // then fails the run only if the prompts counted an error.
        if (!m_session.AddNewGroup(m_rest[0]) && m_prompts.errors() == 0) {
            // The program adds nothing for a blank title, silently.
            m_prompts.showError("Group with empty title not added.");
        }
        return finish(true);
    }

    int cmdGroupDelete()
    {
        if (m_rest.size() != 1)
            return usage("group delete needs a TITLE");
        if (!open())
            return 1;
        QString group;
        // The group must exist; findGroup reports it otherwise.
        if (!findGroup(m_rest[0], group))
            return finish(false);
        m_session.deleteGroup(group);
        return finish(true);
    }

    int cmdGroupMembers(bool assign)
    {
        if (m_rest.size() != 1)
            return usage(QString("group ") + (assign ? "assign" : "remove") + " needs a GROUP");
        if (!namesCard())
            return usage("give --uid or --title");
        if (!open())
            return 1;
        QString group;
        // The group is looked up first, so an unknown group is reported before the cards are
        // selected.
        if (!findGroup(m_rest[0], group) || !selectNamedCards())
            return finish(false);
        if (assign)
            m_session.addSelectedCardsToGroup(group);
        else
            m_session.removeSelectedCardsFromGroup(group);
        return finish(true);
    }

    int cmdBookmarks()
    {
        if (!m_rest.isEmpty())
            return usage("unexpected " + m_rest.join(' '));
        if (!open())
            return 1;
        return finishAfter([&] {
            QString text;
            // One line per bookmark: number, card uid, card title. The title stays empty for an
            // empty uid or a card that is not found.
            for (const CardFile::Bookmark& b : m_session.bookmarks()) {
                CardRow card;
                const bool found = !b.uid.isEmpty() && m_session.file().readCardByUid(b.uid, card);
                text += QString::number(b.acNr) + "\t" + tsvField(b.uid) + "\t" +
                        (found ? tsvField(shownText(card.title)) : QString()) + "\n";
            }
            out(text);
        });
    }

    int cmdBookmarkSet()
    {
        // A single digit only: "10" and "-1" are refused.
        static const QRegularExpression digit("^[0-9]$");
        if (m_rest.size() != 1 || !digit.match(m_rest[0]).hasMatch())
            return usage("bookmark set needs a number N from 0 to 9");
        if (!namesCard() || m_args.all({"uid", "title"}).size() != 1)
            return usage("bookmark set takes one --uid or --title");
        if (!open())
            return 1;
        if (!selectCard())
            return finish(false);
        return finish(m_session.setBookmark(m_rest[0].toInt()));
    }

    // ---- import

    int cmdImport()
    {
        if (m_rest.isEmpty())
            return usage("import needs a SOURCE");
        using Dialog = Prompts::DuplicateDialog;
        // The answers of the "Duplicated cards" dialog, by their option words;
        // "rename" leaves the choices as the dialog starts them.
        struct Answer {
            const char* word;
            int choice;
            bool rename;
        };
        // Each option word maps to a dialog choice; "rename" keeps KeepMostRecent and sets the
        // rename box.
        static const Answer answers[] = {
            {"keep-recent", Dialog::KeepMostRecent, false}, {"overwrite", Dialog::Overwrite, false},
            {"skip", Dialog::Skip, false},                  {"add", Dialog::AddAsNewCard, false},
            {"rename", Dialog::KeepMostRecent, true},
        };
        // Without --on-duplicate, duplicates are skipped.
        const QString word = m_args.value("on-duplicate").value_or("skip");
        const Answer* answer = nullptr;
        for (const Answer& a : answers)
            if (word == QLatin1String(a.word))
                answer = &a;
        if (!answer)
            return usage("--on-duplicate takes keep-recent, overwrite, skip, add or rename");
        m_prompts.setDuplicateChoice(answer->choice);
        m_prompts.setDuplicateRename(answer->rename);
        if (auto group = m_args.value("add-to-group")) {
            // A blank title would put the duplicates nowhere.
            if (group->trimmed().isEmpty())
                return usage("--add-to-group needs a group title");
            m_prompts.setDuplicateAddToGroup(*group);
        }
        // --same-for-all ticks the box that applies the answer to all later duplicates.
        m_prompts.setDuplicateDoTheSame(m_args.has("same-for-all"));
        // The answer to the password dialog of protected old card files.
        m_prompts.setPassword(m_args.value("password"));
        if (!textImportOptions())
            return 2;

        // The file dialog offers only files that exist: a missing source
        // stops the command before the card file is opened.
        QStringList sources;
        bool missing = false;
        // All sources are checked and every missing one is reported before the command stops.
        for (const QString& source : m_rest) {
            const QString path = QFileInfo(source).absoluteFilePath();
            if (!QFileInfo(path).isFile()) {
                m_prompts.showError(fileNotFoundText(path));
                missing = true;
            }
            sources << path;
        }
        if (missing)
            return 1;
        if (!open())
            return 1;
        // Duplicates are looked for among all cards, and no start-up group
        // takes in the imported cards.
        m_session.selectAllTab();
        return finishAfter([&] {
            // The count is the change in the file's card count: 10 before and 13 after prints "3
            // cards added".
            const qint64 before = m_session.file().cardCount();
            m_session.importer().ImportFiles(sources);
            const qint64 after = m_session.file().cardCount();
            out(QString::number(after - before) + " cards added\n");
        });
    }

    // The answers to the text import wizard; false after a usage error.
    bool textImportOptions()
    {
        CliPrompts::TextImport text;
        if (auto value = m_args.value("delimiter")) {
            // The words are case-blind ("Tab" works); any other single character is used as typed.
            const QString word = value->toLower();
            if (word == "tab")
                text.delimiter = QLatin1Char('\t');
            else if (word == "comma")
                text.delimiter = QLatin1Char(',');
            else if (word == "semicolon")
                text.delimiter = QLatin1Char(';');
            // A blank or a control character never separates fields.
            else if (value->size() == 1 && value->at(0).unicode() > 0x20)
                text.delimiter = value->at(0);
            else {
                usage("--delimiter takes one character, tab, comma or semicolon");
                return false;
            }
        }
        if (auto value = m_args.value("qualifier")) {
            using Qualifier = DelimitedTextSettings::TextQualifier;
            // These words must be lower case, unlike the delimiter words.
            if (*value == "none")
                text.qualifier = Qualifier::None;
            else if (*value == "double")
                text.qualifier = Qualifier::DoubleQuote;
            else if (*value == "single")
                text.qualifier = Qualifier::SingleQuote;
            else {
                usage("--qualifier takes none, double or single");
                return false;
            }
        }
        text.noHeader = m_args.has("no-header");
        text.includeFieldNames = m_args.has("include-field-names");
        text.noTitleField = m_args.has("no-title-field");
        text.keepEmpty = m_args.has("keep-empty");
        if (auto value = m_args.value("title-field")) {
            if (value->isEmpty()) {
                usage("--title-field needs a field name or number");
                return false;
            }
            text.titleField = *value;
        }
        if (auto value = m_args.value("fields")) {
            // Empty parts are kept by the split, so "a,,b" and a trailing comma are refused, as
            // are blank names. Names are stored untrimmed.
            const QStringList names = value->split(QLatin1Char(','));
            for (const QString& name : names)
                if (name.trimmed().isEmpty()) {
                    usage("--fields needs field names separated by commas");
                    return false;
                }
            text.fields = names;
        }
        // Without a field-name row the wizard offers none of these.
        if (text.noHeader) {
            // Each of these needs a field-name row; a header-less import with one of them is a
            // usage error.
            for (const char* option : {"title-field", "fields", "include-field-names"})
                if (m_args.has(option)) {
                    usage(QStringLiteral("--no-header leaves no field names for --") + option);
                    return false;
                }
        }
        // The prompts give these answers when the text import wizard asks.
        m_prompts.setTextImport(text);
        return true;
    }

    // ---- export

    // Writes the cards of the asked view, as the export commands of the
    // window write the cards the list shows.
    int cmdExport(bool xml)
    {
        if (m_rest.size() != 1)
            return usage(QString(xml ? "export-xml" : "export-qvmx") + " needs a TARGET");
        // The target is made absolute before the file is opened.
        const QString target = QFileInfo(m_rest[0]).absoluteFilePath();
        if (m_args.has("from-start"))
            m_options.chb_filterFromStart = true;
        if (!open())
            return 1;
        if (!showAskedView())
            return finish(false);
        return finishAfter([&] {
            // The guard marks an export as running for as long as the lambda runs.
            ActivityGuard exporting(m_session.activity(), Activity::Export);
            int count = 0;
            if (xml) {
                // The XML count is what Export_xml returns.
                count = Export_xml(m_session, target);
            } else {
                QStringList uids;
                // The uids are taken in view order, so the file keeps the order the list shows.
                for (int row = 0; row < m_session.view().count(); ++row)
                    uids << m_session.rowUid(row);
                Export_qvmx(m_session, target, uids);
                count = int(uids.size());
            }
            out(QString::number(count) + " cards exported\n");
        });
    }

    // Refers to the Args in main, which outlives the Cli.
    const Args& m_args;
    QStringList m_rest;  // the positional words after FILE
    // Starts from the user's settings; list and export options change it before the file is
    // opened.
    Options m_options = Options::fromUserSettings();
    CliPrompts m_prompts;
    CardFileSession m_session;
    QString m_path;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("brevann");
    // Checked before the arguments are read: without encryption nothing runs and the status is 1.
    if (Database::cipherVersion().isEmpty()) {
        err("The database engine linked into this program cannot encrypt (PRAGMA cipher_version gave no "
            "answer); refusing to run, card files would be written in the clear.");
        return 1;
    }
    QStringList words = app.arguments();
    // The first argument is the program itself.
    words.removeFirst();
    // These options take no value; any other --name takes the next word as its value.
    const Args args(words, {"yes", "from-start", "descending", "tsv", "no-color", "lock", "unlock", "same-for-all",
                            "no-header", "include-field-names", "no-title-field", "keep-empty"});
    Cli cli(args);
    return cli.run();
}
