#pragma once

#include <QList>
#include <QVariant>
#include <deque>
#include <functional>

#include "import/text/DelimitedTextSettings.h"
#include "session/Prompts.h"

namespace brevann {

// Prompts for tests: records everything shown and answers from a queue.
// Confirmations take a bool answer (default false: the answer that changes
// nothing); input, password and file dialogs take a QString (an invalid
// QVariant cancels); show-once notices take a bool for "Don't show this
// again" and are always closed with OK. The duplicate-card dialog takes an
// answer made by duplicateAnswer (without one it answers "Skip"). The text
// import wizard takes answers from a queue of its own (without one it
// finishes with the file's default settings).
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString kind;  // "info", "warning", "error", "plain", "confirmWarning", ..., "showOnce", "input", ...
        QString caption;
        QString text;
    };

    void answer(const QVariant& value) { m_answers.push_back(value); }
    // An answer for the duplicate-card dialog: a choice, optionally "Rename
    // to" (renameTo not null; empty keeps the proposal), "Add to Group" with
    // a group title (not null) and "Do the same with other duplicated cards".
    static QVariant duplicateAnswer(int choice, bool doTheSame = false, const QString& renameTo = QString(),
                                    const QString& addToGroup = QString());
    // Every duplicate-card dialog shown, as it was offered.
    const QList<DuplicateDialog>& duplicateDialogs() const { return m_duplicates; }
    // An answer for the next text import wizard: it may change the text's
    // settings and returns true for Finish, false for Cancel.
    using TextWizardAnswer = std::function<bool(DelimitedText& text)>;
    void answerTextWizard(TextWizardAnswer answer) { m_textWizardAnswers.push_back(std::move(answer)); }
    void cancelTextWizard();
    // The settings every text import wizard opened with.
    const QList<DelimitedTextSettings>& textWizards() const { return m_textWizards; }
    // Answers for the next "Export to text file" and "Process cards"
    // dialogs: the choices to confirm with OK, or nullopt for Cancel.
    // Without one the dialog is confirmed as it opened.
    void answerTextExport(std::optional<TextExportOptions> answer) { m_textExportAnswers.push_back(answer); }
    void answerSelectCards(std::optional<JoinOptions> answer) { m_selectCardsAnswers.push_back(answer); }
    // How many of those dialogs were shown.
    int textExportDialogs() const { return m_textExportDialogs; }
    int selectCardsDialogs() const { return m_selectCardsDialogs; }
    // How the "Export to Android" dialogs are answered: the check boxes set
    // and OK, or Cancel when ok is false. Each one shown is recorded as kind
    // "androidExport"; a folder opened as kind "openFolder" with its path.
    void answerAndroidExport(bool ok, bool openFolder = false)
    {
        m_androidExportOk = ok;
        m_androidOpenFolder = openFolder;
    }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    // The texts of everything shown of that kind.
    QStringList texts(const QString& kind) const;
    // "kind: text" of every message shown; the progress window is no message.
    QStringList messages() const;
    void clear()
    {
        m_shown.clear();
        m_statuses.clear();
        m_answers.clear();
        m_duplicates.clear();
        m_textWizardAnswers.clear();
        m_textWizards.clear();
        m_textExportAnswers.clear();
        m_selectCardsAnswers.clear();
        m_textExportDialogs = 0;
        m_selectCardsDialogs = 0;
    }
    bool answersLeft() const { return !m_answers.empty(); }

    bool message(Kind kind, const QString& text, const QString& caption = {}) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value = {}) override;
    std::optional<QString> password(const QString& caption, const QString& prompt) override;
    // Takes a QVariantMap {"password", "alternative"}; an invalid QVariant cancels.
    std::optional<NewPassword> newPassword() override;
    std::optional<QString> saveFileName(const FileDialog& dialog) override;
    void resolveDuplicate(DuplicateDialog& dialog) override;
    bool importTextWizard(DelimitedText& text) override;
    bool exportTextOptions(TextExportOptions& options) override;
    bool selectCards(JoinOptions& options) override;
    bool androidExportDialog(AndroidExportDialog& dialog) override
    {
        m_shown.append({QStringLiteral("androidExport"), QStringLiteral("Export to Android"), QString()});
        dialog.openFolder = m_androidOpenFolder;
        return m_androidExportOk;
    }
    void openFolder(const QString& folder) override
    {
        m_shown.append({QStringLiteral("openFolder"), QString(), folder});
    }
    // Status texts are kept apart from the messages: nothing answers them.
    void showStatus(const QString& text) override { m_statuses.append(text); }
    const QStringList& statuses() const { return m_statuses; }

    static QString kindName(Kind kind);

protected:
    void progressShow(const QString& caption, int maximum) override;
    bool presentShowOnce(const QString& noticeName, const QString& caption, const QString& text,
                         bool& dontShowAgain) override;

private:
    QVariant next();
    std::optional<QString> nextText();

    QList<Shown> m_shown;
    QStringList m_statuses;
    std::deque<QVariant> m_answers;
    QList<DuplicateDialog> m_duplicates;
    std::deque<TextWizardAnswer> m_textWizardAnswers;
    QList<DelimitedTextSettings> m_textWizards;
    std::deque<std::optional<TextExportOptions>> m_textExportAnswers;
    std::deque<std::optional<JoinOptions>> m_selectCardsAnswers;
    int m_textExportDialogs = 0;
    int m_selectCardsDialogs = 0;
    bool m_androidExportOk = true;
    bool m_androidOpenFolder = false;
};

}  // namespace brevann
