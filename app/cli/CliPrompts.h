#pragma once

#include <QStringList>

#include "import/text/DelimitedTextSettings.h"
#include "session/Prompts.h"

namespace brevann {

// Prompts of brevann-cli: every message goes to stderr with its text;
// questions are answered by the command-line flags. Without --yes the
// answer is the one that changes nothing (No, Cancel); the one exception is
// "Save your changes?" in File mode, answered Yes, because the command the
// user typed is the change to keep.
class CliPrompts : public Prompts {
public:
    explicit CliPrompts(bool answerYes) : m_yes(answerYes) { }

    bool message(Kind kind, const QString& text, const QString& caption = {}) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value = {}) override;
    // The password given by option; else asked on the terminal without
    // echo; without a terminal the dialog counts as cancelled. Never shown.
    std::optional<QString> password(const QString& caption, const QString& prompt) override;
    void setPassword(const std::optional<QString>& password) { m_password = password; }
    // The new password of encrypt: the one given by option, else typed
    // twice on the terminal; the fast mode as --fast says. An empty, too
    // long or mistyped one is refused with the Encrypt dialog's message.
    std::optional<NewPassword> newPassword() override;
    void setFastMode(bool fast) { m_fastMode = fast; }
    std::optional<QString> saveFileName(const FileDialog& dialog) override;

    // Duplicate titles are resolved by a preset answer to the "Duplicated
    // cards" dialog: a DuplicateDialog choice (the default, "Skip", changes
    // nothing), or "Rename to" with the proposed title; "Add to Group" with
    // a title (empty: unticked) where the dialog offers it; and "Do the same
    // with other duplicated cards".
    void setDuplicateChoice(int choice) { m_duplicateChoice = choice; }
    void setDuplicateRename(bool rename) { m_duplicateRename = rename; }
    void setDuplicateAddToGroup(const QString& groupTitle) { m_duplicateGroup = groupTitle; }
    void setDuplicateDoTheSame(bool doTheSame) { m_duplicateDoTheSame = doTheSame; }
    void resolveDuplicate(DuplicateDialog& dialog) override;

    // The answers to the text import wizard, from the text options of
    // `import`; what is not given stays as the wizard opens (the file's
    // guesses, every field, the first field the title).
    struct TextImport {
        std::optional<QChar> delimiter;
        std::optional<DelimitedTextSettings::TextQualifier> qualifier;
        bool noHeader = false;              // "First Row Contains Field Names" unchecked
        QString titleField;                 // a field name or a 1-based number
        std::optional<QStringList> fields;  // the field names to import
        bool includeFieldNames = false;
        bool noTitleField = false;  // "Include Title Field" unchecked
        bool keepEmpty = false;     // "Ignore Empty Lines" unchecked
    };
    void setTextImport(const TextImport& options) { m_textImport = options; }
    // Applies the options; a field that the first line does not name is an
    // error, and the wizard is cancelled.
    bool importTextWizard(DelimitedText& text) override;

    // The answers of the "Export to text file" and "Process cards" dialogs,
    // from the options of `export`.
    void setExportChoices(const TextExportOptions& text, const JoinOptions& join)
    {
        m_textExport = text;
        m_join = join;
    }
    bool exportTextOptions(TextExportOptions& options) override
    {
        options = m_textExport;
        return true;
    }
    bool selectCards(JoinOptions& options) override
    {
        options = m_join;
        return true;
    }

    // Number of errors shown so far.
    int errors() const { return m_errors; }

protected:
    bool presentShowOnce(const QString& noticeName, const QString& caption, const QString& text,
                         bool& dontShowAgain) override;

private:
    bool m_yes;
    int m_errors = 0;
    int m_duplicateChoice = DuplicateDialog::Skip;
    bool m_duplicateRename = false;
    QString m_duplicateGroup;
    bool m_duplicateDoTheSame = false;
    std::optional<QString> m_password;
    bool m_fastMode = false;
    TextImport m_textImport;
    TextExportOptions m_textExport;
    JoinOptions m_join;
};

}  // namespace brevann
