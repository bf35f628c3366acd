// The "Advanced Search" page in the main window over a real card file: its
// controls and their rules, what the window keeps of them, the search it
// runs, and the marks it puts on the card shown, which never reach the file.

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "document/CardDocument.h"
#include "gui/FormState.h"
#include "gui/Tf_Main.h"
#include "gui/editor/CardEditor.h"
#include "gui/taskpanel/AdvancedSearchPage.h"
#include "gui/taskpanel/TaskPanel.h"
#include "gui/widgets/ColorBox.h"
#include "gui/widgets/RadioGroup.h"
#include "session/CardFileSession.h"
#include "settings/AppFolders.h"
#include "settings/IniFile.h"
#include "support/CardFileBuilder.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

using namespace brevann;

namespace {

// For the whole suite, the program folder is the build's BREVANN_PROGRAM_DIR. Each test removes
// the user settings file and empties the default data folder, then writes cards.qvmdb. In it,
// "red" occurs in Alpha and Charlie and "blue" only in Alpha, which the search tests count on.
class AdvSearchPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        test::removeUserSettingsFile();
        QDir(getDefaultDataFolder()).removeRecursively();
        file = test::CardFileBuilder(getDefaultDataFolder() + "cards.qvmdb")
                   .cards({{.title = "Alpha", .body = "red apples and blue sky"},
                           {.title = "Bravo", .body = "nothing here"},
                           {.title = "Charlie", .body = "a red door"}})
                   .write();
    }

    // The window is destroyed here so no test inherits the previous test's window or open file.
    void TearDown() override { window.reset(); }

    // The card file is passed as the command-line argument that openStartupFile opens. The window
    // is shown at a fixed size and settled, so the tests start with pages and editor laid out.
    Tf_Main& start()
    {
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        test::showAt(*window, QSize(1100, 700));
        settle();
        return *window;
    }

    // Several rounds of processEvents, so that events posted while earlier ones are handled also
    // run before the test goes on.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    AdvancedSearchPage* page() { return window->taskPanel()->advancedSearchPage(); }
    // Controls are found by object name. EXPECT reports a missing name, and the pointer then comes
    // back null; ASSERT cannot be used in a function that returns a value.
    template <typename T> T* control(const char* name)
    {
        T* found = page()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QCheckBox* box(const char* name) { return control<QCheckBox>(name); }

    QString file;
    std::unique_ptr<Tf_Main> window;
};

