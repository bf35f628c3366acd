// Small rules of the main window: a custom folder that has gone is noticed
// at start-up, the task panel starts hidden, the wheel takes the focus away
// from the editor, and the format painter's cursor follows the lock.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

#include "gui/Tf_Main.h"
#include "gui/dialogs/Tdlg_show_once.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/EditorTools.h"
#include "gui/taskpanel/TaskPanel.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/FilterBox.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"
#include "support/WhenModal.h"

// Gtest finds this overload for QString values, so a failed EXPECT_EQ on titles or labels prints
// the text in quotes instead of raw bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace brevann;
using brevann::test::WhenModal;

namespace {

// Each test opens its own main window on a fresh file in a temporary folder, holding the two cards
// made in SetUp.
class WindowRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    // The program folder is set once for the suite and cleared again, so suites that run later do
    // not see it.
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        // The settings file is removed first because a test here saves options, and those would
        // otherwise reach the next window.
        test::removeUserSettingsFile();
        file = dir.path() + "/rules.qvmdb";
        // A separate session with scripted prompts builds the file without showing any dialog, and
        // it is closed before the window opens the same file.
        ScriptedPrompts quiet;
        Options options;
        CardFileSession maker(quiet, options);
        maker.setSampleFallback(false);
        ASSERT_TRUE(maker.createNewFile(file));
        ASSERT_TRUE(maker.AddNewCard("Beta", "second"));
        ASSERT_TRUE(maker.AddNewCard("Alpha", "first"));
        maker.closeFile();
    }

    // The window goes here, before the fixture's members, while the temporary folder still exists.
    void TearDown() override { window.reset(); }

    Tf_Main& start()
    {
        // The window gets its arguments the way a command line would give them, with the program
        // name first and the file second; openStartupFile then opens that file.
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->show();
        window->openStartupFile();
        // The window is made active so that setFocus and focusWidget work in the tests below.
        QApplication::setActiveWindow(window.get());
        return *window;
    }

    static void wheelOver(QWidget* widget)
    {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        // The angle delta (0, -120) is one wheel notch downwards at the widget's centre; sendEvent
        // delivers it at once, so the focus can be checked right after.
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Tf_Main> window;
};

TEST_F(WindowRulesTest, AMissingFolderIsNoticedOnceAtStartUpAndTheDefaultIsUsed)
{
    // This path lies under the temporary folder and is never created, so it stands for a folder
    // that has gone.
    const QString gone = dir.path() + "/unplugged-drive/backups/";
    {
        // The inner block lets the options and the ini file go before the window reads the
        // settings.
        Options stored;
        stored.chb_default_backupdir = false;
        stored.e_backupDir = gone;
        IniFile ini(getUserIniFile(true));
        stored.save(ini);
    }
    QStringList notices;
    int dialogs = 0;
    WhenModal answer(
        [&](QWidget* d) {
            // Show-once notices are tested first, since one may also be a QDialog; notices are
            // recorded and confirmed, and any other dialog is counted and rejected.
            if (auto* notice = qobject_cast<Tdlg_show_once*>(d)) {
                notices << notice->contentsLabel()->text();
                notice->okButton()->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(d)) {
                ++dialogs;
                dialog->reject();
            }
        },
        WhenModal::Every);
    Tf_Main& w = start();
    // Exactly one notice is shown at start-up, it names the missing folder, and the option falls
    // back to the default backup folder.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains("unplugged-drive")) << notices.first().toStdString();
    EXPECT_TRUE(w.options().chb_default_backupdir);
    EXPECT_EQ(w.options().backupFolder(), w.options().getDefaultBackupDir());
    EXPECT_FALSE(QFileInfo::exists(gone)) << "nothing is made where the drive was";

    // The dialog finds nothing missing any more: no second notice.
    w.OptionsExecute();
    // The options dialog is the one counted dialog; opening it raises no second notice.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(WindowRulesTest, TheTaskPanelStartsHidden)
{
    Tf_Main& w = start();
    auto* panel = w.findChild<TaskPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(w.action("ac_show_taskPanel")->isChecked());
    EXPECT_FALSE(panel->isVisible());
    // The toggle button shows this glyph while the panel is hidden.
    EXPECT_EQ(panel->toggleButton()->text(), QString(QChar(0x25C4)));
    w.action("ac_show_taskPanel")->trigger();
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(WindowRulesTest, TheWheelOverAnotherControlTakesTheFocusFromTheEditor)
{
    Tf_Main& w = start();
    CardEditor* editor = w.editor();
    // Each case names the widget that has the focus, the widget the wheel turns over, and the
    // widget expected to hold the focus afterwards.
    struct Case {
        const char* name;
        QWidget* focused;
        QWidget* under;
        QWidget* expected;
    };
    const Case cases[] = {
        {"editor focused, wheel over the list", editor, w.cardList()->viewport(), w.cardList()},
        {"editor focused, wheel over the editor", editor, editor->viewport(), editor},
        {"filter focused: the wheel leaves the focus alone", w.filterBox(), w.cardList()->viewport(), w.filterBox()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.focused->setFocus();
        // The check makes sure the focus really moved before the wheel event, so the result below
        // is not measured from the wrong widget.
        ASSERT_EQ(QApplication::focusWidget(), c.focused);
        wheelOver(c.under);
        EXPECT_EQ(QApplication::focusWidget(), c.expected);
    }
}

TEST_F(WindowRulesTest, ThePaintersCursorFollowsTheLockAndThePainterStaysOn)
{
    Tf_Main& w = start();
    ASSERT_TRUE(w.session().goToCardByTitle("Alpha"));
    QWidget* viewport = w.editor()->viewport();
    w.action("ac_format_painter")->trigger();
    ASSERT_TRUE(w.editor()->tools().formatPainterOn());
    // The cross cursor is shown while the painter is on and the card can be edited.
    EXPECT_EQ(viewport->cursor().shape(), Qt::CrossCursor);

    w.action("ac_cards_lock")->trigger();
    ASSERT_FALSE(w.session().CanEditCard());
    // Locking hides the cross cursor but leaves the painter on, so unlocking brings the cross back
    // without another click.
    EXPECT_NE(viewport->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(w.editor()->tools().formatPainterOn());

    w.action("ac_cards_unlock")->trigger();
    ASSERT_TRUE(w.session().CanEditCard());
    EXPECT_EQ(viewport->cursor().shape(), Qt::CrossCursor);

    w.action("ac_format_painter")->trigger();
    // Turning the painter off gives the editor its text cursor again.
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor);
}

}  // namespace
