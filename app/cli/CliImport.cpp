#include "app/cli/CliImport.h"

#include <QFileInfo>

#include "app/cli/CliContext.h"
#include "services/FileHelpers.h"
#include "session/ImportRun.h"

namespace brevann {

int CliImport::run()
{
    if (!duplicateOptions())
        return 2;
    // The answer to the password dialog of protected old card files.
    if (!m_cli.takePassword())
        return 2;
    if (!textOptions())
        return 2;

    // The file dialog offers only files that exist: a missing source
    // stops the command before the card file is opened.
    QStringList sources;
    bool missing = false;
    for (const QString& source : m_cli.rest()) {
        const QString path = QFileInfo(source).absoluteFilePath();
        if (!QFileInfo(path).isFile()) {
            m_cli.prompts().showError(fileNotFoundText(path));
            missing = true;
        }
        sources << path;
    }
    if (missing)
        return 1;
    if (!m_cli.open())
        return 1;
    // Duplicates are looked for among all cards, and no start-up group
    // takes in the imported cards.
    CardFileSession& session = m_cli.session();
    session.selectAllTab();
    return m_cli.finishAfter([&] {
        // Counted by the run itself: another program may add cards meanwhile.
        const qint64 before = session.importer().cardsAdded();
        session.importer().ImportFiles(sources);
        CliContext::out(QString::number(session.importer().cardsAdded() - before) + " cards added\n");
    });
}

bool CliImport::duplicateOptions()
{
    using Dialog = Prompts::DuplicateDialog;
    // The answers of the "Duplicated cards" dialog, by their option words;
    // "rename" leaves the choices as the dialog starts them.
    struct Answer {
        const char* word;
        int choice;
        bool rename;
    };
    static const Answer answers[] = {
        {"keep-recent", Dialog::KeepMostRecent, false},
        {"overwrite", Dialog::Overwrite, false},
        {"skip", Dialog::Skip, false},
        {"add", Dialog::AddAsNewCard, false},
        {"rename", Dialog::KeepMostRecent, true},
    };
    const CliArgs& args = m_cli.args();
    CliPrompts& prompts = m_cli.prompts();
    const QString word = args.value("on-duplicate").value_or("skip");
    const Answer* answer = nullptr;
    for (const Answer& a : answers)
        if (word == QLatin1String(a.word))
            answer = &a;
    if (!answer) {
        CliContext::usage("--on-duplicate takes keep-recent, overwrite, skip, add or rename");
        return false;
    }
    prompts.setDuplicateChoice(answer->choice);
    prompts.setDuplicateRename(answer->rename);
    if (auto group = args.value("add-to-group")) {
        // A blank title would put the duplicates nowhere.
        if (group->trimmed().isEmpty()) {
            CliContext::usage("--add-to-group needs a group title");
            return false;
        }
        prompts.setDuplicateAddToGroup(*group);
    }
    prompts.setDuplicateDoTheSame(args.has("same-for-all"));
    return true;
}

bool CliImport::textOptions()
{
    const CliArgs& args = m_cli.args();
    CliPrompts::TextImport text;
    if (auto value = args.value("delimiter")) {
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
            CliContext::usage("--delimiter takes one character, tab, comma or semicolon");
            return false;
        }
    }
    if (auto value = args.value("qualifier")) {
        using Qualifier = DelimitedTextSettings::TextQualifier;
        if (*value == "none")
            text.qualifier = Qualifier::None;
        else if (*value == "double")
            text.qualifier = Qualifier::DoubleQuote;
        else if (*value == "single")
            text.qualifier = Qualifier::SingleQuote;
        else {
            CliContext::usage("--qualifier takes none, double or single");
            return false;
        }
    }
    text.noHeader = args.has("no-header");
    text.includeFieldNames = args.has("include-field-names");
    text.noTitleField = args.has("no-title-field");
    text.keepEmpty = args.has("keep-empty");
    if (auto value = args.value("title-field")) {
        if (value->isEmpty()) {
            CliContext::usage("--title-field needs a field name or number");
            return false;
        }
        text.titleField = *value;
    }
    if (auto value = args.value("fields")) {
        const QStringList names = value->split(QLatin1Char(','));
        for (const QString& name : names)
            if (name.trimmed().isEmpty()) {
                CliContext::usage("--fields needs field names separated by commas");
                return false;
            }
        text.fields = names;
    }
    // Without a field-name row the wizard offers none of these.
    if (text.noHeader) {
        for (const char* option : {"title-field", "fields", "include-field-names"})
            if (args.has(option)) {
                CliContext::usage(QStringLiteral("--no-header leaves no field names for --") + option);
                return false;
            }
    }
    m_cli.prompts().setTextImport(text);
    return true;
}

}  // namespace brevann