// The defaults hold: no words, the group named "Search results", and Search disabled. Each bound's
// check box enables its value box, and a checked bound alone enables Search. Clearing the group
// name disables Search even with words given. resetOptions brings every control shown back to its
// default.
TEST_F(AdvSearchPageTest, ControlsStartAsAFreshSearchAndFollowTheirRules)
{
    start();
    ASSERT_TRUE(window->taskPanel()->showPage("advanced search"));
    EXPECT_EQ(page()->wordsEdit()->placeholderText(), "find what");
    EXPECT_EQ(page()->groupEdit()->text(), "Search results");
    EXPECT_FALSE(page()->searchButton()->isEnabled());
    EXPECT_FALSE(box("chb_advSearch_matchCase")->isChecked());
    EXPECT_FALSE(box("chb_advSearch_wholeWords")->isChecked());
    EXPECT_TRUE(box("chb_advSearch_searchInTitle")->isChecked());
    EXPECT_EQ(control<RadioGroup>("rg_advSearch_AnyOrAll")->itemIndex(), 0);
    EXPECT_EQ(control<QSpinBox>("se_advSearch_sizeFrom")->value(), 100);
    EXPECT_EQ(control<QSpinBox>("se_advSearch_sizeTo")->value(), 10000);
    // Black background and white text are the default mark colours that
    // SearchShowsTheResultsWithTheWordsMarked checks.
    EXPECT_EQ(control<ColorBox>("clb_advSearch_backgr")->color(), 0x000000);
    EXPECT_EQ(control<ColorBox>("clb_advSearch_foregr")->color(), 0xFFFFFF);

    // Each value box follows its check box, and a checked bound alone
    // enables the search.
    const std::pair<const char*, const char*> bounds[] = {
        {"chb_advSearch_CreatedFrom", "dtp_advSearch_CreatedFrom"},
        {"chb_advSearch_CreatedTo", "dtp_advSearch_CreatedTo"},
        {"chb_advSearch_ModifiedFrom", "dtp_advSearch_ModifiedFrom"},
        {"chb_advSearch_ModifiedTo", "dtp_advSearch_ModifiedTo"},
        {"chb_advSearch_sizeFrom", "se_advSearch_sizeFrom"},
        {"chb_advSearch_sizeTo", "se_advSearch_sizeTo"},
    };
    for (const auto& [check, value] : bounds) {
        SCOPED_TRACE(check);
        QWidget* valueBox = control<QWidget>(value);
        EXPECT_FALSE(valueBox->isEnabled());
        box(check)->click();
        EXPECT_TRUE(valueBox->isEnabled());
        EXPECT_TRUE(page()->searchButton()->isEnabled());
        box(check)->click();
        EXPECT_FALSE(valueBox->isEnabled());
        EXPECT_FALSE(page()->searchButton()->isEnabled());
    }
    page()->wordsEdit()->setText("red");
    EXPECT_TRUE(page()->searchButton()->isEnabled());
    page()->groupEdit()->clear();
    EXPECT_FALSE(page()->searchButton()->isEnabled());
    page()->groupEdit()->setText("Mine");
    EXPECT_TRUE(page()->searchButton()->isEnabled());

    box("chb_advSearch_matchCase")->click();
    control<RadioGroup>("rg_advSearch_AnyOrAll")->setItemIndex(1);
    control<ColorBox>("clb_advSearch_backgr")->setColor(0x00FFFF);
    page()->resetOptions();
    EXPECT_EQ(page()->wordsEdit()->text(), "");
    EXPECT_EQ(page()->groupEdit()->text(), "Search results");
    EXPECT_FALSE(box("chb_advSearch_matchCase")->isChecked());
    EXPECT_EQ(control<RadioGroup>("rg_advSearch_AnyOrAll")->itemIndex(), 0);
    EXPECT_EQ(control<ColorBox>("clb_advSearch_backgr")->color(), 0x000000);
}

// Form state is saved to an ini file, the window is rebuilt, and the state is loaded back. The
// check boxes, the radio choice, the colour and the value box's enabled state come back. The typed
// words and the spin box value do not: the size bound is back to 10000, not 500.
TEST_F(AdvSearchPageTest, TheWindowKeepsTheChoicesButNotTheTexts)
{
    start();
    box("chb_advSearch_wholeWords")->click();
    box("chb_advSearch_searchInTitle")->click();
    box("chb_advSearch_sizeTo")->click();
    control<RadioGroup>("rg_advSearch_AnyOrAll")->setItemIndex(1);
    control<ColorBox>("clb_advSearch_foregr")->setColor(0x0000FF);
    page()->wordsEdit()->setText("kept?");
    control<QSpinBox>("se_advSearch_sizeTo")->setValue(500);
    QTemporaryDir dir;
    IniFile ini(dir.path() + "/state.ini");
    saveFormState(window.get(), ini);
    window.reset();

    start();
    loadFormState(window.get(), ini);
    EXPECT_TRUE(box("chb_advSearch_wholeWords")->isChecked());
    EXPECT_FALSE(box("chb_advSearch_searchInTitle")->isChecked());
    EXPECT_TRUE(box("chb_advSearch_sizeTo")->isChecked());
    EXPECT_TRUE(control<QSpinBox>("se_advSearch_sizeTo")->isEnabled());
    EXPECT_EQ(control<RadioGroup>("rg_advSearch_AnyOrAll")->itemIndex(), 1);
    EXPECT_EQ(control<ColorBox>("clb_advSearch_foregr")->color(), 0x0000FF);
    EXPECT_EQ(page()->wordsEdit()->text(), "");
    EXPECT_EQ(control<QSpinBox>("se_advSearch_sizeTo")->value(), 10000);
}

