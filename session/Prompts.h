#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "export/join/JoinOptions.h"
#include "export/text/TextExportOptions.h"

namespace brevann {

class DelimitedText;

// Every question and message to the user goes through this seam. The
// desktop program answers with real dialogs, the tests with a script and
// brevann-cli from its command-line flags.
class Prompts {
public:
    enum class Kind {
        Info,             // information, OK
        Warning,          // warning, OK
        Error,            // error, OK
        Plain,            // no icon, OK
        ConfirmWarning,   // warning, OK/Cancel
        ConfirmInfo,      // information, OK/Cancel
        ConfirmOkCancel,  // question, OK/Cancel
        ConfirmYesNo,     // question, Yes/No
    };

    virtual ~Prompts() = default;

    // Shows a message box; for the confirmations the result is true for OK
    // or Yes. Escape and the close button count as Cancel or No.
    virtual bool message(Kind kind, const QString& text, const QString& caption = {}) = 0;

    // A notice with a "Don't show this again" box. Not shown when the user
    // ticked that box earlier; the caller carries on the same way either way.
    void showOnce(const QString& noticeName, const QString& caption, const QString& text);

    // Asks for a text; nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                            const QString& value = {}) = 0;
    // Asks for a password; nullopt when cancelled.
    virtual std::optional<QString> password(const QString& caption, const QString& prompt) = 0;

    // The "Encrypt file" dialog's answer: the password typed twice alike
    // (never empty) and whether the alternative (fast) mode was chosen.
    struct NewPassword {
        QString password;
        bool alternativeMode = false;
    };
    // Asks for the password that is to protect the open file; nullopt when
    // cancelled (or when nothing can ask).
    virtual std::optional<NewPassword> newPassword() { return std::nullopt; }

    struct FileDialog {
        QString title;
        QString folder;
        QString fileName;
        QString filter;         // "qvmdb|*.qvmdb|all|*.*"
        QString defaultSuffix;  // ".qvmdb"
    };
    // The save dialog (asks before overwriting); nullopt when cancelled.
    virtual std::optional<QString> saveFileName(const FileDialog& dialog) = 0;

    // The "Duplicated cards" dialog: an incoming card has the title of a card
    // that exists. One instance lasts for one imported file, so its settings
    // (and "Do the same with other duplicated cards") carry over only to the
    // later duplicates of that file.
    struct DuplicateDialog {
        enum Choice { KeepMostRecent = 0, Overwrite = 1, Skip = 2, AddAsNewCard = 3 };
        static QStringList choiceTexts()
        {
            return {QStringLiteral("Keep most recent"), QStringLiteral("Overwrite"), QStringLiteral("Skip"),
                    QStringLiteral("Add as new card")};
        }

        QString title;        // the clashing title
        bool rename = false;  // "Rename to"
        QString renameTo;     // the proposed (or edited) new title
        int choice = KeepMostRecent;
        bool addToGroup = false;  // "Add to Group"
        QString addToGroupTitle = QStringLiteral("Duplicated");
        bool doTheSame = false;  // "Do the same with other duplicated cards"

        // The enabling rules: the choices give way to "Rename to", and
        // "Add to Group" is offered only with a rename or "Add as new card".
        bool choiceEnabled() const { return !rename; }
        bool addToGroupEnabled() const { return rename || choice == AddAsNewCard; }
        // A box ticked while it was offered and disabled later adds nothing.
        bool addsToGroup() const { return addToGroup && addToGroupEnabled(); }
    };
    // Shows the dialog modally and leaves the user's settings in dialog.
    // There is no Cancel: however it is closed, the settings apply.
    virtual void resolveDuplicate(DuplicateDialog& dialog) = 0;

    // The text import wizard "Import text file" over a loaded text whose
    // defaults are set. True for Finish, with the chosen settings left in
    // text.settings(); false for Cancel, after which nothing is imported.
    // Without a wizard to show, the defaults are taken as they are.
    virtual bool importTextWizard(DelimitedText& text)
    {
        Q_UNUSED(text);
        return true;
    }

