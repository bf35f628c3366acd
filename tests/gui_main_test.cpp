// The main window's wiring: which file opens at start-up, the title and the
// status bar, locked cards in the editor, storing edits, the filter box, the
// one-window-per-file rule and what closing the window leaves behind. Each
// test builds its own window over real card files; real dialogs are answered
// from a timer, the way a user would.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "document/CardDocument.h"
#include "gui/SingleInstance.h"
#include "gui/Tf_Main.h"
#include "gui/Version.h"
#include "gui/editor/CardEditor.h"
#include "gui/taskpanel/TaskPanel.h"
#include "gui/widgets/CardHeader.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/FilterBox.h"
#include "gui/widgets/GroupTabs.h"
#include "services/FileHelpers.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "settings/UserSettings.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "store/Folders.h"
#include "support/CardFileBuilder.h"
#include "support/StoredFile.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "support/WhenModal.h"

// Readable failure messages for texts and lists of texts.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace brevann;

namespace {

// Answers every modal dialog as soon as it is up and records what it showed,
// so an unexpected dialog can neither hang a test nor go unnoticed. Answers
// are used in order: a bool answers a message box (true: its default button,
// Yes or OK; false: its Escape button), a QString is entered in an input
// dialog or chosen in a file dialog; with no answer left (or an invalid one)
// every dialog is cancelled.
class Dialogs {
public:
    // Answers are queued and each modal dialog takes the next one, whatever its kind. They must
    // therefore be queued in the order the dialogs will appear.
    void answer(const QVariant& value) { m_answers.push_back(value); }
    // "error: text", "info: text", "question: text", "warning: text",
    // "input: prompt", "file: window title", "other: class name".
    QStringList seen() const { return m_seen; }
    // Only the record of what was shown is emptied; answers still queued stay queued.
    void clear() { m_seen.clear(); }

private:
    // Maps a message box's icon to the prefix recorded in seen(). A box with no icon, or any other
    // icon, is recorded as "plain".
    static QString kindOf(QMessageBox::Icon icon)
    {
        switch (icon) {
        case QMessageBox::Critical:
            return "error";
        case QMessageBox::Information:
            return "info";
        case QMessageBox::Warning:
            return "warning";
        case QMessageBox::Question:
            return "question";
        default:
            return "plain";
        }
    }

    // The next answer is taken before the dialog's class is known. A dialog that cannot use it
    // still uses it up.
    void answerModal(QWidget* modal)
    {
        QVariant answer;
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_seen << kindOf(box->icon()) + ": " + box->text();
            QAbstractButton* button =
                answer.toBool() ? static_cast<QAbstractButton*>(box->defaultButton()) : box->escapeButton();
            // A box offering neither button is rejected, so it never stays open.
            if (button)
                button->click();
            else
                box->reject();
            return;
        }
        if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
            m_seen << "input: " + dialog->labelText();
            // Only a string answer fills the input dialog; a bool answer, or none, cancels it.
            if (answer.typeId() == QMetaType::QString) {
                dialog->setTextValue(answer.toString());
                dialog->accept();
            } else {
                dialog->reject();
            }
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            m_seen << "file: " + dialog->windowTitle();
            if (answer.typeId() == QMetaType::QString) {
                dialog->selectFile(answer.toString());
                // The cast only reaches the public QDialog::accept. Since the call is virtual, the
                // file dialog's own accept still runs.
                static_cast<QDialog*>(dialog)->accept();  // as the Save button does
            } else {
                dialog->reject();
            }
            return;
        }
        // Any other modal window is recorded by its class name. It is rejected if it is a dialog,
        // and closed otherwise.
        m_seen << "other: " + QString::fromLatin1(modal->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    std::deque<QVariant> m_answers;
    QStringList m_seen;
    // Declared last, so it is built after the queue and record it writes to, and destroyed before
    // them.
    test::WhenModal m_watch{[this](QWidget* modal) { answerModal(modal); }, test::WhenModal::Every};
};

using test::sendKey;

// Plain letters, digits and blanks, one key each.
void typeText(QWidget* target, const QString& text)
{
    // Qt key codes for letters are the upper-case character codes, and those for digits and the
    // space equal their character codes. The typed character itself travels as the event's text.
    for (QChar c : text)
        sendKey(target, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

QString notFound(const QString& path)
{
    // The exact wording of the missing-file message; the tests prefix it with "error: ".
    return "file \"" + path + "\" not found.";
}

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // "1,234": the group separator the status bar shows in English.
        QLocale::setDefault(QLocale::c());
        setProgramFolderForTesting(BREVANN_PROGRAM_DIR);
    }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        test::removeUserSettingsFile();
        // The transfer file is removed so the clean-clipboard test decides alone whether it
        // exists.
        QFile::remove(getClipboardFile());
        QDir(getDefaultDataFolder()).removeRecursively();
        // Some tests write card files under Documents/Notes, so that folder is emptied as well.
        QDir(getDocumentsFolder() + "Notes").removeRecursively();
    }

    void TearDown() override
    {
        // Windows are destroyed while the dialog watcher still answers, so a dialog raised on
        // closing cannot hang the run.
        for (auto& window : windows)
            window.reset();
        const QString ini = getUserIniFile(false);
        if (QFileInfo::exists(ini))
            clearReadOnly(ini);
    }

