// Writing every card again when an option that shapes stored cards changes,
// and the limit on the cards' text copies.

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "session/CardFileSession.h"
#include "session/CardRebuild.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardRow.h"
#include "support/SessionFixture.h"
#include "support/StoredFile.h"

using namespace brevann;

namespace {

// Adds two helpers to the shared session fixture, whose session, prompts, options and temporary
// folder every test here uses.
class CardRebuildTest : public test::SessionFixture {
protected:
    // Keeps only the prompts of kind "progress", in the order they were shown, so a test can see
    // which rebuild phases ran, such as "Rebuilding cards" followed by "compacting cards".
    QStringList progressCaptions() const
    {
        QStringList captions;
        for (const auto& s : prompts.shown())
            if (s.kind == "progress")
                captions.append(s.caption);
        return captions;
    }

    // Stores a card whose plain-text copy has this many characters.
    bool storeWithCopy(const QString& title, qsizetype length)
    {
        CardRow row;
        row.title = title;
        // Filling the copy with length 'x' characters makes its size exactly length, so 30000
        // lands on the limit and 30001 goes one past it; storeCard's result is passed back so a
        // refusal shows as false.
        row.cardT = QString(length, QLatin1Char('x'));
        return session.storeCard(row);
    }
};

TEST_F(CardRebuildTest, OnlyTheThreeCardShapingOptionsRebuildTheFile)
{
    struct Case {
        const char* name;
        std::function<void(Options&)> change;
        bool rebuilds;
    };
    // Each case changes one field away from a fresh Options; only the HTML, pictures and
    // string-size changes are expected to write the cards again.
    const Case cases[] = {
        {"keep HTML", [](Options& o) { o.chb_KeepHTML = !o.chb_KeepHTML; }, true},
        {"remove pictures", [](Options& o) { o.chb_RemovePictures = !o.chb_RemovePictures; }, true},
        {"max string size", [](Options& o) { o.se_MaxStringSize = 600; }, true},
        {"recent files count", [](Options& o) { o.se_MRUcount = 3; }, false},
        {"use CSS", [](Options& o) { o.chb_UseCSS = !o.chb_UseCSS; }, false},
        {"sort order", [](Options& o) { o.cb_SortCards = 1; }, false},
        {"list colour", [](Options& o) { o.lv_sample.color = 255; }, false},
        {"picture width", [](Options& o) { o.se_maxPicWidth = 400; }, false},
    };
    // The file is written once and reopened for each case, so Beta's 2002 stamp has to survive
    // every rebuilding case in turn.
    const QString file = newFile()
                             .cards({{.title = "Alpha", .modified = "2001-02-03 04:05:06"},
                                     {.title = "Beta", .modified = "2002-02-03 04:05:06"}})
                             .write();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Options each time makes `before` differ from `options` by the one change the
        // case makes; the data folder is set again after the reset.
        options = Options();
        test::useDataFolder(options, dir.path() + "/data/");
        ASSERT_TRUE(session.Open_qvmdb(file, false, false));
        // Narrowing the list to Alpha alone shows whether a rebuild clears the filter: rebuilt,
        // the filter is "" and both cards are listed; untouched, "Alp" and one card remain.
        session.setFilterText("Alp");
        ASSERT_EQ(session.cardCount(), 1);
        // Cleared so the checks below see only what the rebuild itself showed.
        prompts.clear();

        const Options before = options;
        c.change(options);
        // runIfNeeded gets the options as they were before the change and returns whether it wrote
        // the cards again.
        EXPECT_EQ(CardRebuild(session).runIfNeeded(before), c.rebuilds);

        const QStringList expected = c.rebuilds ? QStringList{"Rebuilding cards", "compacting cards"} : QStringList{};
        EXPECT_EQ(progressCaptions(), expected);
        EXPECT_EQ(session.filterText(), c.rebuilds ? "" : "Alp");
        EXPECT_EQ(session.cardCount(), c.rebuilds ? 2 : 1);
        // No message of any kind may appear; on failure every message is printed, one per line.
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("\n").toStdString();
        session.closeFile();
        // Writing a card again is no edit: its body and modification time stay.
        test::StoredFile stored(file);
        // Read back from the closed file, not from the session.
        EXPECT_EQ(stored.cardByTitle("Beta").modified, "2002-02-03 04:05:06");
        EXPECT_EQ(stored.cardCount(), 2);
    }
}

TEST_F(CardRebuildTest, ATextCopyOverTheLimitIsRefusedWholeNeverCut)
{
    options.se_MaxStringSize = 30;  // 30,000 characters, taken when the file opens
    newFile().titles({"Alpha"}).openIn(session);
    prompts.clear();

    // Exactly 30000 characters is accepted and 30001 is refused, so the limit includes its own
    // value.
    EXPECT_TRUE(storeWithCopy("At the limit", 30000));
    EXPECT_FALSE(storeWithCopy("Too long", 30001));
    EXPECT_EQ(prompts.messages(),
              QStringList{"error: Card \"Too long\" was not stored: its plain-text copy has 30001 characters, more "
                          "than the 30000 that \"Max String Size (KB)\" in Options allows."});
    // The HTML copy is held to the same limit.
    CardRow html;
    html.title = "Html";
    // The plain-text copy is left unset while the HTML copy is one character over the limit.
    html.cardX = QString(30001, QLatin1Char('<'));
    EXPECT_FALSE(session.storeCard(html));
    EXPECT_TRUE(prompts.messages().last().contains("its HTML copy has 30001 characters"));

    const QString path = session.dbFile();
    session.closeFile();
    test::StoredFile stored(path);
    // The card stored at the limit keeps all 30000 characters: nothing is cut to fit.
    EXPECT_EQ(stored.cardByTitle("At the limit").cardT.size(), 30000);
    // Alpha and "At the limit": neither refused card reached the file.
    EXPECT_EQ(stored.cardCount(), 2);
}

TEST_F(CardRebuildTest, LoweringTheLimitLeavesLongerCardsAsTheyWereAndNamesThem)
{
    newFile().titles({"Alpha"}).openIn(session);
    // Stored under the fixture's default limit, which has to accept 40000 characters.
    ASSERT_TRUE(storeWithCopy("Long", 40000));
    prompts.clear();

    const Options before = options;
    options.se_MaxStringSize = 30;
    // The rebuild still reports true when a card is skipped for its length.
    EXPECT_TRUE(CardRebuild(session).runIfNeeded(before));
    // The warning gives the count, then "\r\n", then the titles of the cards left alone.
    EXPECT_EQ(prompts.texts("warning"),
              QStringList{"1 cards hold a text copy longer than \"Max String Size (KB)\" allows and were left as "
                          "they were:\r\nLong"});

    const QString path = session.dbFile();
    session.closeFile();
    // The skipped card keeps all 40000 characters in the file.
    EXPECT_EQ(test::StoredFile(path).cardByTitle("Long").cardT.size(), 40000);
}

}  // namespace