// With the default "any" choice, "red blue" matches Alpha and Charlie but not Bravo, giving 2
// cards. The results group becomes the session's group, with Alpha current.
TEST_F(AdvSearchPageTest, SearchShowsTheResultsWithTheWordsMarked)
{
    start();
    CardFileSession& session = window->session();
    ASSERT_TRUE(window->taskPanel()->showPage("Advanced Search"));
    page()->wordsEdit()->setText("red blue");
    page()->searchButton()->click();
    settle();
    CardFile::Group results;
    ASSERT_TRUE(session.file().readGroupByTitle("Search results", results));
    EXPECT_EQ(session.groupUid(), results.uid);
    ASSERT_EQ(session.cardCount(), 2);
    EXPECT_EQ(session.currentCard()->title, "Alpha");
    // "red" and "blue" in "red apples and blue sky", in the chosen colours.
    const QList<QTextEdit::ExtraSelection> marks = window->editor()->extraSelections();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].cursor.selectedText(), "red");
    EXPECT_EQ(marks[1].cursor.selectedText(), "blue");
    EXPECT_EQ(marks[0].format.background().color(), QColor(Qt::black));
    EXPECT_EQ(marks[0].format.foreground().color(), QColor(Qt::white));

    // The next card shown is marked too; another page takes the marks away.
    session.goToRow(1);
    settle();
    ASSERT_EQ(window->editor()->extraSelections().size(), 1);
    window->taskPanel()->showPage("History");
    settle();
    EXPECT_TRUE(window->editor()->extraSelections().isEmpty());
    session.goToRow(0);
    settle();
    EXPECT_TRUE(window->editor()->extraSelections().isEmpty());
}

// Position 3 is just after the marked "red", where inserted text would pick up a mark's format if
// the mark were part of the text. The stored HTML must hold neither a background colour nor the
// white text colour.
TEST_F(AdvSearchPageTest, MarksNeverReachTheStoredBody)
{
    start();
    CardFileSession& session = window->session();
    ASSERT_TRUE(window->taskPanel()->showPage("Advanced Search"));
    page()->wordsEdit()->setText("red");
    ASSERT_TRUE(session.goToCardByTitle("Alpha"));
    settle();
    ASSERT_FALSE(window->editor()->extraSelections().isEmpty());

    // Edit the marked card, right at a marked word, and store it.
    QTextCursor cursor(window->editor()->document());
    cursor.setPosition(3);
    window->editor()->setTextCursor(cursor);
    window->editor()->insertPlainText(" hot");
    session.postPendingEdit();

    CardRow stored;
    ASSERT_TRUE(session.file().readCardByTitle("Alpha", stored));
    const CardDocument body = CardDocument::decode(stored.cardB);
    EXPECT_EQ(body.plainText, "red hot apples and blue sky");
    EXPECT_FALSE(body.html.contains("background-color")) << body.html.toStdString();
    EXPECT_FALSE(body.html.contains("#ffffff")) << body.html.toStdString();
}

// Bravo's body is "nothing here". The cursor goes to the end and selects back to the start of the
// word, so "here" is replaced by "zeppelin" and left unstored. The search finds "zeppelin" in
// Bravo and finds no card for "here".
TEST_F(AdvSearchPageTest, TheShownCardIsSearchedAsItIsShown)
{
    start();
    CardFileSession& session = window->session();
    ASSERT_TRUE(session.goToCardByTitle("Bravo"));
    settle();
    // A word typed into the shown card and not yet stored is found there,
    // and one typed away is not.
    QTextCursor cursor(window->editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    window->editor()->setTextCursor(cursor);
    window->editor()->insertPlainText("zeppelin");
    ASSERT_TRUE(window->taskPanel()->showPage("Advanced Search"));
    // For each search, the loop walks every result row and collects its title, so an empty list
    // means the search found no card.
    for (const auto& [words, found] : {std::pair{"zeppelin", QStringList{"Bravo"}}, std::pair{"here", QStringList{}}}) {
        SCOPED_TRACE(words);
        page()->wordsEdit()->setText(words);
        page()->searchButton()->click();
        settle();
        QStringList titles;
        for (int row = 0; row < session.cardCount(); ++row) {
            ASSERT_TRUE(session.goToRow(row));
            titles << session.currentCard()->title;
        }
        EXPECT_EQ(titles, found);
    }
}

}  // namespace