    static void setOption(const QString& section, const QString& key, const QString& value)
    {
        // Option keys live in sections named "dlg_Options." plus the section given, such as
        // CheckBoxes or ComboBoxes.
        writeUserIniString("dlg_Options." + section, key, value);
    }

    // The folder name is joined directly, so it is expected to end with a separator.
    static QString dataFile(const QString& name) { return getDefaultDataFolder() + name; }

    // The cards file most tests use.
    static QString standardFile()
    {
        // Rows appear in this order: Banana 0, ANNA 1, Apple 2, plan 3, Kiwi 4. The filter "an"
        // ignores case and leaves Banana, ANNA and plan.
        return test::CardFileBuilder(dataFile("cards.qvmdb"))
            .cards(
                {{"Banana", "yellow"}, {"ANNA", "a name"}, {"Apple", "red"}, {"plan", "the plan"}, {"Kiwi", "green"}})
            .write();
    }

    // A new window, its start-up file opened, shown.
    Tf_Main& start(const QStringList& arguments = {})
    {
        windows.push_back(std::make_unique<Tf_Main>(QStringList{"brevann"} + arguments));
        Tf_Main& window = *windows.back();
        // The start-up file is opened before the window is shown.
        window.openStartupFile();
        window.show();
        return window;
    }

    static QString storedText(const QString& file, const QString& title)
    {
        const CardRow row = test::StoredFile(file).cardByTitle(title);
        // A card with an empty body gives a null text rather than a decoded empty document.
        return row.cardB.isEmpty() ? QString() : CardDocument::plainTextOf(row.cardB);
    }

    static QString currentTitle(Tf_Main& window)
    {
        const CardRow* card = window.session().currentCard();
        // A readable marker instead of an empty string when no card is current.
        return card ? card->title : QString("<none>");
    }

    // Makes a row current the way a click in the list does.
    static void clickRow(Tf_Main& window, int row)
    {
        CardList* list = window.cardList();
        // Only the current index changes, as with a plain click; the selection model does the
        // rest.
        list->setCurrentIndex(list->model()->index(row, 0));
    }

    Dialogs dialogs;
    // Declared after dialogs, so the windows are destroyed before the dialog watcher.
    std::vector<std::unique_ptr<Tf_Main>> windows;
};

// ------------------------------------------------------------- start-up

TEST_F(MainWindowTest, StartUpFileFollowsTheArgumentThenTheOption)
{
    // The named file sits in the data folder and the last-used one under Documents/Notes, so the
    // two cannot be confused.
    const QString named = test::CardFileBuilder(dataFile("named.qvmdb")).cards({{"Named", ""}}).write();
    const QString last = test::CardFileBuilder(getDocumentsFolder() + "Notes/last.qvmdb").cards({{"Last", ""}}).write();
    const QString missing = getDefaultDataFolder() + "gone.qvmdb";
    const QString sample = sampleFilePath();
    struct Case {
        const char* name;
        Options::OpenAtStartup option;
        QString saved;     // "Database" of the connection parameters; empty: none
        QString argument;  // empty: none
        QString opened;
        QStringList shown;
    };
    // A named argument always wins over the option. When it is missing, an error is shown and the
    // option's file opens instead, as in the last-used case where "last" opens after the error
    // about "missing".
    const Case cases[] = {
        {"named file, option sample", Options::OpenSampleFile, {}, named, named, {}},
        {"named file, option new file", Options::OpenNewFile, {}, named, named, {}},
        {"named file, option last used", Options::OpenLastUsedFile, last, named, named, {}},
        {"named file with blanks around it", Options::OpenSampleFile, {}, "  " + named + " ", named, {}},
        {"missing file, option sample", Options::OpenSampleFile, {}, missing, sample, {"error: " + notFound(missing)}},
        {"missing file, option last used",
         Options::OpenLastUsedFile,
         last,
         missing,
         last,
         {"error: " + notFound(missing)}},
        {"last used, none saved", Options::OpenLastUsedFile, {}, {}, sample, {}},
        {"last used, saved", Options::OpenLastUsedFile, last, {}, last, {}},
        {"last used, saved file gone", Options::OpenLastUsedFile, missing, {}, sample, {"error: " + notFound(missing)}},
        {"sample", Options::OpenSampleFile, last, {}, sample, {}},
        {"new file, cancelled", Options::OpenNewFile, last, {}, sample, {"file: New file"}},
    };
    // Each case deletes the settings file first, so no option or saved file carries over from the
    // case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(getUserIniFile(false));
        // The start-up choice is stored as the number of the Options enum value.
        setOption("ComboBoxes", "cb_openAtStartup.index", QString::number(c.option));
        if (!c.saved.isEmpty())
            writeUserIniString("FDConnection params", "Database", c.saved);
        dialogs.clear();
        QStringList arguments;
        if (!c.argument.isEmpty())
            arguments << c.argument;
        Tf_Main& window = start(arguments);
        EXPECT_EQ(dialogs.seen(), c.shown);
        EXPECT_TRUE(window.session().isOpen());
        EXPECT_EQ(window.session().dbFile(), c.opened);
        // Clearing the windows closes this case's file, so the next case does not find it open in
        // another window.
        windows.clear();
    }
}

