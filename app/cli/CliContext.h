#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "app/cli/CliArgs.h"
#include "app/cli/CliPrompts.h"
#include "services/UserError.h"
#include "session/CardFileSession.h"
#include "settings/Options.h"
#include "store/Database.h"

namespace brevann {

struct CliCommand;

// What every command of brevann-cli works with: the parsed command line,
// the session on the card file FILE, its prompts and options, and the steps
// the commands share (opening the file, picking the cards or the view the
// options name, ending with the right exit code).
class CliContext {
public:
    explicit CliContext(const CliArgs& args);

    // The command found for the command line, FILE made absolute and the
    // positional words after it.
    void setCommand(const CliCommand& command, const QString& file, const QStringList& rest);

    const CliArgs& args() const { return m_args; }
    const QStringList& rest() const { return m_rest; }
    const QString& path() const { return m_path; }
    Options& options() { return m_options; }
    CliPrompts& prompts() { return m_prompts; }
    CardFileSession& session() { return m_session; }

    static void out(const QString& text);
    static void err(const QString& text);
    // A field of tab-separated output: backslash, tab, line breaks and NUL escaped.
    static QString tsvField(QString text);
    // The problem, if any, and the usage text on stderr; the exit code 2.
    static int usage(const QString& problem);
    // Refuses the options not named, with the usage text.
    bool known(const QStringList& names) const;
    // The answer to password questions from --password-file (its first
    // line) or --password (with a warning: every user sees it in the
    // process list); false after a usage error.
    bool takePassword();

    // Opens the file as the program does at start-up, without falling
    // back to another file: a file that cannot be opened is a failure.
    bool open();
    // Closes the file; 0 when the command did what it was asked and no
    // error was shown, else 1.
    int finish(bool ok);
    // The answer of the commands that make a card: the new current card's
    // uid, printed when one was made.
    bool printNewUid(bool made);
    // Runs the rest of a command on the open file: a database or file error
    // is shown and the command ends as failed.
    template <typename Step> int finishAfter(Step&& step)
    {
        try {
            step();
        } catch (const UserError& e) {
            m_prompts.showError(e.text());
            return finish(false);
        }
        return finish(true);
    }

    // A command line without a card to work on is wrong before any file
    // is opened.
    bool namesCard() const;
    // Exactly one --uid or --title, for the commands on one card.
    bool namesOneCard() const;
    // Makes the card --uid or --title names current.
    bool selectCard();
    // Shows the cards --group and --filter ask for: all cards unless a
    // group is named, whatever the file's start-up group.
    bool showAskedView();
    // A command over the cards of the asked view: opens the file, shows
    // the view and runs the step; a database error it throws is shown.
    template <typename Step> int onAskedView(Step&& step)
    {
        if (!open())
            return 1;
        if (!showAskedView())
            return finish(false);
        return finishAfter(std::forward<Step>(step));
    }
    // The group with exactly this title (a number title as typed, without
    // its stored U+00A0).
    bool findGroup(const QString& title, QString& uid);
    // A command on the one card named: opens the file, makes the card
    // current and runs the step, which says whether it succeeded.
    template <typename Step> int onCard(Step&& step)
    {
        if (!open())
            return 1;
        if (!selectCard())
            return finish(false);
        return finish(step());
    }
    // Selects the cards every --uid and --title names in the list of all
    // cards, the first current, as a user would before a command on the
    // selected cards.
    bool selectNamedCards();
    // A command on the cards named: checks that some are, opens the file,
    // selects them and runs the step, which says whether it succeeded.
    template <typename Step> int onNamedCards(Step&& step)
    {
        if (!namesCard())
            return usage(commandWord() + " needs --uid or --title");
        if (!open())
            return 1;
        if (!selectNamedCards())
            return finish(false);
        return finish(step());
    }

private:
    QString commandWord() const;
    std::optional<QStringList> namedCards();

    const CliArgs& m_args;
    const CliCommand* m_command = nullptr;
    QStringList m_rest;
    QString m_path;
    Options m_options = Options::fromUserSettings();
    CliPrompts m_prompts;
    CardFileSession m_session;
    bool m_passwordTaken = false;
};

}  // namespace brevann
