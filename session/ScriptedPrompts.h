#pragma once

#include <QList>
#include <QVariant>
#include <deque>

#include "session/Prompts.h"

namespace brevann {

// Prompts for tests: records everything shown and answers from a queue.
// Confirmations take a bool answer (default false: the answer that changes
// nothing); input, password and file dialogs take a QString (an invalid
// QVariant cancels); show-once notices take a bool for "Don't show this
// again" and are always closed with OK.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString kind;  // "info", "warning", "error", "plain", "confirmWarning", ..., "showOnce", "input", ...
        QString caption;
        QString text;
    };

    void answer(const QVariant& value) { m_answers.push_back(value); }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    // The texts of everything shown of that kind.
    QStringList texts(const QString& kind) const;
    void clear() { m_shown.clear(); m_answers.clear(); }
    bool answersLeft() const { return !m_answers.empty(); }

    bool message(Kind kind, const QString& text, const QString& caption = {}) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value = {}) override;
    std::optional<QString> password(const QString& caption, const QString& prompt) override;
    std::optional<QString> saveFileName(const FileDialog& dialog) override;

    static QString kindName(Kind kind);

protected:
    void progressShow(const QString& caption, int maximum) override;
    bool presentShowOnce(const QString& noticeName, const QString& caption, const QString& text,
                         bool& dontShowAgain) override;

private:
    QVariant next();
    std::optional<QString> nextText();

    QList<Shown> m_shown;
    std::deque<QVariant> m_answers;
};

}  // namespace brevann
