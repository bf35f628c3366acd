#include <QTextDocument>
#include <gtest/gtest.h>

#include "document/CardRender.h"
#include "session/FindReplace.h"
#include "session/OffscreenEditor.h"
#include "session/TextFinder.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"

namespace brevann {
namespace {

const QString kNotFound = "confirmYesNo: " + FindReplace::kNotFoundInCard;
const QString kComplete = "confirmOkCancel: " + FindReplace::kSearchComplete;

// A card file open in a session, the editor that shows its current card and
// Find/Replace working on both. Card titles sort in the order given.
class FindReplaceTest : public test::SessionFixture {
protected:
    void open(const QList<test::NewCard>& cards)
    {
        path = newFile().cards(cards).openIn(session);
        editor = std::make_unique<OffscreenEditor>(session);
        find.setEditor(editor->findTarget());
        ASSERT_TRUE(session.selectRow(0));
        prompts.clear();
    }

    QString currentTitle() const { return session.currentCard() ? session.currentCard()->title : QString(); }
    QString selection() const { return editor->caret().selectedText(); }
    QString storedText(const QString& title) { return renderCardText(test::StoredFile(path).cardByTitle(title).cardB); }

    QString path;
    std::unique_ptr<OffscreenEditor> editor;
    FindReplace find{session};
};

TEST_F(FindReplaceTest, FindAsksOnceThenGoesOnAndAsksToStartAgainAtTheEnd)
{
    QList<test::NewCard> cards;
    for (char c = 'a'; c <= 'j'; ++c)
        cards << test::NewCard{.title = QString("card %1").arg(c), .body = c == 'd' ? "one apple here" : "pear"};
    open(cards);

    prompts.answer(true);  // search in other cards
    EXPECT_TRUE(find.findNext("apple", {}));
    EXPECT_EQ(prompts.messages(), QStringList{kNotFound});
    EXPECT_EQ(currentTitle(), "card d");
    EXPECT_EQ(selection(), "apple");
    EXPECT_EQ(session.selectedUids(), QStringList{session.currentUid()});
    EXPECT_TRUE(find.findFlag());
    EXPECT_FALSE(find.replaceFlag());

    // No further occurrence: no question about other cards this time; the
    // last card is current when the user declines to start again.
    prompts.clear();
    prompts.answer(false);
    EXPECT_FALSE(find.findNext("apple", {}));
    EXPECT_EQ(prompts.messages(), QStringList{kComplete});
    EXPECT_EQ(currentTitle(), "card j");
    EXPECT_FALSE(find.findFlag());

    // Declining to search other cards ends the find where it is.
    prompts.clear();
    prompts.answer(false);
    EXPECT_FALSE(find.findNext("apple", {}));
    EXPECT_EQ(prompts.messages(), QStringList{kNotFound});
    EXPECT_EQ(currentTitle(), "card j");

    // OK goes to the first card, and the flag stays set: the next miss in
    // the first card goes on without asking.
    prompts.clear();
    prompts.answer(true);
    prompts.answer(true);
    EXPECT_FALSE(find.findNext("apple", {}));
    EXPECT_EQ(currentTitle(), "card a");
    EXPECT_TRUE(find.findFlag());
    prompts.clear();
    EXPECT_TRUE(find.findNext("apple", {}));
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_EQ(currentTitle(), "card d");

    // The replace dialog keeps a flag of its own.
    prompts.clear();
    prompts.answer(false);
    find.replaceFindNext("apple", {});
    EXPECT_EQ(prompts.messages().value(0), kNotFound);
}

TEST_F(FindReplaceTest, ReplaceAllChangesTheCurrentCardAndTheCardsAfterItButNotALockedOne)
{
    open({{.title = "a before", .body = "cat"},
          {.title = "b start", .body = "cat and Cat"},
          {.title = "c locked", .body = "a cat, a cat", .locked = true},
          {.title = "d plain", .body = "no animals"},
          {.title = "e last", .body = "concat cat"}});
    ASSERT_TRUE(session.selectRow(1));
    prompts.clear();
    prompts.answer(false);  // do not start again at the first card

    EXPECT_EQ(find.replaceAll("cat", "dog", {}), 4);
    // One "Card locked" for the locked card, however many matches it has.
    EXPECT_EQ(prompts.messages(), QStringList({"error: Card locked", kComplete}));
    session.postPendingEdit();
    EXPECT_EQ(storedText("a before"), "cat");
    EXPECT_EQ(storedText("b start"), "dog and dog");
    EXPECT_EQ(storedText("c locked"), "a cat, a cat");
    EXPECT_EQ(storedText("d plain"), "no animals");
    EXPECT_EQ(storedText("e last"), "condog dog");
    EXPECT_FALSE(find.replaceFlag());
}

TEST_F(FindReplaceTest, ReplaceReplacesOnlyASelectionThatIsTheText)
{
    open({{.title = "a", .body = "Cat cat"}});
    // Nothing selected yet: Replace only finds.
    EXPECT_TRUE(find.replaceOne("cat", "dog", {}));
    EXPECT_EQ(editor->document().toPlainText(), "Cat cat");
    // The selection equals the text without regard to case.
    EXPECT_TRUE(find.replaceOne("cat", "dog", {}));
    EXPECT_EQ(editor->document().toPlainText(), "dog cat");
    EXPECT_EQ(selection(), "cat");
    EXPECT_TRUE(session.hasPendingEdit());
}

TEST_F(FindReplaceTest, ReplaceOnALockedCardSaysCardLockedAndFindsOn)
{
    open({{.title = "a", .body = "cat cat", .locked = true}});
    ASSERT_TRUE(find.replaceFindNext("cat", {}));
    EXPECT_TRUE(find.replaceOne("cat", "dog", {}));
    EXPECT_EQ(prompts.messages(), QStringList{"error: Card locked"});
    EXPECT_EQ(editor->document().toPlainText(), "cat cat");
    EXPECT_EQ(editor->caret().selectionStart(), 4);
}

TEST_F(FindReplaceTest, SearchTextsAreLiteral)
{
    // Each target comes after a decoy that a LIKE pattern, a regular
    // expression or an escaping slip would take for a match.
    open({{.title = "a start", .body = "nothing"},
          {.title = "b decoy", .body = "fifty off axb snakeXcase C:temp x 'single' aaa end"},
          {.title = "c percent", .body = "50% off"},
          {.title = "d underscore", .body = "snake_case"},
          {.title = "e backslash", .body = "C:\\temp"},
          {.title = "f regex", .body = "a.b (x) [a-z]* ^$ a+b?"},
          {.title = "g quotes", .body = "\"double\" 'single''s"}});
    const struct {
        QString text;
        QString card;
    } cases[] = {
        {"%", "c percent"},  {"_", "d underscore"},      {"\\", "e backslash"},     {"C:\\temp", "e backslash"},
        {"a.b", "f regex"},  {"(x)", "f regex"},         {"[a-z]*", "f regex"},     {"^$", "f regex"},
        {"a+b?", "f regex"}, {"\"double\"", "g quotes"}, {"'single''", "g quotes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_TRUE(session.selectRow(0));
        prompts.clear();
        prompts.answer(true);
        EXPECT_TRUE(find.findNext(c.text, {}));
        EXPECT_EQ(currentTitle(), c.card);
        EXPECT_EQ(selection(), c.text);
    }
}

TEST_F(FindReplaceTest, ThePendingEditIsSearchedAsShownAndNeverStoredByTheSearch)
{
    open({{.title = "a", .body = "apple"}, {.title = "b", .body = "apple pie"}});
    // The user removes the word from the shown card and types another one.
    editor->caret().select(QTextCursor::Document);
    ASSERT_TRUE(editor->type("banana"));
    ASSERT_TRUE(session.hasPendingEdit());

    // The typed text is found where it is shown; nothing is stored.
    editor->caret().movePosition(QTextCursor::Start);
    EXPECT_TRUE(find.findNext("banana", {}));
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_TRUE(session.hasPendingEdit());
    EXPECT_EQ(storedText("a"), "apple");

    // A miss that stays in the card leaves the edit as typed.
    prompts.answer(false);
    EXPECT_FALSE(find.findNext("apple", {}));
    EXPECT_EQ(editor->document().toPlainText(), "banana");
    EXPECT_TRUE(session.hasPendingEdit());
    EXPECT_EQ(storedText("a"), "apple");

    // Going on in other cards: the stored copy of the shown card is not
    // searched (it no longer holds the word); the card left is stored as
    // on any move.
    prompts.clear();
    prompts.answer(true);
    EXPECT_TRUE(find.findNext("apple", {}));
    EXPECT_EQ(currentTitle(), "b");
    EXPECT_EQ(storedText("a"), "banana");
}

TEST(TextFinderTest, MatchCaseAndWholeWord)
{
    const struct {
        QString text;
        QString find;
        FindOptions options;
        qsizetype at;
    } cases[] = {
        {"Cat cat", "cat", {}, 0},
        {"Cat cat", "cat", {.matchCase = true}, 4},
        {"Cat", "CAT", {.matchCase = true}, -1},
        {"concatenate cat", "cat", {.wholeWord = true}, 12},
        {"concatenate", "cat", {.wholeWord = true}, -1},
        {"cat2 cat", "cat", {.wholeWord = true}, 5},
        {"(cat)", "cat", {.wholeWord = true}, 1},
        {"cats Cat", "cat", {.matchCase = true, .wholeWord = true}, -1},
        {QString("one\u00A0two"), "one two", {}, 0},
        {"Ärger ÄRGER", "ärger", {.matchCase = true}, -1},
        {"Ärger", "äRGER", {}, 0},
        {"abc", "", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + " / " + c.find).toStdString());
        EXPECT_EQ(TextFinder(c.find, c.options).indexIn(c.text), c.at);
    }
}

TEST(TextFinderTest, DocumentMatchesStayInOneParagraphAndStartAtThePositionGiven)
{
    QTextDocument document;
    document.setPlainText("red\nblue red");
    const TextFinder finder("red", {});
    EXPECT_EQ(finder.findIn(document, 0).selectionStart(), 0);
    EXPECT_EQ(finder.findIn(document, 1).selectionStart(), 9);
    EXPECT_TRUE(finder.findIn(document, 10).isNull());
    EXPECT_TRUE(TextFinder("red blue", {}).findIn(document, 0).isNull());
}

TEST_F(FindReplaceTest, WholeWordAcrossCardsSkipsACardWithThePartOnly)
{
    open({{.title = "a", .body = "start"}, {.title = "b", .body = "concatenate"}, {.title = "c", .body = "a cat"}});
    prompts.answer(true);
    EXPECT_TRUE(find.findNext("cat", {.wholeWord = true}));
    EXPECT_EQ(currentTitle(), "c");
}

// A search through many cards that takes a while shows its progress
// window, and closes it at the end; a short one shows none.
TEST_F(FindReplaceTest, ALongSearchThroughTheCardsShowsItsProgress)
{
    QList<test::NewCard> cards;
    for (int i = 0; i < 600; ++i)
        cards << test::NewCard{.title = QString("card %1").arg(i, 3, 10, QChar('0')),
                               .body = i == 590 ? "the needle" : "hay"};
    open(cards);
    for (const int after : {60'000, 0}) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(session.selectRow(0));
        prompts.clear();
        prompts.answer(true);  // search in other cards
        find.setProgressAfterMs(after);
        EXPECT_TRUE(find.findNext("needle", {}));
        EXPECT_EQ(currentTitle(), "card 590");
        EXPECT_EQ(prompts.texts("progress").isEmpty(), after > 0);
        EXPECT_FALSE(prompts.progressActive());
    }
}

}  // namespace
}  // namespace brevann
