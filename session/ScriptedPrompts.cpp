/*
 * Answers Prompts calls from queued values and records each call as a Shown entry of kind, caption
 * and text, for tests to inspect afterward. Messages, inputs, passwords, the new-password dialog,
 * duplicate dialogs and show-once notices draw from one shared QVariant queue in call order.
 * Answers must therefore be queued in the order the code under test asks. The text wizard, text
 * export and card selection dialogs each have a queue of their own. An empty shared queue yields
 * an invalid QVariant, which reads as false, as a cancel or as Skip, depending on the dialog.
 */
#include "session/ScriptedPrompts.h"

#include <QVariantMap>

#include "import/text/DelimitedText.h"

namespace brevann {

QString ScriptedPrompts::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Info:
        return "info";
    case Kind::Warning:
        return "warning";
    case Kind::Error:
        return "error";
    case Kind::Plain:
        return "plain";
    case Kind::ConfirmWarning:
        return "confirmWarning";
    case Kind::ConfirmInfo:
        return "confirmInfo";
    case Kind::ConfirmOkCancel:
        return "confirmOkCancel";
    case Kind::ConfirmYesNo:
        return "confirmYesNo";
    }
    // Reached only for a value outside the enum, which then records as an empty kind.
    return {};
}

QStringList ScriptedPrompts::texts() const
{
    QStringList list;
    for (const Shown& s : m_shown)
        list << s.text;
    return list;
}

QStringList ScriptedPrompts::messages() const
{
    QStringList list;
    // Progress entries are left out here but kept by texts().
    for (const Shown& s : m_shown)
        if (s.kind != "progress")
            list << s.kind + ": " + s.text;
    return list;
}

QStringList ScriptedPrompts::texts(const QString& kind) const
{
    QStringList list;
    for (const Shown& s : m_shown)
        if (s.kind == kind)
            list << s.text;
    return list;
}

QVariant ScriptedPrompts::next()
{
    // An empty queue gives an invalid QVariant, which callers read as false or as a cancel.
    if (m_answers.empty())
        return {};
    QVariant v = m_answers.front();
    m_answers.pop_front();
    return v;
}

