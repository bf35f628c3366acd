// The options dialog: what it stores in the user settings file and under
// which keys, Cancel, the folder fields and their "Default" boxes, Restore
// Default, the commands that open it on a page, a custom folder that has
// gone and a date-time pattern Qt cannot use. Dialogs are real and answered
// from a timer the way a user would.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "gui/Tf_Main.h"
#include "gui/dialogs/Tdlg_show_once.h"
#include "gui/options/CustomDateTime.h"
#include "gui/options/OptionsAdvancedPage.h"
#include "gui/options/OptionsFoldersPage.h"
#include "gui/options/OptionsViewPage.h"
#include "gui/options/Tdlg_Options.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/RadioGroup.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/UserSettings.h"
#include "support/CardFileBuilder.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "support/WhenModal.h"

// gtest looks for a PrintTo overload when it prints a value, so failed comparisons of QString show
// the text in quotes instead of raw bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace brevann;
using brevann::test::WhenModal;

namespace {

// Finds a child of the dialog by object name and type. A control that is missing or has another
// type records a non-fatal failure naming it, and the pointer, null included, is still returned.
template <typename T> T* control(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Reads the user settings file as raw bytes, or an empty array if it cannot be opened. Tests
// compare these bytes before and after an action to show that nothing was written.
QByteArray userIniBytes()
{
    QFile f(getUserIniFile(false));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OptionsDialogTest : public ::testing::Test {
protected:
    // Every test uses the shipped files from the build folder and starts with the user settings
    // file removed.
    void SetUp() override
    {
        // The shipped files (defaults, header styles) come from the build.
        setProgramFolderForTesting(BREVANN_PROGRAM_DIR);
        // Removing the file means no stored value from an earlier test can reach the next one, so
        // each test begins from the built-in options.
        QFile::remove(getUserIniFile(false));
    }
    void TearDown() override
    {
        // The window is destroyed while the program folder still points at the build; the override
        // is cleared after that for the tests that follow.
        window.reset();
        setProgramFolderForTesting(QString());
    }

    // Builds the main window with only the program name as its argument list, so no card file is
    // opened. The fixture owns the window, and TearDown or a later reset destroys it.
    Tf_Main& start()
    {
        window = std::make_unique<Tf_Main>(QStringList{"brevann"});
        return *window;
    }

    std::unique_ptr<Tf_Main> window;
};

}  // namespace

TEST_F(OptionsDialogTest, OkStoresTheControlsUnderTheirKeysAndTheyComeBackInANewWindow)
{
    // One expected entry of the user settings file: the section, the key and the text stored under
    // it.
    struct Case {
        const char* section;
        const char* key;
        QString value;
    };
    // Each value is stored as text: check boxes as 0 or 1, combo boxes, list and radio group as an
    // index, spin boxes as their value. The notebook entry 3 comes from showPage(Pictures) below.
    const QList<Case> expected = {
        {"dlg_Options.CheckBoxes", "chb_fileMode.checked", "1"},
        {"dlg_Options.CheckBoxes", "chb_list_grid.checked", "0"},
        {"dlg_Options.CheckBoxes", "chb_KeepHTML.checked", "1"},
        {"dlg_Options.ComboBoxes", "cb_SortCards.index", "2"},
        {"dlg_Options.ComboBoxes", "cb_groups_position.index", "3"},
        {"dlg_Options.ComboBoxes", "cb_RulerUnits.index", "4"},
        {"dlg_Options.SpinEdits", "se_MRUcount", "7"},
        {"dlg_Options.SpinEdits", "se_MaxStringSize", "250"},
        {"dlg_Options.EditBoxes", "e_customdt.text", "yyyy-MM-dd HH:mm"},
        {"dlg_Options.ListBoxes", "lb_view.index", "3"},
        {"dlg_Options.RadioGroups", "rg_list_align.index", "1"},
        {"dlg_Options.PageControls", "notebook", "3"},
    };
    Tf_Main& w = start();
    {
        // WhenModal runs this callback on the dialog that OptionsExecute opens modally, acting as
        // a user would. fired() then tells whether the callback ran at all.
        WhenModal edit([](QWidget* d) {
            control<QCheckBox>(d, "chb_fileMode")->setChecked(true);
            control<QCheckBox>(d, "chb_list_grid")->setChecked(false);
            control<QCheckBox>(d, "chb_KeepHTML")->setChecked(true);
            control<QComboBox>(d, "cb_SortCards")->setCurrentIndex(2);
            control<QComboBox>(d, "cb_groups_position")->setCurrentIndex(3);
            control<QComboBox>(d, "cb_RulerUnits")->setCurrentIndex(4);
            control<QSpinBox>(d, "se_MRUcount")->setValue(7);
            // Typed beyond the range: the control holds the value it takes.
            control<QSpinBox>(d, "se_MaxStringSize")->setValue(250);
            control<QLineEdit>(d, "e_customdt")->setText("yyyy-MM-dd HH:mm");
            control<QListWidget>(d, "lb_view")->setCurrentRow(3);
            control<RadioGroup>(d, "rg_list_align")->setItemIndex(1);
            // The page shown when OK is pressed is what gets stored under notebook.
            static_cast<Tdlg_Options*>(d)->showPage(Tdlg_Options::Pictures);
            // Only OK writes the settings file; CancelDiscardsEveryChange shows Cancel leaving it
            // untouched.
            control<QPushButton>(d, "b_ok")->click();
        });
        w.OptionsExecute();
        // Stops the test if the dialog never opened, because the file checks would then only see
        // defaults.
        ASSERT_TRUE(edit.fired());
    }
    const IniFile ini(getUserIniFile(false));
    for (const Case& c : expected) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        // The fallback "<missing>" makes a key that was never written show up as a readable
        // mismatch.
        EXPECT_EQ(ini.readString(c.section, c.key, "<missing>"), c.value);
    }
    // The window's options equal a fresh read of the stored settings, so OK both applies and
    // stores the same values.
    EXPECT_EQ(w.options(), Options::fromUserSettings()) << "the window runs on what was stored";
    EXPECT_TRUE(w.options().chb_fileMode);

    // A new window reads them back and the dialog shows them again, on the
    // page and sub-page shown last.
    window.reset();
    // The second window reads the same user settings file that the first window wrote.
    Tf_Main& again = start();
    QStringList shown;
    {
        WhenModal look([&shown](QWidget* d) {
            auto* dialog = static_cast<Tdlg_Options*>(d);
            // Collects the page, the View sub-page and several controls as text in one list, so
            // one comparison reports every difference at once.
            shown << QString::number(dialog->currentPage()) << QString::number(dialog->viewPage()->subPage())
                  << QString::number(control<QSpinBox>(d, "se_MRUcount")->value())
                  << QString::number(control<QComboBox>(d, "cb_SortCards")->currentIndex())
                  << QString::number(control<RadioGroup>(d, "rg_list_align")->itemIndex())
                  << control<QLineEdit>(d, "e_customdt")->text()
                  << QString::number(control<QCheckBox>(d, "chb_list_grid")->isChecked());
            // Cancel keeps this look from writing the file again.
            control<QPushButton>(d, "b_cancel")->click();
        });
        again.OptionsExecute();
    }
    // Page 3 and sub-page 3 come from notebook and lb_view, followed by MRU count 7, sort index 2,
    // alignment 1, the pattern, and the grid box unchecked as 0.
    EXPECT_EQ(shown, QStringList({"3", "3", "7", "2", "1", "yyyy-MM-dd HH:mm", "0"}));
}

// The option "Grid" draws a line under each entry of the card list, as the
// options' sample of the list shows it.
TEST_F(OptionsDialogTest, TheGridOptionDrawsLinesInTheCardListAsInItsSample)
{
    // Writes a card file with three titles into the default data folder, and passes it as the
    // command-line file that openStartupFile loads.
    const QString file = test::CardFileBuilder(getDefaultDataFolder() + "grid.qvmdb").titles({"A", "B", "C"}).write();
    window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
    window->openStartupFile();
    // A fixed window size lets the three rows be laid out and grabbed.
    test::showAt(*window, QSize(900, 600));
    auto* list = window->findChild<CardList*>("lv");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 3);
    // Rows drawn with a line under them: the lines' pixels in the entries' rows.
    const auto linedRows = [](QAbstractItemView* view) {
        const QImage image = view->viewport()->grab().toImage();
        int rows = 0;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QRect r = view->visualRect(view->model()->index(row, 0));
            // Rows that are not wholly inside the grabbed image are not counted, so rows scrolled
            // out of view never add to the count.
            if (image.rect().contains(r))
                rows += image.pixelColor(r.center().x(), r.bottom()) == QColor(0xc8, 0xc8, 0xc8) ? 1 : 0;
        }
        return rows;
    };
    EXPECT_EQ(linedRows(list), 3) << "on by default";
    int sampleOn = -1;
    int sampleOff = -1;
    {
        WhenModal edit([&](QWidget* d) {
            static_cast<Tdlg_Options*>(d)->showPage(Tdlg_Options::View);
            // Lets the View page lay out its sample list before it is grabbed.
            QApplication::processEvents();
            auto* sample = control<QListWidget>(d, "lv_sample");
            sampleOn = linedRows(sample);
            control<QCheckBox>(d, "chb_list_grid")->setChecked(false);
            // The sample is measured again inside the same callback, before OK, so the count
            // reflects the unchecked box while the dialog is still open.
            sampleOff = linedRows(sample);
            control<QPushButton>(d, "b_ok")->click();
        });
        window->OptionsExecute();
        ASSERT_TRUE(edit.fired());
    }
    // Only some lines are required in the sample, since the number of rows it shows is not fixed
    // here.
    EXPECT_GT(sampleOn, 0);
    EXPECT_EQ(sampleOff, 0);
    // After OK, the card list itself draws no line under any of its three rows.
    EXPECT_EQ(linedRows(list), 0);
}

