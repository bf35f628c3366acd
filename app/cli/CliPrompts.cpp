/*
 * Answers the session's prompts on the command line: every message is written to stderr by
 * printErr, and each dialog is answered from values the command set beforehand (the --yes flag, a
 * password, the duplicate answer, the text wizard options, the export choices). Each answer is
 * printed after its question in brackets, so the output shows what was chosen. m_password is
 * shared by password and newPassword: a secret given or typed once answers every later password
 * question of the run. message counts the errors that errors() reports.
 */
#include "app/cli/CliPrompts.h"

#include <cstdio>

#include "app/cli/CliTerminal.h"
#include "import/text/DelimitedText.h"

namespace brevann {

namespace {

// A line end is added only when the text has none (LF or CR), so a text that already ends its line
// leaves no blank line; CliTerminal::write then turns CR into LF.
void printErr(const QString& text)
{
    const bool ended = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    CliTerminal::write(stderr, ended ? text : text + QLatin1Char('\n'));
}

}  // namespace

bool CliPrompts::message(Kind kind, const QString& text, const QString& caption)
{
    Q_UNUSED(caption);
    // Only errors are counted; every notice kind returns true as if OK was pressed.
    switch (kind) {
    case Kind::Error:
        ++m_errors;
        printErr(text);
        return true;
    case Kind::Info:
    case Kind::Warning:
    case Kind::Plain:
        printErr(text);
        return true;
    default:
        break;
    }
    // Only question kinds reach here; the save question is recognised by its exact text, so any
    // other wording of it is answered no without --yes.
    const bool answer = m_yes || text == QLatin1String("Save your changes?");
    printErr(text + (answer ? " [yes]" : " [no]"));
    return answer;
}

// Nothing can be typed into an input box, so every one counts as cancelled.
std::optional<QString> CliPrompts::inputBox(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

std::optional<QString> CliPrompts::password(const QString&, const QString& prompt)
{
    // One run works on one file: what was typed answers the later
    // questions for it too (decrypt asks again after the open).
    if (!m_password)
        m_password = CliTerminal::readSecret(prompt);
    return m_password;
}

std::optional<Prompts::NewPassword> CliPrompts::newPassword()
{
    // A password already known (from setPassword or an earlier prompt) skips typing and confirming
    // but still meets the empty and length checks below.
    std::optional<QString> typed = m_password;
    if (!typed) {
        typed = CliTerminal::readSecret("Enter password:");
        // readSecret gives nullopt without a terminal or at end of input; only the first case gets
        // an error message, while Ctrl+D on a terminal cancels quietly.
        if (!typed) {
            if (!CliTerminal::isInteractive())
                message(Kind::Error, "A password is needed: give --password-file F, or run on a terminal.");
            return std::nullopt;
        }
        // If the confirmation is ended with Ctrl+D, readSecret gives nullopt, which differs from
        // typed and is reported as a mismatch.
        if (CliTerminal::readSecret("Confirm password:") != typed) {
            message(Kind::Error, "The passwords you typed do not match. Please type and confirm password again.");
            return std::nullopt;
        }
    }
    if (typed->isEmpty()) {
        message(Kind::Error, "The password can not be empty. Please type and confirm password again.");
        return std::nullopt;
    }
    // The length counts QString UTF-16 units: 80 passes, 81 is refused.
    if (typed->size() > 80) {
        message(Kind::Error, "Passwords are case sensitive and cannot be longer than 80 characters.");
        return std::nullopt;
    }
    // Asked once: the command checks it before the file is opened, the
    // session takes it again to protect the file.
    m_password = typed;
    return NewPassword{*typed, m_fastMode};
}

// No file dialog can be shown, so every save question counts as cancelled.
std::optional<QString> CliPrompts::saveFileName(const FileDialog&)
{
    return std::nullopt;
}

void CliPrompts::resolveDuplicate(DuplicateDialog& dialog)
{
    dialog.rename = m_duplicateRename;
    dialog.choice = m_duplicateChoice;
    // A box the dialog does not offer cannot be ticked.
    dialog.addToGroup = !m_duplicateGroup.isEmpty() && dialog.addToGroupEnabled();
    if (dialog.addToGroup)
        dialog.addToGroupTitle = m_duplicateGroup;
    dialog.doTheSame = m_duplicateDoTheSame;

    // The printed answer mirrors the fields just set: with rename, "Rename to" and the dialog's
    // proposed title; else the choice's text by index, empty when the index is out of range; then
    // the group and "do the same" parts when ticked.
    QString answer;
    if (dialog.rename) {
        answer = "Rename to " + dialog.renameTo;
    } else {
        const QStringList texts = DuplicateDialog::choiceTexts();
        answer = dialog.choice >= 0 && dialog.choice < texts.size() ? texts[dialog.choice] : QString();
    }
    if (dialog.addToGroup)
        answer += "; Add to Group " + dialog.addToGroupTitle;
    if (dialog.doTheSame)
        answer += "; Do the same with other duplicated cards";
    printErr("Card with title " + dialog.title + " already exists [" + answer + "]");
}

namespace {

// The field of that name; failing an exact match, the one that matches
// without its surrounding blanks (a file may write "Name, Phone").
int fieldIndex(const QStringList& names, const QString& wanted)
{
    // An exact match wins, so a name that really carries blanks is found first; with names "Name"
    // and " Phone", wanting "Phone" fails exactly and the trimmed loop returns 1.
    const qsizetype exact = names.indexOf(wanted);
    if (exact >= 0)
        return int(exact);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].trimmed() == wanted.trimmed())
            return int(i);
    return -1;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

bool CliPrompts::importTextWizard(DelimitedText& text)
{
    using Choice = DelimitedTextSettings::DelimiterChoice;
    using Qualifier = DelimitedTextSettings::TextQualifier;
    DelimitedTextSettings& s = text.settings();
    const TextImport& o = m_textImport;

    // Semicolon, comma and tab select their own choices; any other character selects Other and is
    // stored as the delimiter.
    if (o.delimiter) {
        const QChar d = *o.delimiter;
        if (d == QLatin1Char(';'))
            s.chooseDelimiter(Choice::Semicolon);
        else if (d == QLatin1Char(','))
            s.chooseDelimiter(Choice::Comma);
        else if (d == QLatin1Char('\t'))
            s.chooseDelimiter(Choice::Tab);
        else {
            s.chooseDelimiter(Choice::Other);
            s.delimiter = d;
        }
    }
    if (o.qualifier)
        s.qualifier = *o.qualifier;
    if (o.noHeader)
        s.firstRowHasFieldNames = false;

    // As the field page starts: every field checked, the first the title.
    const QStringList names = text.fieldNames();
    s.fieldChecked = QList<bool>(names.size(), true);
    s.titleField = 0;
    const QString known = names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
    if (o.fields) {
        // With --fields only the named fields end up checked, starting from none; naming one twice
        // just checks it again.
        s.fieldChecked = QList<bool>(names.size(), false);
        for (const QString& name : *o.fields) {
            const int index = fieldIndex(names, name);
            if (index < 0) {
                message(Kind::Error, "the first line names no field " + quoted(name) + " (fields: " + known + ")");
                return false;
            }
            s.fieldChecked[index] = true;
        }
    }
    if (!o.titleField.isEmpty()) {
        // The title field is looked up by name first, then as a 1-based number within range: with
        // fields Name and Phone, "2" gives index 1 (Phone) unless a field is literally named "2".
        int index = fieldIndex(names, o.titleField);
        bool isNumber = false;
        const int number = o.titleField.toInt(&isNumber);
        if (index < 0 && isNumber && number >= 1 && number <= names.size())
            index = number - 1;
        if (index < 0) {
            message(Kind::Error, "the first line names no field " + quoted(o.titleField) + " (fields: " + known + ")");
            return false;
        }
        // The wizard offers only a field that is imported as the title.
        if (!s.isFieldChecked(index)) {
            message(Kind::Error, "the title field " + quoted(names[index]) + " is not among --fields");
            return false;
        }
        // titleField stays 0 when no title field was given, the first field as the wizard opens.
        s.titleField = index;
    }
    s.includeFieldNames = o.includeFieldNames;
    s.includeTitleField = !o.noTitleField;
    s.ignoreEmptyLines = !o.keepEmpty;

    // What the wizard was answered, as the duplicate question shows it.
    QString delimiter;
    // The tab is spelled out because it would not show inside the quotes.
    if (s.delimiter == QLatin1Char('\t'))
        delimiter = QStringLiteral("tab");
    else
        delimiter = quoted(QString(s.delimiter));
    QString qualifier = QStringLiteral("none");
    if (s.qualifier == Qualifier::DoubleQuote)
        qualifier = QStringLiteral("double");
    else if (s.qualifier == Qualifier::SingleQuote)
        qualifier = QStringLiteral("single");
    QString answer = "delimiter " + delimiter + "; qualifier " + qualifier;
    // A title field is shown only when the first row gives names and there is at least one;
    // value() yields an empty name for an index out of range.
    if (s.firstRowHasFieldNames && !names.isEmpty())
        answer += "; title field " + quoted(names.value(s.titleField));
    else
        answer += QStringLiteral("; no field names");
    printErr("Import text file [" + answer + "]");
    return true;
}

// dontShowAgain is left untouched, so nothing changes in the stored choice.
bool CliPrompts::presentShowOnce(const QString&, const QString&, const QString& text, bool&)
{
    printErr(text);
    // Not closed with OK: the choice stored by the desktop program stays.
    return false;
}

}  // namespace brevann
