/*
 * Exercises GuiPrompts against real Qt dialogs: show-once notices and the choice they store in the
 * user settings file, message boxes of each kind, the input, password and save-file dialogs, the
 * file filter conversion and the progress window. Each blocking prompt is preceded by a WhenModal
 * handler that inspects the modal widget and ends it by a click, Escape, close or reject, so the
 * call returns and its result can be checked. fired() then tells whether a dialog appeared at all.
 * The fixture removes the user settings file before each test and gives GuiPrompts a shown parent
 * widget, which the progress window must take as its parent.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "support/WhenModal.h"

#include "gui/dialogs/DialogLooks.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/dialogs/Tdlg_Password.h"
#include "gui/dialogs/Tdlg_show_once.h"
#include "gui/dialogs/Tf_progress.h"
#include "session/ScriptedPrompts.h"
#include "settings/UserSettings.h"

using namespace brevann;

namespace {

using test::WhenModal;

// Sends one key press, with no release, synchronously to the focused child, or to the dialog when
// nothing has focus, so the dialog reacts as it would to a user's Escape key.
void pressEscape(QWidget* dialog)
{
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

QString storedChoice(const QString& notice)
{
    return readUserIniString(notice + ".CheckBoxes", "chb_show_once.checked", "<none>");
}

class GuiPromptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removing the user settings file keeps a choice stored by an earlier test from
        // suppressing a notice in this one.
        QFile::remove(getUserIniFile(false));
        mainWindow.resize(800, 600);
        mainWindow.show();
    }

    // Shows the notice; the action (if it comes) gets the dialog. Returns
    // whether the dialog was shown.
    bool showNotice(const QString& notice, const QString& text, const std::function<void(Tdlg_show_once*)>& action)
    {
        // Rejects any other modal so the blocking showOnce still returns, and the test fails
        // instead of hanging.
        WhenModal when([&](QWidget* w) {
            auto* dialog = qobject_cast<Tdlg_show_once*>(w);
            if (!dialog) {
                ADD_FAILURE() << "not the show-once dialog";
                static_cast<QDialog*>(w)->reject();
                return;
            }
            action(dialog);
        });
        prompts.showOnce(notice, "Caption", text);
        // false means showOnce returned without showing a dialog, which is the sign of a
        // suppressed notice.
        return when.fired();
    }

    // Declared before prompts, so it exists when prompts is built with its address. Members are
    // destroyed in reverse order, so prompts goes first.
    QWidget mainWindow;
    GuiPrompts prompts{&mainWindow};
};

// --- show-once notices -------------------------------------------------

TEST_F(GuiPromptsTest, ShowOnceDialogCarriesNoticeNameCaptionAndText)
{
    bool shown = showNotice("show_once_copy_cards", "Copied cards can be pasted", [](Tdlg_show_once* d) {
        EXPECT_EQ(d->objectName(), "show_once_copy_cards");
        EXPECT_EQ(d->windowTitle(), "Caption");
        EXPECT_EQ(d->contentsLabel()->text(), "Copied cards can be pasted");
        EXPECT_EQ(d->contentsLabel()->font().pixelSize(), 18);
        EXPECT_EQ(d->contentsLabel()->font().families().value(0), "Tahoma");
        EXPECT_EQ(d->showOnceBox()->objectName(), "chb_show_once");
        EXPECT_EQ(d->showOnceBox()->text(), "Don't show this again");
        EXPECT_FALSE(d->showOnceBox()->isChecked());
        EXPECT_TRUE(d->okButton()->isDefault());
        EXPECT_EQ(d->okButton()->text(), "OK");
        EXPECT_EQ(d->footer()->height(), 85);
        d->okButton()->click();
    });
    EXPECT_TRUE(shown);
}

TEST_F(GuiPromptsTest, OkWithBoxTickedStoresChoiceAndSuppressesNotice)
{
    EXPECT_TRUE(showNotice("notice_a", "Text", [](Tdlg_show_once* d) {
        d->showOnceBox()->setChecked(true);
        d->okButton()->click();
    }));
    // OK with the box ticked writes "1", and the next showNotice for the same name returns false
    // because no dialog appears.
    EXPECT_EQ(storedChoice("notice_a"), "1");
    EXPECT_FALSE(showNotice("notice_a", "Text", [](Tdlg_show_once* d) { d->okButton()->click(); }));
    // Another notice is a separate choice.
    EXPECT_TRUE(showNotice("notice_b", "Text", [](Tdlg_show_once* d) { d->okButton()->click(); }));
    // OK with the box unticked still writes a value, "0", and the notice keeps being shown.
    EXPECT_EQ(storedChoice("notice_b"), "0");
    EXPECT_TRUE(showNotice("notice_b", "Text", [](Tdlg_show_once* d) { d->okButton()->click(); }));
}

TEST_F(GuiPromptsTest, LeavingWithoutOkStoresNothingEvenWhenTicked)
{
    // Escape and closing the window are the two ways out other than OK.
    const std::vector<std::pair<const char*, std::function<void(Tdlg_show_once*)>>> ways = {
        {"escape", [](Tdlg_show_once* d) { pressEscape(d); }},
        {"close button", [](Tdlg_show_once* d) { d->close(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        // The file is removed on each round, so the second way starts, like the first, with no
        // stored choice.
        QFile::remove(getUserIniFile(false));
        EXPECT_TRUE(showNotice("notice_escape", "Text", [&](Tdlg_show_once* d) {
            d->showOnceBox()->setChecked(true);
            leave(d);
        }));
        EXPECT_EQ(storedChoice("notice_escape"), "<none>");
        EXPECT_TRUE(showNotice("notice_escape", "Text", [](Tdlg_show_once* d) { d->okButton()->click(); }));
    }
}

TEST_F(GuiPromptsTest, DialogHeightFollowsWrappedText)
{
    const QString shortText = "One line.";
    QString longText;
    // Forty copies of a sentence of about sixty characters, some 2400 characters in all, so the
    // text wraps over many lines at the dialog's width.
    for (int i = 0; i < 40; ++i)
        longText += "A notice long enough to wrap over many lines of the dialog. ";

    int heights[2] = {0, 0};
    const QString texts[2] = {shortText, longText};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(showNotice("notice_height", texts[i], [&](Tdlg_show_once* d) {
            QLabel* label = d->contentsLabel();
            // The label holds all of its wrapped text at its real width...
            EXPECT_EQ(label->height(), label->heightForWidth(label->width()));
            // ...and the dialog is that plus the footer and 60 pixels.
            EXPECT_EQ(d->height(), d->footer()->height() + label->height() + 60);
            EXPECT_GE(d->width(), 160);
            heights[i] = d->height();
            d->okButton()->click();
        }));
    }
    // The long-text dialog must be taller than the one-line one by more than five line heights of
    // the default Tahoma font.
    const int lineHeight = QFontMetrics(QFont("Tahoma")).height();
    EXPECT_GT(heights[1], heights[0] + 5 * lineHeight);
}

// --- message boxes -----------------------------------------------------

TEST_F(GuiPromptsTest, MessageKindsShowTheirIconAndButtons)
{
    using K = Prompts::Kind;
    struct Case {
        K kind;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton accept;  // the button answering true
        bool confirmation;
    };
    // Each kind's expected icon and buttons. Only the Confirm kinds have a second button, and
    // ConfirmYesNo alone answers true with Yes rather than Ok.
    const Case cases[] = {
        {K::Info, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, false},
        {K::Warning, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, false},
        {K::Error, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, false},
        {K::Plain, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, false},
        {K::ConfirmWarning, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, true},
        {K::ConfirmInfo, QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, true},
        {K::ConfirmOkCancel, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, true},
        {K::ConfirmYesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, true},
    };
    enum Answer { Accept, Escape, Close };
    for (const Case& c : cases) {
        for (Answer answer : {Accept, Escape, Close}) {
            SCOPED_TRACE(testing::Message() << ScriptedPrompts::kindName(c.kind).toStdString() << " answer " << answer);
            WhenModal when([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_TRUE(box);
                EXPECT_EQ(box->icon(), c.icon);
                EXPECT_EQ(box->standardButtons(), c.buttons);
                EXPECT_EQ(box->text(), "Question text");
                EXPECT_EQ(box->windowTitle(), "Brevann");
                // The accepting button is the default one, so Enter answers it.
                EXPECT_EQ(box->defaultButton(), box->button(c.accept));
                if (answer == Accept)
                    box->button(c.accept)->click();
                else if (answer == Escape)
                    pressEscape(box);
                else
                    box->close();
            });
            const bool result = prompts.message(c.kind, "Question text");
            EXPECT_TRUE(when.fired());
            // Non-confirming kinds return true however the box ends; confirmations return true
            // only for the accepting button. For example, ConfirmYesNo left by Escape gives false,
            // while Info closed by its window gives true.
            EXPECT_EQ(result, !c.confirmation || answer == Accept);
        }
    }
}

TEST_F(GuiPromptsTest, MessageUsesGivenCaption)
{
    WhenModal when([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Warning");
        static_cast<QDialog*>(w)->reject();
    });
    // The third argument replaces the default "Brevann" caption checked above.
    prompts.message(Prompts::Kind::Warning, "Text", "Warning");
    EXPECT_TRUE(when.fired());
}

// The window manager draws the caption beside the title bar's buttons: a
// narrow window cuts it, and a resizable one gets a resize handle along its
// bottom edge. The program's small windows are neither.
TEST_F(GuiPromptsTest, SmallWindowsShowTheirWholeCaptionAndCannotBeResized)
{
    struct Case {
        const char* name;
        std::function<void()> ask;
    };
    // Each entry opens one small modal prompt. The handler checks that it is at least as wide as
    // captionRoom gives for it and has one fixed size, with minimum equal to maximum, then rejects
    // it.
    const Case cases[] = {
        {"message with a short text", [this] { prompts.showInfo("Done"); }},
        {"question with a long caption",
         [this] { prompts.message(Prompts::Kind::ConfirmYesNo, "Sure?", "Replace the card file on the disk"); }},
        {"input box", [this] { prompts.inputBox("New Card", "Title"); }},
        {"password", [this] { prompts.password("Password Dialog", {}); }},
        {"show-once notice", [this] { prompts.showOnce("notice_look", "New file", "Text"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenModal when([](QWidget* w) {
            EXPECT_GE(w->width(), captionRoom(*w)) << w->windowTitle().toStdString();
            EXPECT_EQ(w->minimumSize(), w->maximumSize());
            EXPECT_EQ(w->size(), w->minimumSize());
            static_cast<QDialog*>(w)->reject();
        });
        c.ask();
        EXPECT_TRUE(when.fired());
    }

    // progressOpen returns with the window open, so it is checked directly. A threshold of 0
    // against a maximum of 100 makes it shown, and progressClose removes it before the test ends.
    prompts.progressOpen("Compacting a card file with a long name.qvmdb", 100, 0);
    Tf_progress* progress = prompts.progressWindow();
    ASSERT_TRUE(progress);
    EXPECT_GE(progress->width(), captionRoom(*progress));
    EXPECT_EQ(progress->minimumSize(), progress->maximumSize());
    prompts.progressClose();
}

// --- input, password and save dialogs -----------------------------------

TEST_F(GuiPromptsTest, InputBoxReturnsEditedTextOrNothing)
{
    {
        WhenModal when([](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), "Rename");
            EXPECT_EQ(dialog->labelText(), "New title:");
            EXPECT_EQ(dialog->textValue(), "old");
            dialog->setTextValue("new title");
            dialog->accept();
        });
        // Accepting returns the edited text; the initial text "old" is what the dialog shows
        // first.
        EXPECT_EQ(prompts.inputBox("Rename", "New title:", "old"), std::optional<QString>("new title"));
    }
    {
        WhenModal when([](QWidget* w) { pressEscape(w); });
        // Escape gives std::nullopt, not the initial text.
        EXPECT_EQ(prompts.inputBox("Rename", "New title:", "old"), std::nullopt);
        EXPECT_TRUE(when.fired());
    }
}

TEST_F(GuiPromptsTest, PasswordDialogIsMaskedAndStartsEmpty)
{
    Tdlg_Password dialog;
    // The edit is cleared when the dialog is shown: text set beforehand is gone afterwards.
    dialog.passwordEdit()->setText("left over");
    dialog.show();
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
    dialog.hide();

    {
        WhenModal when([](QWidget* w) {
            auto* d = qobject_cast<Tdlg_Password*>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), "Password Dialog");
            EXPECT_EQ(d->promptLabel()->text(), "Enter password:");
            EXPECT_EQ(d->passwordEdit()->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(d->passwordEdit()->text().isEmpty());
            EXPECT_TRUE(d->okButton()->isDefault());
            d->passwordEdit()->setText("s3cret");
            d->okButton()->click();
        });
        // An empty caption and prompt fall back to "Password Dialog" and "Enter password:", as the
        // handler checks.
        EXPECT_EQ(prompts.password({}, {}), std::optional<QString>("s3cret"));
    }
    // The Cancel button and Escape both give std::nullopt even though text was typed, and the
    // given caption and prompt replace the defaults.
    const std::vector<std::function<void(Tdlg_Password*)>> cancels = {
        [](Tdlg_Password* d) { d->cancelButton()->click(); },
        [](Tdlg_Password* d) { pressEscape(d); },
    };
    for (const auto& cancel : cancels) {
        WhenModal when([&](QWidget* w) {
            auto* d = qobject_cast<Tdlg_Password*>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), "Open file");
            EXPECT_EQ(d->promptLabel()->text(), "Password of notes:");
            d->passwordEdit()->setText("typed");
            cancel(d);
        });
        EXPECT_EQ(prompts.password("Open file", "Password of notes:"), std::nullopt);
        EXPECT_TRUE(when.fired());
    }
}

TEST(QtFileFilter, ConvertsPairs)
{
    // The input is name|pattern pairs split by |. Each pair becomes "name (patterns)", and pairs
    // are joined by ";;". Semicolons between patterns become spaces, with the spaces after them
    // dropped, so "*.txt; *.csv" gives "*.txt *.csv". A name with no pattern gets "(*)", a
    // trailing empty item is dropped, and an empty string stays empty.
    const std::pair<QString, QString> cases[] = {
        {"qvmdb|*.qvmdb|all|*.*", "qvmdb (*.qvmdb);;all (*.*)"},
        {"Brevann data file|*.qvmdb", "Brevann data file (*.qvmdb)"},
        {"Text files|*.txt;*.csv|Plain text file|*.txt", "Text files (*.txt *.csv);;Plain text file (*.txt)"},
        {"text files (*.txt; *.csv)|*.txt; *.csv", "text files (*.txt; *.csv) (*.txt *.csv)"},
        {"name only", "name only (*)"},
        {"qvmdb|*.qvmdb|", "qvmdb (*.qvmdb)"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(qtFileFilter(in), out) << in.toStdString();
}

TEST_F(GuiPromptsTest, SaveDialogStartsInFolderAndAddsSuffix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fields are caption, folder, proposed file name, filter and suffix. The suffix is given
    // with its dot, while the dialog's defaultSuffix holds it without one.
    Prompts::FileDialog request{"Save as", dir.path(), "notes.qvmdb", "qvmdb|*.qvmdb|all|*.*", ".qvmdb"};
    {
        WhenModal when([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), "Save as");
            EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(d->nameFilters(), QStringList({"qvmdb (*.qvmdb)", "all (*.*)"}));
            EXPECT_EQ(d->defaultSuffix(), "qvmdb");
            // Paths are compared canonically because the temporary folder may be reached through a
            // symbolic link, which would make the plain strings differ.
            EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            EXPECT_EQ(d->selectedFiles().value(0), QDir(dir.path()).filePath("notes.qvmdb"));
            d->selectFile(QDir(dir.path()).filePath("renamed"));
            static_cast<QDialog*>(d)->accept();  // as the Save button does
        });
        // "renamed" was chosen without a suffix, so the returned path gets ".qvmdb" added.
        EXPECT_EQ(prompts.saveFileName(request), std::optional<QString>(QDir(dir.path()).filePath("renamed.qvmdb")));
        EXPECT_TRUE(when.fired());
    }
    {
        WhenModal when([](QWidget* w) { pressEscape(w); });
        EXPECT_EQ(prompts.saveFileName(request), std::nullopt);
    }
}

// --- progress window ---------------------------------------------------

TEST_F(GuiPromptsTest, ProgressWindowShownFromThreshold)
{
    struct Case {
        const char* caption;
        int max;
        int threshold;
        bool shown;
    };
    // The window appears only when max reaches threshold: 0 against 1 and 9 against 10 show none,
    // while 1 against 1 and 10 against 10 show one.
    const Case cases[] = {
        {"Importing cards", 0, 1, false},
        {"Importing cards", 1, 1, true},
        {"restoring cards selection", 9, 10, false},
        {"restoring cards selection", 10, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caption << " " << c.max);
        prompts.progressOpen(c.caption, c.max, c.threshold);
        EXPECT_EQ(prompts.progressWindow() != nullptr, c.shown);
        if (Tf_progress* window = prompts.progressWindow()) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->parentWidget(), &mainWindow);
            EXPECT_EQ(window->bar()->maximum(), c.max);
            EXPECT_EQ(window->bar()->value(), 0);
            EXPECT_EQ(window->windowTitle(), c.caption);
        }
        // A step while no window is shown does not create one, and progressClose leaves
        // progressWindow null in every case.
        prompts.progressStep();
        EXPECT_EQ(prompts.progressWindow() != nullptr, c.shown);
        prompts.progressClose();
        EXPECT_EQ(prompts.progressWindow(), nullptr);
    }
}

TEST_F(GuiPromptsTest, ProgressWindowFollowsPositions)
{
    prompts.progressOpen("Importing cards", 20, 1);
    Tf_progress* window = prompts.progressWindow();
    ASSERT_TRUE(window);
    prompts.progressSetPosition(12);
    EXPECT_EQ(window->bar()->value(), 12);
    // With the position shown, the title is the caption, " ... " and the value: 12 gives
    // "Importing cards ... 12", and a step makes it 13.
    EXPECT_EQ(window->windowTitle(), "Importing cards ... 12");
    prompts.progressStep();
    EXPECT_EQ(window->bar()->value(), 13);
    EXPECT_EQ(window->windowTitle(), "Importing cards ... 13");
    // 21 is past the maximum of 20, so the bar keeps 13.
    prompts.progressSetPosition(21);
    EXPECT_EQ(window->bar()->value(), 13);
    // A second argument of false moves the bar to 14 without putting the number in the title.
    prompts.progressSetPosition(14, false);
    EXPECT_EQ(window->bar()->value(), 14);
    EXPECT_FALSE(window->windowTitle().contains("14"));

    // A second run replaces the window: never more than one.
    prompts.progressOpen("Exporting cards", 5, 1);
    EXPECT_EQ(mainWindow.findChildren<Tf_progress*>().size(), 1);
    prompts.progressClose();
    EXPECT_TRUE(mainWindow.findChildren<Tf_progress*>().isEmpty());
}

}  // namespace