TEST_F(MainWindowTest, StartUpOptionNewFileCreatesTheChosenFile)
{
    setOption("ComboBoxes", "cb_openAtStartup.index", QString::number(Options::OpenNewFile));
    const QString chosen = dataFile("Fresh.qvmdb");
    // The path answers the "New file" dialog, and the window creates that file.
    dialogs.answer(chosen);
    Tf_Main& window = start();
    EXPECT_EQ(dialogs.seen(), QStringList({"file: New file"}));
    EXPECT_EQ(window.session().dbFile(), chosen);
    EXPECT_TRUE(window.session().isOpen());
    EXPECT_EQ(window.session().cardCount(), 0);
    // The title uses the file's base name, without its extension, followed by the version.
    EXPECT_EQ(window.windowTitle(), "Fresh - Brevann " BREVANN_VERSION);
}

TEST_F(MainWindowTest, StartUpRunsOnceAlsoWhenTheWindowIsShownAfterwards)
{
    const QString file = standardFile();
    Tf_Main& window = start({file});
    // The show event must not open the file a second time: a second run
    // would find this very window showing it.
    clickRow(window, 2);
    ASSERT_EQ(currentTitle(window), "Apple");
    // Flushing posted events lets a second, queued start-up run if there were one. The current
    // card would then no longer be Apple.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(currentTitle(window), "Apple");
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join("; ").toStdString();
}

// ------------------------------------------------------- title and status

TEST_F(MainWindowTest, TitleShowsTheFileShortly)
{
    const QString inData = test::CardFileBuilder(dataFile("cards.qvmdb")).cards({{"One", ""}}).write();
    const QString inSub = test::CardFileBuilder(dataFile("Work/plans.qvmdb")).cards({{"One", ""}}).write();
    const QString inDocuments =
        test::CardFileBuilder(getDocumentsFolder() + "Notes/cards.qvmdb").cards({{"One", ""}}).write();

    // This window opens no file, so its title carries neither a file name nor a version.
    windows.push_back(std::make_unique<Tf_Main>(QStringList{"brevann"}));
    Tf_Main& window = *windows.back();
    EXPECT_EQ(window.windowTitle(), "Brevann");
    EXPECT_EQ(window.getWindowTitle(QString()), "Brevann");
    // getWindowTitle formats any path it is given, whether open or not.
    EXPECT_EQ(window.getWindowTitle(inData), "cards - Brevann " BREVANN_VERSION);

    // A file in the data folder shows only its base name. One in a sub-folder keeps the sub-folder
    // ("Work/plans"). One in the documents folder shows its path from "Documents/".
    const std::pair<QString, QString> cases[] = {
        {inData, "cards - Brevann " BREVANN_VERSION},
        {inSub, "Work/plans - Brevann " BREVANN_VERSION},
        {inDocuments, "Documents/Notes/cards - Brevann " BREVANN_VERSION},
    };
    for (const auto& [file, title] : cases) {
        // Called with a path, the open command opens it directly; the empty dialog record checked
        // below shows that no dialog appeared.
        window.Open_qvmdb_dlg(file);
        ASSERT_EQ(window.session().dbFile(), file);
        EXPECT_EQ(window.windowTitle(), title);
    }
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join("; ").toStdString();
}