std::optional<QString> ScriptedPrompts::nextText()
{
    const QVariant v = next();
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

bool ScriptedPrompts::message(Kind kind, const QString& text, const QString& caption)
{
    m_shown.append({kindName(kind), caption, text});
    // Plain notices take no answer from the queue; only the confirmations below consume one.
    switch (kind) {
    case Kind::Info:
    case Kind::Warning:
    case Kind::Error:
    case Kind::Plain:
        return true;
    default:
        // An empty queue reads as false, meaning Cancel or No.
        return next().toBool();
    }
}

std::optional<QString> ScriptedPrompts::inputBox(const QString& caption, const QString& prompt, const QString&)
{
    // The proposed value is not recorded and plays no part in the answer.
    m_shown.append({"input", caption, prompt});
    return nextText();
}

std::optional<QString> ScriptedPrompts::password(const QString& caption, const QString& prompt)
{
    m_shown.append({"password", caption, prompt});
    return nextText();
}

std::optional<Prompts::NewPassword> ScriptedPrompts::newPassword()
{
    m_shown.append({"newPassword", "Encrypt file", "Enter password:"});
    const QVariant v = next();
    if (!v.isValid())
        return std::nullopt;
    const QVariantMap map = v.toMap();
    // Missing keys give an empty password and the normal mode.
    return NewPassword{map.value("password").toString(), map.value("alternative").toBool()};
}

std::optional<QString> ScriptedPrompts::saveFileName(const FileDialog& dialog)
{
    // Folder and file name are joined as they are, with no separator added.
    m_shown.append({"saveFile", dialog.title, dialog.folder + dialog.fileName});
    return nextText();
}

QVariant ScriptedPrompts::duplicateAnswer(int choice, bool doTheSame, const QString& renameTo,
                                          const QString& addToGroup)
{
    QVariantMap map;
    map["choice"] = choice;
    map["doTheSame"] = doTheSame;
    // Null strings leave their key out, which resolveDuplicate reads as the box left unticked.
    if (!renameTo.isNull())
        map["rename"] = renameTo;
    if (!addToGroup.isNull())
        map["addToGroup"] = addToGroup;
    return map;
}

void ScriptedPrompts::resolveDuplicate(DuplicateDialog& dialog)
{
    m_shown.append({"duplicate", "Duplicated cards", dialog.title});
    // Recorded before the answer changes it, so duplicateDialogs shows each dialog as it was
    // offered.
    m_duplicates.append(dialog);
    const QVariant v = next();
    // Any answer that is not a map, including none, is consumed and means Skip without a rename.
    if (v.typeId() != QMetaType::QVariantMap) {
        dialog.rename = false;
        dialog.choice = DuplicateDialog::Skip;
        return;
    }
    const QVariantMap map = v.toMap();
    dialog.choice = map.value("choice").toInt();
    dialog.doTheSame = map.value("doTheSame").toBool();
    dialog.rename = map.contains("rename");
    // The key alone ticks "Rename to"; an empty value keeps the proposed title.
    if (dialog.rename && !map.value("rename").toString().isEmpty())
        dialog.renameTo = map.value("rename").toString();
    dialog.addToGroup = map.contains("addToGroup");
    // In the same way, an empty group title keeps the default group.
    if (dialog.addToGroup && !map.value("addToGroup").toString().isEmpty())
        dialog.addToGroupTitle = map.value("addToGroup").toString();
}

void ScriptedPrompts::cancelTextWizard()
{
    // Queues one answer that cancels the next wizard without touching its settings.
    answerTextWizard([](DelimitedText&) { return false; });
}

namespace {

// Takes the next answer of a dialog's queue: OK with the queued choices,
// Cancel for nullopt, OK as opened when none is queued.
template <typename Options> bool takeDialogAnswer(std::deque<std::optional<Options>>& answers, Options& options)
{
    // With no queued answer the dialog is confirmed with the options as they came in.
    if (answers.empty())
        return true;
    const std::optional<Options> answer = answers.front();
    answers.pop_front();
    if (!answer)
        return false;
    options = *answer;
    return true;
}

}  // namespace

bool ScriptedPrompts::exportTextOptions(TextExportOptions& options)
{
    // Counted even when no answer is queued.
    ++m_textExportDialogs;
    return takeDialogAnswer(m_textExportAnswers, options);
}

bool ScriptedPrompts::selectCards(JoinOptions& options)
{
    ++m_selectCardsDialogs;
    return takeDialogAnswer(m_selectCardsAnswers, options);
}

bool ScriptedPrompts::importTextWizard(DelimitedText& text)
{
    // Shown with the first source line, the one the defaults come from.
    const QStringList lines = text.previewLines();
    m_shown.append({"importText", "Import text file", lines.isEmpty() ? QString() : lines.first()});
    // The settings are kept before the answer can change them.
    m_textWizards.append(text.settings());
    if (m_textWizardAnswers.empty())
        return true;
    const TextWizardAnswer answer = std::move(m_textWizardAnswers.front());
    m_textWizardAnswers.pop_front();
    // The answer may change the text's settings before it returns Finish or Cancel.
    return answer(text);
}

void ScriptedPrompts::progressShow(const QString& caption, int maximum)
{
    // Called only for active runs, so a run under its threshold leaves no progress entry.
    m_shown.append({"progress", caption, QString::number(maximum)});
}

bool ScriptedPrompts::presentShowOnce(const QString& noticeName, const QString& caption, const QString& text,
                                      bool& dontShowAgain)
{
    m_shown.append({"showOnce", caption, text});
    Q_UNUSED(noticeName);
    // An empty queue leaves the box unticked.
    dontShowAgain = next().toBool();
    // The notice is always closed with OK, so showOnce stores the choice every time.
    return true;
}

}  // namespace brevann