// The window and the options dialog stored larger than the screen (another
// screen, another scale) come back within it, OK and Cancel in reach; the
// dialog's pages scroll rather than make it taller.
TEST_F(OptionsDialogTest, SizesStoredLargerThanTheScreenComeBackWithinIt)
{
    // The available geometry leaves out areas such as task bars, so "within the screen" means
    // inside the usable area.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // SetUp removed only the file, and its folder may not exist yet, so it is created before
        // IniFile writes into it.
        QDir().mkpath(QFileInfo(getUserIniFile(false)).path());
        IniFile ini(getUserIniFile(false));
        // Both the main window and the options dialog get a position inside the screen and twice
        // the screen's width and height.
        for (const char* form : {"f_Main", Options::formName}) {
            ini.writeInteger(form, "Left", screen.left() + 50);
            ini.writeInteger(form, "Top", screen.top() + 40);
            ini.writeInteger(form, "Width", screen.width() * 2);
            ini.writeInteger(form, "Height", screen.height() * 2);
        }
    }
    Tf_Main& w = start();
    w.show();
    QApplication::processEvents();
    // Within the screen, up to the frame this platform draws around it.
    const auto fits = [&screen](const QRect& frame) {
        // For example, a frame whose left edge is 3 pixels left of the screen still fits, but one
        // 5 pixels left does not.
        return frame.width() <= screen.width() && frame.height() <= screen.height()
            && screen.adjusted(-4, -4, 4, 4).contains(frame);
    };
    EXPECT_TRUE(fits(w.frameGeometry())) << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    QRect dialogFrame;
    QRect okButton;
    int leastHeight = 0;
    {
        WhenModal look([&](QWidget* d) {
            dialogFrame = d->frameGeometry();
            auto* ok = control<QPushButton>(d, "b_ok");
            // The OK button's rectangle in global coordinates, so it can be compared with the
            // screen geometry.
            okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            // The smallest height the dialog can take; staying under 300 shows its pages do not
            // force the dialog to grow.
            leastHeight = d->minimumSizeHint().height();
            control<QPushButton>(d, "b_cancel")->click();
        });
        w.OptionsExecute();
        ASSERT_TRUE(look.fired());
    }
    EXPECT_TRUE(fits(dialogFrame)) << dialogFrame.width() << "x" << dialogFrame.height();
    EXPECT_TRUE(screen.contains(okButton));
    EXPECT_LT(leastHeight, 300) << "the pages scroll";
}