TEST_F(MainWindowTest, StatusBarShowsTheCurrentCard)
{
    const QString file = test::CardFileBuilder(dataFile("cards.qvmdb"))
                             .cards({{.title = "Dated",
                                      .body = "short",
                                      .created = "2021.03.04 05:06:07:089",
                                      .modified = "2022.11.12 13:14:15:000"},
                                     {"Big", QString(3000, 'w')},
                                     {"Small", "s"}})
                             .write();
    Tf_Main& window = start({file});
    // Times are shown to the minute: "2021.03.04 05:06:07:089" appears as "2021.03.04 05:06".
    const QStringList expected = {"Cards: 3", "Selected: 1", "Created: 2021.03.04 05:06", "Modified: 2022.11.12 13:14"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(window.statusText(i), expected[i]) << i;
    // The size shown is the size stored in the file for the current card.
    EXPECT_EQ(window.statusText(4), "Size: " + QString::number(test::StoredFile(file).cardByTitle("Dated").c_size));
    EXPECT_EQ(window.statusText(5), "Zoom: 100%");

    clickRow(window, 1);
    ASSERT_EQ(currentTitle(window), "Big");
    const QString size = window.statusText(4);
    // A body of 3000 characters makes the size larger than 999, so at least one "," group
    // separator must appear. The C locale set for the suite makes that separator a comma.
    EXPECT_TRUE(QRegularExpression("^Size: \\d{1,3}(,\\d{3})+$").match(size).hasMatch()) << size.toStdString();
    // With "Size: " and the commas removed, the number must equal the stored size.
    EXPECT_EQ(QString(size).remove("Size: ").remove(',').toLongLong(),
              test::StoredFile(file).cardByTitle("Big").c_size);
    // The card was built without a modified time, so only the shape of the value is checked.
    EXPECT_TRUE(
        QRegularExpression("^Modified: \\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d$").match(window.statusText(3)).hasMatch())
        << window.statusText(3).toStdString();
    EXPECT_EQ(window.statusText(1), "Selected: 1");
    // Ctrl+click on a second row.
    window.cardList()->selectionModel()->select(window.cardList()->model()->index(2, 0), QItemSelectionModel::Select);
    EXPECT_EQ(window.statusText(1), "Selected: 2");
    EXPECT_EQ(currentTitle(window), "Big");

    // The count follows the filter.
    typeText(window.filterBox(), "sma");
    EXPECT_EQ(window.statusText(0), "Cards: 1");
    EXPECT_EQ(currentTitle(window), "Small");
}

// ------------------------------------------------------------ locked card

class LockedCardTest : public MainWindowTest {
protected:
    QString lockedFile()
    {
        // The third field marks the first card as locked.
        return test::CardFileBuilder(dataFile("cards.qvmdb"))
            .cards({{"Locked", "kept as it is", true}, {"Open", "free"}})
            .write();
    }
};

TEST_F(LockedCardTest, EditingKeysAreRefusedWithAnError)
{
    const QString file = lockedFile();
    Tf_Main& window = start({file});
    ASSERT_EQ(currentTitle(window), "Locked");
    const QString before = window.editor()->toPlainText();
    EXPECT_EQ(before, "kept as it is");
    EXPECT_TRUE(window.header()->unlockButton()->isVisible());

    struct Key {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    const Key keys[] = {
        {"letter", Qt::Key_X, Qt::NoModifier, "x"},     {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, {}}, {"Enter", Qt::Key_Return, Qt::NoModifier, "\r"},
        {"paste", Qt::Key_V, Qt::ControlModifier, {}},
    };
    // A paste would have something to insert.
    QApplication::clipboard()->setText("pasted");
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        dialogs.clear();
        // The caret goes to the end before each key, so a letter or Enter would add text there if
        // it were accepted.
        window.editor()->moveCursor(QTextCursor::End);
        sendKey(window.editor(), k.key, k.modifiers, k.text);
        // Each refused key raises exactly one error dialog and leaves no pending edit.
        EXPECT_EQ(dialogs.seen(), QStringList({"error: Card locked"}));
        EXPECT_EQ(window.editor()->toPlainText(), before);
        EXPECT_FALSE(window.session().hasPendingEdit());
    }
    // Moving the caret is no edit.
    dialogs.clear();
    // A caret key changes nothing in the card, so it raises no error.
    sendKey(window.editor(), Qt::Key_Left);
    EXPECT_TRUE(dialogs.seen().isEmpty());
}

TEST_F(LockedCardTest, UnlockButtonAllowsEditingUntilAnotherCardIsShown)
{
    const QString file = lockedFile();
    Tf_Main& window = start({file});
    ASSERT_EQ(currentTitle(window), "Locked");
    QToolButton* unlock = window.header()->unlockButton();
    ASSERT_TRUE(unlock->isVisible());

    // Clicking unlock hides the button and allows edits to the shown card only.
    unlock->click();
    EXPECT_FALSE(unlock->isVisible());
    EXPECT_TRUE(window.session().CanEditCard());
    window.editor()->moveCursor(QTextCursor::End);
    typeText(window.editor(), " now");
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join("; ").toStdString();
    EXPECT_EQ(window.editor()->toPlainText(), "kept as it is now");

    // Showing another card stores what was typed; the stored text checked below comes from this
    // switch.
    clickRow(window, 1);
    ASSERT_EQ(currentTitle(window), "Open");
    // The unlocked card shows no unlock button.
    EXPECT_FALSE(unlock->isVisible());
    clickRow(window, 0);
    ASSERT_EQ(currentTitle(window), "Locked");
    // Back on the locked card, the lock holds again and the button returns.
    EXPECT_TRUE(unlock->isVisible());
    EXPECT_FALSE(window.session().CanEditCard());
    typeText(window.editor(), "x");
    EXPECT_EQ(dialogs.seen(), QStringList({"error: Card locked"}));
    EXPECT_EQ(window.editor()->toPlainText(), "kept as it is now");

    // The unlock is for the moment only: the card stays locked in the file,
    // with what was typed while it was unlocked.
    const CardRow stored = test::StoredFile(file).cardByTitle("Locked");
    EXPECT_TRUE(stored.isLocked());
    EXPECT_EQ(CardDocument::plainTextOf(stored.cardB), "kept as it is now");
}

TEST_F(LockedCardTest, UnlockButtonStaysHiddenWhenTheOptionIsOff)
{
    const QString file = lockedFile();
    // With this option at "0", the button is never shown, even after moving to another card and
    // back.
    setOption("CheckBoxes", "chb_header_unlockButton.checked", "0");
    Tf_Main& window = start({file});
    ASSERT_EQ(currentTitle(window), "Locked");
    QToolButton* unlock = window.header()->unlockButton();
    EXPECT_FALSE(unlock->isVisible());
    clickRow(window, 1);
    clickRow(window, 0);
    ASSERT_EQ(currentTitle(window), "Locked");
    EXPECT_FALSE(unlock->isVisible());
    EXPECT_FALSE(window.header()->isUnlockVisible());
    // Still locked, button or not.
    typeText(window.editor(), "x");
    EXPECT_EQ(dialogs.seen(), QStringList({"error: Card locked"}));
}

// ---------------------------------------------------------------- editing

TEST_F(MainWindowTest, TypedTextIsStoredWhenAnotherCardIsShown)
{
    const QString file = standardFile();
    Tf_Main& window = start({file});
    // Row 3 is plan, whose body is "the plan".
    clickRow(window, 3);
    ASSERT_EQ(currentTitle(window), "plan");
    window.editor()->moveCursor(QTextCursor::End);
    typeText(window.editor(), " and more");
    EXPECT_TRUE(window.session().hasPendingEdit());

    clickRow(window, 1);
    ASSERT_EQ(currentTitle(window), "ANNA");
    EXPECT_EQ(window.editor()->toPlainText(), "a name");
    EXPECT_EQ(window.cardList()->currentIndex().row(), 1);
    // The edit reached the file when ANNA was shown, not only in the editor.
    EXPECT_EQ(storedText(file, "plan"), "the plan and more");
    EXPECT_EQ(storedText(file, "ANNA"), "a name");

    clickRow(window, 3);
    EXPECT_EQ(window.editor()->toPlainText(), "the plan and more");
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join("; ").toStdString();
}

TEST_F(MainWindowTest, ClosingTheWindowStoresAPendingEdit)
{
    const QString file = standardFile();
    Tf_Main& window = start({file});
    ASSERT_EQ(currentTitle(window), "Banana");
    window.editor()->moveCursor(QTextCursor::End);
    typeText(window.editor(), " peel");
    // Closing the window stores the pending edit before the card file is closed.
    window.close();
    EXPECT_FALSE(window.session().isOpen());
    EXPECT_EQ(storedText(file, "Banana"), "yellow peel");
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join("; ").toStdString();
}

// A close asked for while a run is at work (SIGTERM during an import) waits
// for the run: the card file is not closed under it.
TEST_F(MainWindowTest, ACloseAskedDuringARunComesWhenTheRunEnds)
{
    const QString file = standardFile();
    Tf_Main& window = start({file});
    // The busy signal is emitted by hand, standing in for a run at work.
    emit window.session().busyChanged(true);
    // The close is only asked for here; while the session is busy, nothing closes.
    window.closeWhenIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.session().isOpen());
    EXPECT_TRUE(window.isVisible());

    emit window.session().busyChanged(false);
    EXPECT_TRUE(window.session().isOpen());  // not from inside the run's last step
    // The close queued when the run ended is delivered here; the card file closes and the window
    // hides.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.session().isOpen());
    EXPECT_FALSE(window.isVisible());
}

