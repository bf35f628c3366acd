#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "session/Prompts.h"

class QWidget;

namespace brevann {

class Tf_progress;

// Turns a file dialog filter of "name|patterns|name|patterns" pairs (patterns
// separated by ';') into Qt's "name (patterns);;name (patterns)" form.
QString qtFileFilter(const QString& filter);

// The desktop program's prompts: modal dialogs over the main window.
class GuiPrompts : public Prompts {
public:
    explicit GuiPrompts(QWidget* mainWindow);
    ~GuiPrompts() override;

    bool message(Kind kind, const QString& text, const QString& caption = {}) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value = {}) override;
    std::optional<QString> password(const QString& caption, const QString& prompt) override;
    std::optional<NewPassword> newPassword() override;
    std::optional<QString> saveFileName(const FileDialog& dialog) override;
    void resolveDuplicate(DuplicateDialog& dialog) override;
    bool importTextWizard(DelimitedText& text) override;
    bool exportTextOptions(TextExportOptions& options) override;
    bool selectCards(JoinOptions& options) override;
    bool androidExportDialog(AndroidExportDialog& dialog) override;
    void openFolder(const QString& folder) override;
    void showStatus(const QString& text) override;

    // The files chosen in an Open dialog over folder (one unless several);
    // empty when cancelled. filter is in Qt's form; the dialog is titled
    // caption, or "Open" without one.
    QStringList openFileNames(const QString& folder, const QString& filter, bool several, const QString& caption = {});

    // The open progress window; null when none is shown.
    Tf_progress* progressWindow() const;

    static const QString applicationCaption;

protected:
    void progressShow(const QString& caption, int maximum) override;
    void progressUpdate(int value, const QString& caption) override;
    void progressProcessEvents() override;
    void progressPaintOnly() override;
    void progressHide() override;

    bool presentShowOnce(const QString& noticeName, const QString& caption, const QString& text,
                         bool& dontShowAgain) override;

private:
    QPointer<QWidget> m_mainWindow;
    // Guarded: the window is a child of the main window, which may go first.
    QPointer<Tf_progress> m_progress;
};

}  // namespace brevann