TEST_F(OptionsDialogTest, CancelDiscardsEveryChange)
{
    Tf_Main& w = start();
    // The options and the raw file bytes are taken before the dialog opens, so Cancel can be
    // checked against both.
    const Options before = w.options();
    const QByteArray stored = userIniBytes();
    {
        WhenModal edit([](QWidget* d) {
            control<QSpinBox>(d, "se_MRUcount")->setValue(3);
            control<QCheckBox>(d, "chb_KeepHTML")->setChecked(true);
            // Toggling the data folder's default box is a change on the Folders page, so Cancel
            // has to undo folder changes too.
            control<QCheckBox>(d, "chb_default_dbdir")->click();
            control<QPushButton>(d, "b_cancel")->click();
        });
        w.OptionsExecute();
        ASSERT_TRUE(edit.fired());
    }
    EXPECT_EQ(w.options(), before);
    EXPECT_EQ(userIniBytes(), stored);
}

TEST_F(OptionsDialogTest, DefaultBoxEnablesItsFieldAndFillsTheDefault)
{
    // The temporary folder exists for the whole test and is removed at its end.
    QTemporaryDir data;
    const QString dataDir = data.path() + "/";
    struct Case {
        const char* field;
        const char* box;
        QString defaultFolder;  // with the data folder at dataDir
    };
    const QList<Case> cases = {
        {"e_backupDir", "chb_default_backupdir", dataDir + "Brevann Backups/"},
        {"e_exportDir", "chb_default_exportDir", dataDir + "Brevann Export/"},
        {"e_androiddir", "chb_default_androidDir", dataDir + "Brevann Android/"},
    };
    // The dialog is built straight from built-in Options, with no main window.
    Tdlg_Options dialog{Options{}};
    auto* dbdir = control<QLineEdit>(&dialog, "e_dbdir");
    // With its default box on, the data folder field shows the default data folder and cannot be
    // edited.
    EXPECT_EQ(dbdir->text(), getDefaultDataFolder());
    EXPECT_FALSE(dbdir->isEnabled());

    // A data folder of one's own moves the three defaults under it.
    control<QCheckBox>(&dialog, "chb_default_dbdir")->click();
    EXPECT_TRUE(dbdir->isEnabled());
    EXPECT_EQ(dbdir->text(), getDefaultDataFolder()) << "the field keeps its folder";
    dbdir->setText(dataDir);
    // The loop below expects each default under dataDir, which requires the defaults to be worked
    // out again from the typed data folder.
    dialog.foldersPage()->refreshFolders();  // what choosing a folder does

    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = control<QLineEdit>(&dialog, c.field);
        auto* box = control<QCheckBox>(&dialog, c.box);
        // Each default is the data folder plus a fixed subfolder, for example dataDir + "Brevann
        // Export/" for the export field.
        EXPECT_EQ(field->text(), c.defaultFolder);
        EXPECT_FALSE(field->isEnabled());
        box->click();  // off
        EXPECT_TRUE(field->isEnabled());
        field->setText("/elsewhere/");
        box->click();  // on again: the custom folder gives way
        EXPECT_FALSE(field->isEnabled());
        EXPECT_EQ(field->text(), c.defaultFolder);
    }
    // The dialog reports the typed data folder, with its default box off.
    const Options o = dialog.options();
    EXPECT_EQ(o.e_dbdir, dataDir);
    EXPECT_FALSE(o.chb_default_dbdir);

    // A box stored off beside an empty field shows the default, enabled.
    Options empty;
    // The export box is stored off while the export folder itself is left empty.
    empty.chb_default_exportDir = false;
    Tdlg_Options second{empty};
    // The empty field is filled with the default export folder but stays enabled, because its box
    // is off.
    EXPECT_EQ(control<QLineEdit>(&second, "e_exportDir")->text(), getDefaultDataFolder() + "Brevann Export/");
    EXPECT_TRUE(control<QLineEdit>(&second, "e_exportDir")->isEnabled());
}

