// The Find and Replace dialogs in the main window: where they open, Paste
// while they show, and a search driven through the real card editor.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "document/CardRender.h"
#include "gui/Tf_Main.h"
#include "gui/dialogs/FindController.h"
#include "gui/dialogs/FindReplaceDialog.h"
#include "gui/editor/CardEditor.h"
#include "gui/taskpanel/AdvancedSearchPage.h"
#include "gui/taskpanel/TaskPanel.h"
#include "session/CardFileSession.h"
#include "session/FindReplace.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "support/StoredFile.h"
#include "support/TestSupport.h"
#include "support/WhenModal.h"

using namespace brevann;

namespace {

// Builds a three-card file and opens a window on it with the first row selected. Only "b locked"
// is locked, and "cat" occurs in the last two cards only.
class FindWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        test::removeUserSettingsFile();
        file = dir.path() + "/find.qvmdb";
        // ScriptedPrompts lets this separate session create the file without showing any window.
        ScriptedPrompts quiet;
        Options options;
        CardFileSession maker(quiet, options);
        maker.setSampleFallback(false);
        ASSERT_TRUE(maker.createNewFile(file));
        ASSERT_TRUE(maker.AddNewCard("a first", "nothing here"));
        ASSERT_TRUE(maker.AddNewCard("b locked", "a cat"));
        // Called right after "b locked" is added, so that card is the one locked. "c last" is
        // added afterwards and stays unlocked.
        maker.SetCardsLocked(true);
        ASSERT_TRUE(maker.AddNewCard("c last", "cat and cat"));
        // The file is closed before the window opens it.
        maker.closeFile();
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        window->show();
        ASSERT_TRUE(window->session().selectRow(0));
    }

    void TearDown() override { window.reset(); }

    Tf_Main& w() { return *window; }
    // Gives an empty string when the session has no current card.
    QString currentTitle() { return w().session().currentCard() ? w().session().currentCard()->title : QString(); }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Tf_Main> window;
};

// Answers every message box from the list, in order, and records its text.
struct Answers {
    // Message boxes are answered by position: the nth one shown gets buttons[n] if it has that
    // button, otherwise it is closed, as any non-message dialog is. The lambda captures this, so
    // the object is used only in place, inside the block that creates it.
    explicit Answers(QList<QMessageBox::StandardButton> buttons)
        : watcher(
            [this, buttons](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                texts << (box ? box->text() : "a dialog: " + modal->windowTitle());
                const int n = int(texts.size()) - 1;
                if (box && n < buttons.size() && box->button(buttons[n]))
                    box->button(buttons[n])->click();
                else
                    modal->close();
            },
            test::WhenModal::Every)
    {
    }
    QStringList texts;
    // Declared after texts, so the list exists before the watcher can fire.
    test::WhenModal watcher;
};

TEST_F(FindWindowTest, DialogsOpenBesideTheWindowAndTakePasteWhileTheyShow)
{
    QAction* find = w().action("ac_editing_find");
    QAction* replace = w().action("ac_editing_replace");
    ASSERT_TRUE(find && replace);
    EXPECT_EQ(find->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+F"), QKeySequence("F3")}));
    EXPECT_EQ(replace->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+H")});
    QAction* paste = w().action("ac_edit_paste");
    ASSERT_TRUE(paste);
    EXPECT_TRUE(paste->isEnabled());

    // Each command is triggered in turn, and its dialog is taken from the controller that belongs
    // to this window.
    for (QAction* command : {find, replace}) {
        command->trigger();
        FindController& controller = FindController::of(w());
        FindReplaceDialog* dialog = command == find ? controller.findDialog() : controller.replaceDialog();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
        // The dialog is modeless and opens 20 pixels right of and below the window frame's
        // top-left corner.
        EXPECT_EQ(dialog->pos(), w().frameGeometry().topLeft() + QPoint(20, 20));
        // Paste stays disabled while a find or replace dialog is visible and comes back when it
        // closes.
        EXPECT_FALSE(paste->isEnabled());
        dialog->close();
        EXPECT_TRUE(paste->isEnabled());
    }
}

TEST_F(FindWindowTest, OpeningReplaceEmptiesTheAdvancedSearchWords)
{
    QLineEdit* words = w().taskPanel()->advancedSearchPage()->wordsEdit();
    words->setText("cat");
    w().action("ac_editing_find")->trigger();
    // Opening Find leaves the advanced search words as they are; only opening Replace empties
    // them.
    EXPECT_EQ(words->text(), "cat");
    w().action("ac_editing_replace")->trigger();
    EXPECT_TRUE(words->text().isEmpty());
}

// The search starts on "a first", which has no "cat", so the first Find Next shows the not-found
// message. Answering Yes lets it go on to "b locked", where the match is selected in the editor.
TEST_F(FindWindowTest, FindNextSelectsInTheEditorAndReplaceAllSkipsTheLockedCard)
{
    w().action("ac_editing_find")->trigger();
    FindReplaceDialog* dialog = FindController::of(w()).findDialog();
    dialog->findEdit()->setText("cat");
    {
        Answers answers({QMessageBox::Yes});
        dialog->findNextButton()->click();
        EXPECT_EQ(answers.texts, QStringList{FindReplace::kNotFoundInCard});
    }
    EXPECT_EQ(currentTitle(), "b locked");
    EXPECT_EQ(w().editor()->textCursor().selectedText(), "cat");
    dialog->close();

    w().action("ac_editing_replace")->trigger();
    FindReplaceDialog* replace = FindController::of(w()).replaceDialog();
    replace->findEdit()->setText("cat");
    replace->replaceEdit()->setText("dog");
    {
        // Replace All shows "Card locked" for the locked card, which is answered Ok. It then shows
        // the completion message, which is answered Cancel.
        Answers answers({QMessageBox::Ok, QMessageBox::Cancel});
        replace->replaceAllButton()->click();
        EXPECT_EQ(answers.texts, QStringList({"Card locked", FindReplace::kSearchComplete}));
    }
    EXPECT_EQ(currentTitle(), "c last");
    // Both matches in "c last" are replaced, giving "dog and dog".
    EXPECT_EQ(w().editor()->toPlainText(), "dog and dog");
    // The editor's pending edit is posted first so that the file on disk holds the replaced text
    // before it is read.
    w().session().postPendingEdit();
    EXPECT_EQ(renderCardText(test::StoredFile(file).cardByTitle("c last").cardB), "dog and dog");
    // The locked card keeps "a cat" on disk.
    EXPECT_EQ(renderCardText(test::StoredFile(file).cardByTitle("b locked").cardB), "a cat");
}

}  // namespace