// ------------------------------------------------------------- filter box

TEST_F(MainWindowTest, FilterBoxFiltersAndEscClearsItToTheFirstCard)
{
    const QString file = standardFile();
    Tf_Main& window = start({file});
    EXPECT_EQ(window.focusWidget(), window.filterBox());
    typeText(window.filterBox(), "an");
    // Row 2 of the filtered list is plan.
    EXPECT_EQ(window.cardList()->model()->rowCount(), 3);  // Banana, ANNA, plan
    clickRow(window, 2);
    ASSERT_EQ(currentTitle(window), "plan");

    // Esc empties the box and shows the full list. The first row, Banana, becomes current rather
    // than the plan card chosen in the filtered list.
    sendKey(window.filterBox(), Qt::Key_Escape);
    EXPECT_EQ(window.filterBox()->text(), "");
    EXPECT_EQ(window.cardList()->model()->rowCount(), 5);
    EXPECT_EQ(currentTitle(window), "Banana");
    EXPECT_EQ(window.cardList()->currentIndex().row(), 0);
    EXPECT_EQ(window.focusWidget(), window.filterBox());

    // Typing again filters from an empty box.
    typeText(window.filterBox(), "ki");
    EXPECT_EQ(window.filterBox()->text(), "ki");
    EXPECT_EQ(window.cardList()->model()->rowCount(), 1);
    EXPECT_EQ(currentTitle(window), "Kiwi");
}

TEST_F(MainWindowTest, ClearFilterCommandEmptiesTheFilterBox)
{
    const QString file = standardFile();
    Tf_Main& window = start({file});
    typeText(window.filterBox(), "ap");
    ASSERT_EQ(window.cardList()->model()->rowCount(), 1);
    // Commands are found by their object name.
    window.action("ac_ClearFilter")->trigger();
    EXPECT_EQ(window.filterBox()->text(), "");
    EXPECT_EQ(window.cardList()->model()->rowCount(), 5);
    EXPECT_EQ(currentTitle(window), "Banana");
}

TEST_F(MainWindowTest, KeysInTheFilterBoxMoveTheFocusToTheList)
{
    const QString file = standardFile();
    Tf_Main& window = start({file});
    struct Case {
        const char* name;
        QString filter;
        int key;
    };
    // Down and F6 move focus whatever the box holds; Enter moves it only when the filter leaves at
    // least one card.
    const Case cases[] = {
        {"Down", {}, Qt::Key_Down},
        {"F6", {}, Qt::Key_F6},
        {"Enter with a match", "kiw", Qt::Key_Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.filterBox()->setFocus();
        // The box is emptied and refocused for each case, so no typing carries over from the case
        // before.
        window.filterBox()->clear();
        typeText(window.filterBox(), c.filter);
        ASSERT_EQ(window.focusWidget(), window.filterBox());
        sendKey(window.filterBox(), c.key);
        EXPECT_EQ(window.focusWidget(), window.cardList());
        EXPECT_EQ(window.filterBox()->text(), c.filter);
    }
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join("; ").toStdString();
}

TEST_F(MainWindowTest, EnterWithNoMatchOffersToAddTheCard)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Each round writes the file anew, so the "No" round starts from the original five cards.
        const QString file = standardFile();
        Tf_Main& window = start({file});
        typeText(window.filterBox(), "zzz");
        ASSERT_EQ(window.cardList()->model()->rowCount(), 0);
        dialogs.clear();
        // true clicks the question's default button, taken as Yes.
        dialogs.answer(yes);
        sendKey(window.filterBox(), Qt::Key_Return);
        EXPECT_EQ(dialogs.seen(), QStringList({"question: Add Card \"zzz\"?"}));
        if (yes) {
            EXPECT_EQ(currentTitle(window), "zzz");
            EXPECT_EQ(window.filterBox()->text(), "");
            EXPECT_EQ(window.cardList()->model()->rowCount(), 6);
            // The new card's row comes from the session and must be the list's current row.
            const int row = window.session().currentRow();
            EXPECT_EQ(window.cardList()->model()->index(row, 0).data().toString(), "zzz");
            EXPECT_EQ(window.cardList()->currentIndex().row(), row);
            // After adding, focus moves to the editor, ready for the new card's body.
            EXPECT_EQ(window.focusWidget(), window.editor());
            EXPECT_EQ(test::StoredFile(file).cardByTitle("zzz").title, "zzz");
            EXPECT_EQ(test::StoredFile(file).cardCount(), 6);
        } else {
            EXPECT_EQ(window.session().currentCard(), nullptr);
            EXPECT_EQ(window.filterBox()->text(), "zzz");
            EXPECT_EQ(window.cardList()->model()->rowCount(), 0);
            EXPECT_EQ(test::StoredFile(file).cardCount(), 5);
        }
        windows.clear();
    }
}