TEST_F(OptionsDialogTest, RestoreDefaultAsksThenTakesTheShippedDefaults)
{
    QTemporaryDir program;
    // The program folder now points at a temporary folder, so the shipped defaults are only the
    // ones this test writes.
    setProgramFolderForTesting(program.path());
    {
        // The shipped file holds just two keys, so every other option must take its built-in
        // default.
        IniFile shipped(program.path() + "/brevann.default.ini");
        shipped.writeString("dlg_Options.SpinEdits", "se_MRUcount", "5");
        shipped.writeString("dlg_Options.CheckBoxes", "chb_CheckUpdates.checked", "0");
    }
    // Settings that differ from both the shipped and the built-in defaults, so a restore can be
    // seen in each field.
    Options mine;
    mine.refreshFolders();  // as the dialog shows them
    mine.se_MRUcount = 12;
    mine.chb_fileMode = true;
    mine.cb_SortCards = 1;
    mine.notebook = Tdlg_Options::Advanced;
    // Answers each confirmation with the queued answer and records the text shown under its kind.
    ScriptedPrompts prompts;
    Tdlg_Options dialog(mine, &prompts);
    const QByteArray stored = userIniBytes();

    // Declining the confirmation leaves every option in the dialog as it was.
    prompts.answer(false);
    control<QPushButton>(&dialog, "b_restoreDefault")->click();
    // Exactly one confirmation has been asked so far, with this text.
    EXPECT_EQ(prompts.texts("confirmWarning"), QStringList({"All Settings settings will be changed to Default"}));
    EXPECT_EQ(dialog.options(), mine);

    prompts.answer(true);
    control<QPushButton>(&dialog, "b_restoreDefault")->click();
    const Options restored = dialog.options();
    EXPECT_EQ(restored.se_MRUcount, 5);
    EXPECT_FALSE(restored.chb_CheckUpdates);
    EXPECT_FALSE(restored.chb_fileMode) << "an option the shipped file leaves out takes its built-in default";
    // The built-in value for the sort combo is -1, which differs from the 1 set in mine.
    EXPECT_EQ(restored.cb_SortCards, -1);
    // Restoring does not move the dialog away from the page that was shown.
    EXPECT_EQ(dialog.currentPage(), Tdlg_Options::Advanced);
    EXPECT_EQ(userIniBytes(), stored) << "only OK writes the settings file";

    // Without a shipped file the dialog stays as it is.
    setProgramFolderForTesting(QDir::tempPath() + "/no-such-program-folder");
    Tdlg_Options plain(mine, &prompts);
    prompts.answer(true);
    control<QPushButton>(&plain, "b_restoreDefault")->click();
    EXPECT_EQ(plain.options(), mine);
}