    // The "Export to text file" dialog, opened with options as they are
    // (its defaults); true for OK with the choices left in options, false
    // for Cancel. Without a dialog to show, the options are taken as given.
    virtual bool exportTextOptions(TextExportOptions& options)
    {
        Q_UNUSED(options);
        return true;
    }
    // The "Process cards" dialog; it opens with the choices of its last
    // confirmed use, which it keeps. True for OK with the choices left in
    // options, false for Cancel. Without a dialog, options are taken as given.
    virtual bool selectCards(JoinOptions& options)
    {
        Q_UNUSED(options);
        return true;
    }
    // The "Export to Android" dialog's two check boxes.
    struct AndroidExportDialog {
        bool removePictures = false;
        bool openFolder = false;
    };
    // Shows that dialog modally; false for Cancel. Without a dialog to
    // show, the export goes ahead as set.
    virtual bool androidExportDialog(AndroidExportDialog& dialog)
    {
        Q_UNUSED(dialog);
        return true;
    }
    // Shows a folder in the system's file browser.
    virtual void openFolder(const QString& folder) { Q_UNUSED(folder); }

    // What a finished run did ("10,000 cards exported to FILE"), said where
    // nothing has to be clicked away: the window's status bar. The command
    // line tells its own results.
    virtual void showStatus(const QString& text) { Q_UNUSED(text); }

    // The progress window. A run whose maximum is below the threshold is
    // inactive: nothing is shown and every call until the next open does
    // nothing. With showNumber the caption becomes caption + " ... " + value.
    void progressOpen(const QString& caption, int maximum, int threshold);
    void progressSetPosition(int value, bool showNumber = true, bool processEvents = true);
    void progressStep(bool showNumber = true, bool processEvents = true);
    void progressClose();
    // Work that may be long or short shows its progress window once it has
    // taken this long.
    static constexpr int kProgressAfterMs = 500;
    // Repaints the progress window without taking the user's input: for
    // work the user must not interrupt, such as the engine's own loops.
    void progressKeepPainted()
    {
        if (m_progressActive)
            progressPaintOnly();
    }
    bool progressActive() const { return m_progressActive; }
    int progressPosition() const { return m_progressPosition; }

    void showInfo(const QString& text) { message(Kind::Info, text); }
    void showWarning(const QString& text) { message(Kind::Warning, text); }
    void showError(const QString& text) { message(Kind::Error, text); }
    void showPlain(const QString& text) { message(Kind::Plain, text); }
    bool confirmWarning(const QString& text) { return message(Kind::ConfirmWarning, text); }
    bool confirmInfo(const QString& text) { return message(Kind::ConfirmInfo, text); }
    bool confirmOkCancel(const QString& text) { return message(Kind::ConfirmOkCancel, text); }
    bool confirmYesNo(const QString& text) { return message(Kind::ConfirmYesNo, text); }

protected:
    // What the progress window shows; the bookkeeping above decides when.
    // A null caption in progressUpdate leaves the window's caption as it is.
    virtual void progressShow(const QString& caption, int maximum)
    {
        Q_UNUSED(caption);
        Q_UNUSED(maximum);
    }
    virtual void progressUpdate(int value, const QString& caption)
    {
        Q_UNUSED(value);
        Q_UNUSED(caption);
    }
    virtual void progressProcessEvents() { }
    virtual void progressPaintOnly() { }
    virtual void progressHide() { }

    // Presents a show-once notice; returns true when it was closed with OK,
    // with dontShowAgain set to the state of the check box then.
    virtual bool presentShowOnce(const QString& noticeName, const QString& caption, const QString& text,
                                 bool& dontShowAgain) = 0;

private:
    bool m_progressActive = false;
    QString m_progressCaption;
    int m_progressMaximum = 0;
    int m_progressPosition = 0;
};

}  // namespace brevann
