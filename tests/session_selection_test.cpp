// Moving to another card while the card left has an edit: the edit is
// stored first, which reads the list again and may move rows. The card
// asked for must become current all the same, selected as asked.

#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include "support/SessionFixture.h"

// Readable failure messages for texts and lists of texts.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace brevann;

namespace {

using SelectionTest = test::SessionFixture;

TEST_F(SelectionTest, MovingFromAnEditedCardReachesTheCardAskedFor)
{
    // By modification time: the stored edit moves Bravo to the end, so the
    // rows after it move up by one.
    newFile()
        .cards({{.title = "Alpha", .modified = "2020.01.01 10:00:00:000"},
                {.title = "Bravo", .modified = "2020.01.02 10:00:00:000"},
                {.title = "Charlie", .modified = "2020.01.03 10:00:00:000"},
                {.title = "Delta", .modified = "2020.01.04 10:00:00:000"}})
        .openIn(session);
    options.cb_SortCards = int(Options::sortCardsItems().indexOf("Modified"));
    session.setSortingFromOptions();

    // Each case edits the card at a row and moves to the next row.
    struct Case {
        const char* how;
        int edited;
        std::function<void(int)> move;
    };
    const Case cases[] = {
        // The card list tells the selection first, then the current row.
        {"a click in the list", 1,
         [&](int row) {
             session.setRowSelected(row - 1, false);
             session.setRowSelected(row, true);
             session.goToRow(row);
         }},
        {"a command", 0, [&](int row) { session.selectRow(row); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Stored times count milliseconds: the next edit must come later
        // than the last, or the two edited cards tie at the end.
        QThread::msleep(2);
        ASSERT_TRUE(session.selectRow(c.edited));
        const QString edited = session.currentUid();
        const QString wanted = session.rowUid(c.edited + 1);
        session.editCurrentCard()->phoneNr = c.how;
        c.move(c.edited + 1);
        EXPECT_EQ(session.currentUid(), wanted);
        EXPECT_EQ(session.rowUid(session.currentRow()), wanted);
        EXPECT_EQ(session.selectedUids(), QStringList{wanted});
        EXPECT_EQ(session.rowUid(session.cardCount() - 1), edited) << "the edit was stored and moved its card";
    }
}

}  // namespace