TEST_F(OptionsDialogTest, CommandsOpenTheDialogOnTheirPage)
{
    // An action name, the page it opens, and the View sub-page, which is checked only when the
    // page is View.
    struct Case {
        const char* command;
        int page;
        int subPage;
    };
    const QList<Case> cases = {
        {"ac_customize_list", Tdlg_Options::View, OptionsViewPage::List},
        {"ac_customize_filter", Tdlg_Options::View, OptionsViewPage::Filter},
        {"ac_customize_header", Tdlg_Options::View, OptionsViewPage::Header},
        {"ac_customize_groups", Tdlg_Options::View, OptionsViewPage::Groups},
        {"ac_customize_statusbar", Tdlg_Options::View, OptionsViewPage::StatusBar},
        {"ac_Options", Tdlg_Options::Pictures, OptionsViewPage::Card},  // the pages shown last
        {"ac_dictionaries", Tdlg_Options::Dictionaries, OptionsViewPage::Card},
    };
    Tf_Main& w = start();
    // A page and sub-page other than any command's own, so ac_Options, which opens on the ones
    // shown last, can be told apart from the others.
    w.options().notebook = Tdlg_Options::Pictures;
    w.options().lb_view = OptionsViewPage::Card;
    EXPECT_EQ(w.action("ac_Options")->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+F12")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        int page = -1;
        int subPage = -1;
        // A fresh callback for each command; reject closes the dialog without storing anything.
        WhenModal look([&](QWidget* d) {
            auto* dialog = static_cast<Tdlg_Options*>(d);
            page = dialog->currentPage();
            subPage = dialog->viewPage()->subPage();
            // Rejecting keeps the stored page unchanged between cases, so every case starts from
            // Pictures.
            dialog->reject();
        });
        w.action(c.command)->trigger();
        EXPECT_TRUE(look.fired());
        EXPECT_EQ(page, c.page);
        if (c.page == Tdlg_Options::View) {
            EXPECT_EQ(subPage, c.subPage);
        }
    }

    // Dictionaries leaves the page shown before for the next time.
    {
        // OK after Dictionaries must still store Pictures as the page to show next time.
        WhenModal ok([](QWidget* d) { control<QPushButton>(d, "b_ok")->click(); });
        w.action("ac_dictionaries")->trigger();
    }
    EXPECT_EQ(w.options().notebook, Tdlg_Options::Pictures);

    // "Customize Task Panel ..." opens nothing.
    WhenModal none([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    w.action("ac_customize_taskpanel")->trigger();
    // Gives any queued dialog a chance to appear before the check.
    QApplication::processEvents();
    EXPECT_FALSE(none.fired());
}

TEST_F(OptionsDialogTest, AFolderThatHasGoneFallsBackToItsDefaultWithANotice)
{
    Tf_Main& w = start();
    w.options().chb_default_exportDir = false;
    // A folder under the temp folder that this test never creates, so it does not exist.
    w.options().e_exportDir = QDir::tempPath() + "/brevann-gone-folder-xyz/";
    // The default is taken before the dialog opens, so it can be compared with what the notice and
    // the dialog show.
    const QString expectedDefault = w.options().getDefaultExportDir();
    QStringList notices;
    QString shownField;
    bool shownDefault = false;
    {
        // WhenModal::Every runs the callback for each modal dialog; qobject_cast separates the
        // notice from the options dialog.
        WhenModal answer(
            [&](QWidget* d) {
                if (auto* notice = qobject_cast<Tdlg_show_once*>(d)) {
                    notices << notice->contentsLabel()->text();
                    notice->okButton()->click();
                    return;
                }
                shownField = control<QLineEdit>(d, "e_exportDir")->text();
                shownDefault = control<QCheckBox>(d, "chb_default_exportDir")->isChecked();
                control<QPushButton>(d, "b_ok")->click();
            },
            WhenModal::Every);
        w.OptionsExecute();
    }
    // Exactly one notice is shown, naming both the folder that is gone and the default used
    // instead.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains("brevann-gone-folder-xyz")) << notices.first().toStdString();
    EXPECT_TRUE(notices.first().contains(expectedDefault)) << notices.first().toStdString();
    EXPECT_EQ(shownField, expectedDefault);
    EXPECT_TRUE(shownDefault);
    // OK stores the default box as on, together with the default folder.
    EXPECT_TRUE(w.options().chb_default_exportDir);
    EXPECT_EQ(w.options().e_exportDir, expectedDefault);
}

TEST(CustomDateTimeTest, APatternWithoutFieldsGivesTheLocaleFormat)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The locale's short format for the same moment; this text is expected whenever a pattern has
    // no usable field.
    const QString locale = QLocale().toString(when, QLocale::ShortFormat);
    struct Case {
        QString pattern;
        QString text;
        bool usable;
    };
    const QList<Case> cases = {
        {"yyyy-MM-dd HH:mm", "2026-03-04 05:06", true},
        {"'at' HH", "at 05", true},
        {"", locale, true},
        {"-- / --", locale, false},
        {"'yyyy'", locale, false},  // quoted: no field left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        // usable starts as the opposite of the expected answer, which shows that
        // formatCustomDateTime writes it.
        bool usable = !c.usable;
        EXPECT_EQ(formatCustomDateTime(c.pattern, when, &usable), c.text);
        EXPECT_EQ(usable, c.usable);
    }

    // The sample beside the field says so while the pattern is edited.
    Tdlg_Options dialog{Options{}};
    // "--" has no field, so the message label next to the field gets a text.
    control<QLineEdit>(&dialog, "e_customdt")->setText("--");
    EXPECT_FALSE(control<QLabel>(&dialog, "lbl_dtmessage")->text().isEmpty());
    control<QLineEdit>(&dialog, "e_customdt")->setText("yyyy");
    // "yyyy" shows the current year in the sample, and the message is cleared.
    EXPECT_EQ(control<QLabel>(&dialog, "lbl_dtsample")->text(), QString::number(QDate::currentDate().year()));
    EXPECT_TRUE(control<QLabel>(&dialog, "lbl_dtmessage")->text().isEmpty());
}
