/*
 * Answers the program's prompts without a window: every message goes to standard error through
 * printErr, and questions and the duplicate dialog get answers fixed beforehand on the object.
 * Error messages are counted, so a caller can judge a run by errors() afterwards.
 */
#include "app/CliPrompts.h"

#include <cstdio>

namespace brevann {

namespace {

// Ends every message with exactly one newline style: CRLF pairs become LF, and a missing final
// newline is added.
void printErr(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    std::fputs(out.toUtf8().constData(), stderr);
}

}  // namespace

bool CliPrompts::message(Kind kind, const QString& text, const QString& caption)
{
    Q_UNUSED(caption);
    switch (kind) {
    case Kind::Error:
        // Counted before printing, so errors() covers every error shown, whatever the caller does
        // with the return value.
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
    // Any other kind is a question: yes with --yes, and otherwise yes only for this exact save
    // question. The chosen answer is printed after the text.
    const bool answer = m_yes || text == QLatin1String("Save your changes?");
    printErr(text + (answer ? " [yes]" : " [no]"));
    return answer;
}

std::optional<QString> CliPrompts::inputBox(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

std::optional<QString> CliPrompts::password(const QString&, const QString&)
{
    return std::nullopt;
}

std::optional<QString> CliPrompts::saveFileName(const FileDialog&)
{
    return std::nullopt;
}

void CliPrompts::resolveDuplicate(DuplicateDialog& dialog)
{
    // Copies the answers set up beforehand into the dialog, then prints them the way the dialog
    // would show them.
    dialog.rename = m_duplicateRename;
    dialog.choice = m_duplicateChoice;
    // A box the dialog does not offer cannot be ticked.
    dialog.addToGroup = !m_duplicateGroup.isEmpty() && dialog.addToGroupEnabled();
    if (dialog.addToGroup)
        dialog.addToGroupTitle = m_duplicateGroup;
    dialog.doTheSame = m_duplicateDoTheSame;

    QString answer;
    if (dialog.rename) {
        answer = "Rename to " + dialog.renameTo;
    } else {
        const QStringList texts = DuplicateDialog::choiceTexts();
        // A choice outside the dialog's choice texts prints as an empty answer.
        answer = dialog.choice >= 0 && dialog.choice < texts.size() ? texts[dialog.choice] : QString();
    }
    if (dialog.addToGroup)
        answer += "; Add to Group " + dialog.addToGroupTitle;
    if (dialog.doTheSame)
        answer += "; Do the same with other duplicated cards";
    printErr("Card with title " + dialog.title + " already exists [" + answer + "]");
}

bool CliPrompts::presentShowOnce(const QString&, const QString&, const QString& text, bool&)
{
    // The text is still printed, so the message is seen once per run.
    printErr(text);
    // Not closed with OK: the choice stored by the desktop program stays.
    return false;
}

}  // namespace brevann
