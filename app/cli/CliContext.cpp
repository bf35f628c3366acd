/*
 * Holds what every command shares: the parsed arguments, the prompts object built from whether
 * --yes was given, the options, and a session over both. It also keeps the command, FILE and
 * remaining words that setCommand stores. Commands call takePassword before open. They then select
 * cards by --uid/--title or the view by --group/--filter, and end with finish. out writes to
 * stdout; err and usage write to stderr.
 */
#include "app/cli/CliContext.h"

#include <QFile>
#include <cstdio>

#include "app/cli/CliCommand.h"
#include "app/cli/CliCommands.h"
#include "app/cli/CliTerminal.h"
#include "store/FileCipher.h"
#include "store/StoredText.h"

namespace brevann {

CliContext::CliContext(const CliArgs& args) : m_args(args), m_prompts(args.has("yes")), m_session(m_prompts, m_options)
{
    // A file that cannot be opened is a failure here, never a reason
    // to work on the sample file instead.
    m_session.setSampleFallback(false);
}

void CliContext::setCommand(const CliCommand& command, const QString& file, const QStringList& rest)
{
    m_command = &command;
    m_path = file;
    m_rest = rest;
}

QString CliContext::commandWord() const
{
    return m_command ? m_command->word : QString();
}

void CliContext::out(const QString& text)
{
    CliTerminal::write(stdout, text);
}

void CliContext::err(const QString& text)
{
    CliTerminal::write(stderr, text + "\n");
}

// The backslash is escaped first so the escapes added after it are not doubled. "a<tab>b\c"
// becomes "a\tb\\c", which keeps a field on one line and free of real tabs.
QString CliContext::tsvField(QString text)
{
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    text.replace(QLatin1String("\t"), QLatin1String("\\t"));
    text.replace(QLatin1String("\n"), QLatin1String("\\n"));
    text.replace(QLatin1String("\r"), QLatin1String("\\r"));
    text.replace(QChar(0), QLatin1String("\\0"));
    return text;
}

// Writes the problem, if any, then the whole usage text, and returns 2, which callers pass on as
// the exit code of a command-line mistake.
int CliContext::usage(const QString& problem)
{
    if (!problem.isEmpty())
        err(problem);
    CliTerminal::write(stderr, cliUsage());
    return 2;
}

bool CliContext::known(const QStringList& names) const
{
    const QStringList bad = m_args.unknown(names);
    if (bad.isEmpty())
        return true;
    // Two unknown options give "unknown option --x, --y".
    usage("unknown option " + bad.join(", "));
    return false;
}

bool CliContext::takePassword()
{
    // Read once: the file is read, and a warning given, a single time.
    if (m_passwordTaken)
        return true;
    m_passwordTaken = true;
    const std::optional<QString> typed = m_args.value("password");
    const std::optional<QString> file = m_args.value("password-file");
    // Giving both is a usage error, so callers exit with 2.
    if (typed && file) {
        usage("give --password-file or --password, not both");
        return false;
    }
    if (typed) {
        err("warning: --password is visible to other users in the process list; use --password-file");
        m_prompts.setPassword(*typed);
    }
    if (file) {
        QFile source(*file);
        if (!source.open(QIODevice::ReadOnly)) {
            usage("--password-file: cannot read \"" + *file + "\": " + source.errorString());
            return false;
        }
        // Only the first line is read, and a trailing "\n" or "\r\n" is cut from it.
        QByteArray line = source.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        m_prompts.setPassword(QString::fromUtf8(line));
        // The raw bytes are overwritten once converted, so the line does not stay in this buffer.
        line.fill('\0');
    }
    return true;
}

bool CliContext::open()
{
    // Also a failure when the session ended on a file other than FILE. Together with the disabled
    // sample fallback, a command never goes on with another file.
    if (!m_session.Open_qvmdb(m_path, true, false) || m_session.dbFile() != m_path) {
        // Without a password to try (none given, no terminal to ask on)
        // nothing else has said why.
        if (m_prompts.errors() == 0 && FileCipher::isEncrypted(m_path))
            m_prompts.showError("Need valid password for this file");
        // Closed on failure, so nothing stays open once the command returns 1.
        m_session.closeFile();
        return false;
    }
    return true;
}

int CliContext::finish(bool ok)
{
    m_session.closeFile();
    // An error shown on the way makes the exit 1 even when the action itself reports success.
    return ok && m_prompts.errors() == 0 ? 0 : 1;
}

bool CliContext::printNewUid(bool made)
{
    if (made)
        out(m_session.currentUid() + "\n");
    return made;
}

bool CliContext::namesCard() const
{
    return m_args.has("uid") || m_args.has("title");
}

bool CliContext::namesOneCard() const
{
    // Counts pairs, not distinct cards: --uid A --uid A is two and is refused.
    return m_args.all({"uid", "title"}).size() == 1;
}

bool CliContext::selectCard()
{
    if (auto uid = m_args.value("uid")) {
        if (m_session.goToCardByUid(*uid))
            return true;
        m_prompts.showError("card " + *uid + " not found.");
        return false;
    }
    if (auto title = m_args.value("title")) {
        // The title is tried as typed, then in the form guardTitle gives it.
        if (m_session.goToCardByTitle(*title) || m_session.goToCardByTitle(guardTitle(*title)))
            return true;
        m_prompts.showError("card \"" + *title + "\" not found.");
        return false;
    }
    m_prompts.showError("give --uid or --title");
    return false;
}

bool CliContext::showAskedView()
{
    QString group;
    if (auto title = m_args.value("group")) {
        if (!findGroup(*title, group))
            return false;
    }
    // Runs even without --group, with an empty uid. The filter is set only when given.
    m_session.selectGroup(group);
    if (auto filter = m_args.value("filter"))
        m_session.setFilterText(*filter);
    return true;
}

bool CliContext::findGroup(const QString& title, QString& uid)
{
    CardFile::Group group;
    bool found = false;
    // A DbError from the read is shown and ends the lookup as a failure.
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
// given. Every one must exist: a missing card is reported before anything
// changes.
std::optional<QStringList> CliContext::namedCards()
{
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
                found = m_session.file().readCardByTitle(value, row)
                    || m_session.file().readCardByTitle(guardTitle(value), row);
                if (!found)
                    m_prompts.showError("card \"" + value + "\" not found.");
            }
            if (!found)
                return std::nullopt;
            // A card named twice, by uid and by title, is kept once, at its first place.
            if (!uids.contains(row.uid))
                uids.append(row.uid);
        }
    } catch (const DbError& e) {
        m_prompts.showError(e.text());
        return std::nullopt;
    }
    return uids;
}

bool CliContext::selectNamedCards()
{
    const std::optional<QStringList> uids = namedCards();
    if (!uids)
        return false;
    // The all tab is shown first and the first named card is made current. Then every named card's
    // row is selected, the first one included.
    m_session.selectAllTab();
    if (!m_session.goToCardInView(uids->first(), true)) {
        m_prompts.showError("card " + uids->first() + " not found.");
        return false;
    }
    for (const QString& uid : *uids)
        m_session.setRowSelected(m_session.view().rowOfUid(uid), true);
    return true;
}

}  // namespace brevann