// Whatever makes another row current first stores what was typed into the
// card on screen. Disabled until the session stores a pending edit before a
// filter, sort or new card rebuilds the list: it drops it today.
TEST_F(MainWindowTest, TypedTextSurvivesFilterSortAndNewCard)
{
    struct Case {
        const char* name;
        std::function<void(Tf_Main&)> before;
        std::function<void(Tf_Main&)> act;
    };
    // Used by the cases that need no preparation before typing.
    const auto nothing = [](Tf_Main&) {};
    const Case cases[] = {
        {"typing a filter", nothing, [](Tf_Main& w) { typeText(w.filterBox(), "b"); }},
        {"Esc in the filter box", [](Tf_Main& w) { typeText(w.filterBox(), "an"); },
         [](Tf_Main& w) { sendKey(w.filterBox(), Qt::Key_Escape); }},
        {"sorting by title", nothing,
         [](Tf_Main& w) {
             // Menus and items are found by their shown text, mnemonic "&" included.
             for (QMenu* menu : w.findChildren<QMenu*>())
                 if (menu->title() == "&Sort by")
                     for (QAction* item : menu->actions())
                         if (item->text() == "&Title")
                             item->trigger();
         }},
        {"adding a card", nothing,
         [this](Tf_Main& w) {
             // The name answers the new-card dialog that the command raises.
             dialogs.answer(QString("Fig"));
             w.action("ac_cards_new")->trigger();
             EXPECT_EQ(currentTitle(w), "Fig");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = standardFile();
        Tf_Main& window = start({file});
        c.before(window);
        // Whatever "before" does, Banana must still be the card being edited.
        ASSERT_EQ(currentTitle(window), "Banana");
        window.editor()->moveCursor(QTextCursor::End);
        typeText(window.editor(), " peel");
        c.act(window);
        EXPECT_EQ(storedText(file, "Banana"), "yellow peel");
        // The editor is checked only when Banana is still shown; a filter, sort or new card can
        // put another card in front.
        if (currentTitle(window) == "Banana") {
            EXPECT_EQ(window.editor()->toPlainText(), "yellow peel");
        }
        windows.clear();
    }
}

// ------------------------------------------------------------- one window

TEST_F(MainWindowTest, AFileShownInOneWindowIsFoundByAnother)
{
    const QString first = standardFile();
    const QString other = test::CardFileBuilder(dataFile("other.qvmdb")).cards({{"One", ""}}).write();
    // The first window opens the standard file; the second is made without any file.
    start({first});
    windows.push_back(std::make_unique<Tf_Main>(QStringList{"brevann"}));
    Tf_Main& second = *windows.back();

    // No window shows the other file, so no dialog appears.
    EXPECT_FALSE(second.isFileOpenElsewhere(other, false));
    EXPECT_TRUE(dialogs.seen().isEmpty());
    EXPECT_TRUE(second.isFileOpenElsewhere(first, false));
    // Finding the file in another window shows an info dialog, and the second window opens
    // nothing.
    EXPECT_EQ(dialogs.seen(), QStringList({"info: File is already opened"}));
    EXPECT_FALSE(second.session().isOpen());
}

// A second program start asks through the local socket before it makes a
// window; the asking side runs on its own thread here, as it would in its own
// process, while this one serves the window.
TEST_F(MainWindowTest, AnotherStartOnTheShownFileBringsTheWindowForward)
{
    const QString file = standardFile();
    const QString other = test::CardFileBuilder(dataFile("other.qvmdb")).cards({{"One", ""}}).write();
    Tf_Main& window = start({file});
    // Maximised, then minimised: a window brought forward again should return maximised.
    window.showMaximized();
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());

    const auto ask = [](const QString& path) {
        // The flag is atomic because the asking thread writes it while this thread reads it.
        // answered is read only after join, which orders the two threads.
        std::atomic<bool> done = false;
        bool answered = false;
        std::thread asking([&] {
            answered = SingleInstance::raiseOther(path);
            done = true;
        });
        // The asking side waits for the answer; keep serving until it has it.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        asking.join();
        return answered;
    };
    // No window shows the other file, so the asking side gets false and this window stays
    // minimised.
    EXPECT_FALSE(ask(other));
    EXPECT_TRUE(window.isMinimized());

    EXPECT_TRUE(ask(file));
    QElapsedTimer waiting;
    waiting.start();
    // The window is brought forward by events that can arrive after the answer, so this waits up
    // to 2000 ms for it.
    while (window.isMinimized() && waiting.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isMaximized()) << "un-minimised into the state it had";
    EXPECT_TRUE(window.isActiveWindow());
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join("; ").toStdString();
}

// --------------------------------------------------------------- shutdown

TEST_F(MainWindowTest, ReadOnlySettingsFileIsLeftAloneButTheCardFileClosesCleanly)
{
    const QString file = standardFile();
    Tf_Main& window = start({file});
    clickRow(window, 3);
    // The current card's uid must be stored in the card file at shutdown.
    const QString uid = window.session().currentUid();
    ASSERT_FALSE(uid.isEmpty());

    const QString ini = getUserIniFile(false);
    // The settings file is made read-only, and its bytes are kept to show it is not written.
    setReadOnly(ini);
    const QByteArray before = test::readAll(ini);
    ASSERT_FALSE(before.isEmpty());
    window.shutdown();

    // The error names the file, and its text breaks the line with "\r\n".
    EXPECT_EQ(dialogs.seen(), QStringList({"error: " + ini + " is read-only.\r\nChange file properties."}));
    EXPECT_EQ(test::readAll(ini), before);
    EXPECT_FALSE(window.session().isOpen());
    // The card file still records the last card shown, even though the settings file could not be
    // written.
    EXPECT_EQ(test::StoredFile(file).setting("LastUsedCard"), uid);
}

TEST_F(MainWindowTest, ShutdownRemembersTheFileForLastUsedStartUp)
{
    const QString file = test::CardFileBuilder(getDocumentsFolder() + "Notes/notes.qvmdb").cards({{"One", ""}}).write();
    // Shutdown writes the open file's path to the key a last-used start-up reads.
    start({file}).shutdown();
    windows.clear();
    EXPECT_EQ(readUserIniString("FDConnection params", "Database"), file);

    setOption("ComboBoxes", "cb_openAtStartup.index", QString::number(Options::OpenLastUsedFile));
    // A start with no argument and the last-used option opens that same file.
    Tf_Main& again = start();
    EXPECT_EQ(again.session().dbFile(), file);
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join("; ").toStdString();
}

TEST_F(MainWindowTest, CleanClipboardOptionDecidesWhetherTheTransferFileGoes)
{
    const QString file = standardFile();
    for (bool clean : {true, false}) {
        SCOPED_TRACE(clean ? "on" : "off");
        setOption("CheckBoxes", "chb_cleanClipboard.checked", clean ? "1" : "0");
        // The transfer file is written again in each round, so each setting is tested against an
        // existing file.
        test::writeAll(getClipboardFile(), "copied cards");
        start({file}).shutdown();
        // With the option on, shutdown deletes the file; with it off, the file stays.
        EXPECT_EQ(QFileInfo::exists(getClipboardFile()), !clean);
        windows.clear();
    }
    EXPECT_TRUE(dialogs.seen().isEmpty()) << dialogs.seen().join("; ").toStdString();
}

}  // namespace

