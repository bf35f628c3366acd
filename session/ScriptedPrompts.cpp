#include "session/ScriptedPrompts.h"

namespace brevann {

QString ScriptedPrompts::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Info: return "info";
    case Kind::Warning: return "warning";
    case Kind::Error: return "error";
    case Kind::Plain: return "plain";
    case Kind::ConfirmWarning: return "confirmWarning";
    case Kind::ConfirmInfo: return "confirmInfo";
    case Kind::ConfirmOkCancel: return "confirmOkCancel";
    case Kind::ConfirmYesNo: return "confirmYesNo";
    }
    return {};
}

QStringList ScriptedPrompts::texts() const
{
    QStringList list;
    for (const Shown& s : m_shown)
        list << s.text;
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
    switch (kind) {
    case Kind::Info:
    case Kind::Warning:
    case Kind::Error:
    case Kind::Plain:
        return true;
    default:
        return next().toBool();
    }
}

std::optional<QString> ScriptedPrompts::inputBox(const QString& caption, const QString& prompt, const QString&)
{
    m_shown.append({"input", caption, prompt});
    return nextText();
}

std::optional<QString> ScriptedPrompts::password(const QString& caption, const QString& prompt)
{
    m_shown.append({"password", caption, prompt});
    return nextText();
}

std::optional<QString> ScriptedPrompts::saveFileName(const FileDialog& dialog)
{
    m_shown.append({"saveFile", dialog.title, dialog.folder + dialog.fileName});
    return nextText();
}

void ScriptedPrompts::progressShow(const QString& caption, int maximum)
{
    m_shown.append({"progress", caption, QString::number(maximum)});
}

bool ScriptedPrompts::presentShowOnce(const QString& noticeName, const QString& caption, const QString& text,
                                      bool& dontShowAgain)
{
    m_shown.append({"showOnce", caption, text});
    Q_UNUSED(noticeName);
    dontShowAgain = next().toBool();
    return true;
}

}  // namespace brevann