// ------------------------------------------------------------------ export

#include "formats/v4/V4CardFile.h"
#include "import/xmldata/CardsXmlReader.h"

namespace {

TEST_F(MainWindowTest, ExportCommandsWriteTheCardsTheListShows)
{
    const QString file = standardFile();
    // The window is made with the file as an argument but does not open it yet, so the export
    // commands must be disabled.
    windows.push_back(std::make_unique<Tf_Main>(QStringList{"brevann", file}));
    Tf_Main& window = *windows.back();
    QAction* qvmx = window.action("ac_FileExport_qvmx");
    QAction* xml = window.action("ac_FileExport_xml");
    ASSERT_TRUE(qvmx && xml);
    EXPECT_EQ(qvmx->text(), "&Brevann version 4 (.qvmx)");
    EXPECT_EQ(xml->text(), "&xml file");
    // Nothing to export before a file is open.
    EXPECT_FALSE(qvmx->isEnabled());
    EXPECT_FALSE(xml->isEnabled());
    window.openStartupFile();
    window.show();
    // Opening the file enables both export commands.
    EXPECT_TRUE(qvmx->isEnabled());
    EXPECT_TRUE(xml->isEnabled());
    bool inExportMenu = false;
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->title() == "&Export...")
            inExportMenu = menu->actions().contains(qvmx) && menu->actions().contains(xml);
    EXPECT_TRUE(inExportMenu);

    // A bare name is taken in the export folder, with the format's extension.
    const QString folder = window.options().exportFolder();
    // A bare name in the Save As dialog is placed in the export folder with the format's
    // extension: "cards" gives "cards.qvmx".
    dialogs.answer(QString("cards"));
    qvmx->trigger();
    const QString written = folder + "cards.qvmx";
    ASSERT_TRUE(QFileInfo::exists(written)) << written.toStdString();
    tCardFile v4;
    QString error;
    ASSERT_TRUE(v4.load(written, &error)) << error.toStdString();
    // All five cards are in the export when no filter is set.
    EXPECT_EQ(v4.Cards().count(), 5);

    // Only the cards the filter leaves, in list order.
    window.session().setFilterText("an");
    dialogs.answer(folder + "filtered.xml");
    xml->trigger();
    std::vector<CardRow> rows;
    ASSERT_TRUE(readCardsXml(folder + "filtered.xml", rows));
    QStringList titles;
    for (const CardRow& row : rows)
        titles << row.title;
    EXPECT_EQ(titles, QStringList({"Banana", "ANNA", "plan"}));
    // Each export shows one Save As dialog and nothing else.
    EXPECT_EQ(dialogs.seen(), QStringList({"file: Save As", "file: Save As"}));

    // The extension decides the writer, as typed.
    dialogs.clear();
    // An upper-case ".XML" matches no writer, so an error is shown and no file is written.
    dialogs.answer(folder + "upper.XML");
    xml->trigger();
    EXPECT_EQ(dialogs.seen(), QStringList({"file: Save As", "error: this format not supported yet"}));
    EXPECT_FALSE(QFileInfo::exists(folder + "upper.XML"));
    // The session is idle again after the refused export.
    EXPECT_EQ(window.session().state_current(), Activity::Idle);
}

}  // namespace

TEST_F(MainWindowTest, AFileOfAnotherFormatOnTheCommandLineBecomesACardFileOfItsName)
{
    const QString contacts = getDefaultDataFolder() + "contacts.vcf";
    test::writeAll(contacts,
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Anna;;;\r\nTEL:555 123\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Jones;Bert;;;\r\nEND:VCARD\r\n");
    // A file that is not a card file is imported into a new card file of the same base name in the
    // same folder.
    Tf_Main& window = start({contacts});
    EXPECT_EQ(window.session().dbFile(), getDefaultDataFolder() + "contacts.qvmdb");
    // Each of the two BEGIN/END blocks becomes one card.
    EXPECT_EQ(window.session().cardCount(), 2);
    EXPECT_EQ(test::StoredFile(getDefaultDataFolder() + "contacts.qvmdb").cardCount(), 2);
    // The vCard itself is left as it was.
    EXPECT_TRUE(QFileInfo(contacts).isFile());
}

// ------------------------------------------------------------- options

TEST_F(MainWindowTest, UpdateFromOptionsGivesTheWindowTheLooksAndPlacesSet)
{
    Tf_Main& window = start({standardFile()});
    Options& options = window.options();
    // The copy holds the values before the changes; UpdateFromOptions compares against it.
    const Options before = options;
    // A Windows colour keeps red in its lowest byte, so 255 is pure red and 0xFF0000 is pure blue.
    options.e_filter_sample.color = 255;  // red, as a Windows colour
    options.lv_sample.color = 0xFF0000;   // blue
    options.chb_list_columns = true;
    // With the list above the card, the splitter turns vertical.
    options.rg_list_align = 1;  // the list above the card
    options.cb_groups_position = GroupTabs::Top;
    options.chb_groups_rectangleTabs = true;
    // Bidi 1 lays out the list and the filter box right to left.
    options.cb_bidi = 1;
    window.UpdateFromOptions(before);
    QApplication::processEvents();

    EXPECT_EQ(window.filterBox()->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(window.cardList()->palette().color(QPalette::Base), QColor(0, 0, 255));
    EXPECT_TRUE(window.cardList()->isWrapping());
    EXPECT_EQ(window.cardList()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window.filterBox()->layoutDirection(), Qt::RightToLeft);
    auto* listAndCard = window.findChild<QSplitter*>("splitter_listCard");
    ASSERT_NE(listAndCard, nullptr);
    EXPECT_EQ(listAndCard->orientation(), Qt::Vertical);
    // The tabs stand above the list, the list above the card.
    const auto top = [&](QWidget* w) { return w->mapTo(&window, QPoint(0, 0)).y(); };
    EXPECT_EQ(window.groupTabs()->position(), GroupTabs::Top);
    EXPECT_LT(top(window.groupTabs()), top(window.cardList()));
    // The editor's grandparent is compared rather than the editor itself.
    EXPECT_LT(top(window.cardList()), top(window.editor()->parentWidget()->parentWidget()));
    // None of these options changes what a stored card holds: no rebuild.
    EXPECT_EQ(dialogs.seen(), QStringList());

    // And back: the list returns beside the card, left to right.
    const Options changed = options;
    options.rg_list_align = 0;
    options.cb_bidi = 0;
    window.UpdateFromOptions(changed);
    EXPECT_EQ(listAndCard->orientation(), Qt::Horizontal);
    EXPECT_EQ(window.cardList()->layoutDirection(), Qt::LeftToRight);
}

// Showing the task panel, on any of its pages, keeps the window's size: a
// page taller or wider than the room it gets scrolls.
TEST_F(MainWindowTest, TheTaskPanelFitsTheWindowItIsShownIn)
{
    Tf_Main& window = start({standardFile()});
    // The panel is hidden first, so the size measured is that of the window without it.
    window.setTaskPanelVisible(false);
    window.resize(760, 420);
    QApplication::processEvents();
    const QSize size = window.size();
    window.setTaskPanelVisible(true);
    for (const char* page : {"Getting started", "Advanced Search", "Header style", "Card properties", "Styles"}) {
        SCOPED_TRACE(page);
        // Each page name must exist; showPage returns false for an unknown one.
        ASSERT_TRUE(window.taskPanel()->showPage(page));
        QApplication::processEvents();
        // Showing the page leaves the window's size exactly as measured before the panel appeared.
        EXPECT_EQ(window.size(), size);
    }
}
