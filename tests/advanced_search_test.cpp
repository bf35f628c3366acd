/*
 * Tests the advanced search at two levels. The first level covers splitting the words box,
 * matching one title and body against the words under each WordRules setting, and the spans the
 * editor marks. The second builds card files through SessionFixture, runs doAdvancedSearch, and
 * reads the titles the list then shows, along with the groups it leaves behind. The search works
 * within the group and filter currently shown, so tests call selectAllTab between searches to
 * start again from every card.
 */
#include "session/SearchWords.h"

#include <gtest/gtest.h>

#include "session/AdvancedSearch.h"
#include "support/SessionFixture.h"

namespace brevann {
namespace {

using test::NewCard;

// ---- the words box ----------------------------------------------------------

TEST(SearchWords, SplitsTheWordsBoxAsACommaList)
{
    struct Case {
        QString text;
        QStringList words;
    };
    // Blanks separate words outside quotes, a doubled quote inside quotes is one literal quote, a
    // quoted comma does not split, and empty items between or after commas are kept as empty
    // words.
    const QList<Case> cases = {
        {"red, \"blue sky\" -green", {"red", "blue sky", "-green"}},
        {"red blue", {"red", "blue"}},
        {"  red\t \tblue  ", {"red", "blue"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"a,b\"", {"a,b"}},
        {"red,,blue", {"red", "", "blue"}},
        {"red,", {"red", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SearchWords::split(c.text), c.words);
    }
}

// ---- one card against the words ---------------------------------------------

TEST(SearchWords, WordConditionOnOneCard)
{
    struct Case {
        const char* what;
        QString words;
        WordRules rules;
        QString title;
        QString body;
        bool matches;
    };
    // Each WordRules sets one field by designated initializer and keeps the defaults for the rest,
    // so each case varies one rule at a time.
    const WordRules any;
    const WordRules all{.allWords = true};
    const WordRules caseOn{.matchCase = true};
    const WordRules whole{.wholeWords = true};
    const WordRules bodyOnly{.searchInTitle = false};
    const QList<Case> cases = {
        {"no words: every card", "", any, "T", "x", true},
        {"any: one of two", "red blue", any, "T", "a red car", true},
        {"all: one of two", "red blue", all, "T", "a red car", false},
        {"all: both", "red blue", all, "T", "red and blue", true},
        {"all: one in title, one in body", "red blue", all, "Blue note", "red", true},
        {"negated word absent", "red -blue", all, "T", "red car", true},
        {"negated word present", "red -blue", all, "T", "red and blue", false},
        {"a lone dash is no word", "-", any, "T", "x", false},
        {"empty item never matches", "red,,", all, "T", "red", false},
        {"case ignored", "RED", any, "T", "a red car", true},
        {"match case", "RED", caseOn, "T", "a red car", false},
        {"match case in title", "Red", caseOn, "red", "", false},
        {"part of a word", "red", any, "T", "bored", true},
        {"whole word in body", "red", whole, "T", "bored", false},
        {"whole word ends at punctuation", "red", whole, "T", "(red).", true},
        {"title: only the blank delimits", "red", whole, "red-blue", "", false},
        {"title: blank-delimited", "red", whole, "a red car", "", true},
        {"not in title when titles are off", "red", bodyOnly, "red", "", false},
        {"percent is literal", "50%", any, "T", "costs 50% more", true},
        {"percent is no wildcard", "5%", any, "T", "costs 50 more", false},
        {"underscore is no wildcard", "a_c", any, "T", "abc", false},
        {"backslash", "c:\\dir", any, "T", "in c:\\dir now", true},
        {"regex characters find themselves", "a.*b", any, "T", "axxb", false},
        {"regex characters literal", "(a+)?", any, "T", "x (a+)? y", true},
        {"quote inside a word", "\"it\"\"s\"", any, "T", "it\"s", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SearchWords words(SearchWords::split(c.words), c.rules);
        EXPECT_EQ(words.matches(c.title, c.body), c.matches);
    }
}

TEST(SearchWords, OccurrencesAreWhatTheEditorMarks)
{
    using Spans = QList<std::pair<qsizetype, qsizetype>>;
    // Spans are (start, length). With both flags false every "red" is marked, inside "bored" too;
    // with both true only the lowercase standalone "red" at offset 10 remains.
    EXPECT_EQ(SearchWords::occurrences(u"Red bored red", {"red"}, false, false), (Spans{{0, 3}, {6, 3}, {10, 3}}));
    EXPECT_EQ(SearchWords::occurrences(u"Red bored red", {"red"}, true, true), (Spans{{10, 3}}));
    // Negated words are marked as typed; an empty word marks nothing.
    EXPECT_EQ(SearchWords::occurrences(u"red -blue blue", {"-blue", ""}, false, false), (Spans{{4, 5}}));
}

// ---- the search over a card file --------------------------------------------

class AdvancedSearchTest : public test::SessionFixture {
protected:
    // Memberships are given as (card title, group title) pairs. The All tab is selected after
    // opening so that the first search starts from every card.
    void open(const QList<NewCard>& cards, const QStringList& groups = {},
              const QList<QPair<QString, QString>>& members = {})
    {
        auto builder = newFile();
        builder.cards(cards).groups(groups);
        for (const auto& [card, group] : members)
            builder.member(card, group);
        builder.openIn(session);
        session.selectAllTab();
    }

    // Runs the search and answers the titles the list then shows.
    QStringList search(const AdvancedSearchRequest& request)
    {
        // The EXPECT reports a refused search but lets the helper go on and return whatever titles
        // are shown.
        EXPECT_TRUE(session.doAdvancedSearch(request));
        QStringList titles;
        for (int row = 0; row < session.view().count(); ++row)
            titles.append(session.view().displayTitle(row));
        return titles;
    }

    QStringList groupTitles()
    {
        QStringList titles;
        for (const CardFile::Group& g : session.groups())
            titles.append(g.title);
        return titles;
    }

    static AdvancedSearchRequest words(const QString& text, bool all = false)
    {
        AdvancedSearchRequest request;
        request.words = text;
        // A non-blank group title is needed for the search to run (see the last test).
        request.groupTitle = "Search results";
        request.rules.allWords = all;
        return request;
    }
};

TEST_F(AdvancedSearchTest, AnyAllAndNegatedWords)
{
    open({{.title = "A", .body = "red"},
          {.title = "B", .body = "blue"},
          {.title = "C", .body = "red and blue"},
          {.title = "D", .body = "green"}});
    EXPECT_EQ(search(words("red blue")), (QStringList{"A", "B", "C"}));
    // Each search shows its results group, so the All tab is selected again before the next
    // search, which would otherwise look only within the previous results.
    session.selectAllTab();
    EXPECT_EQ(search(words("red blue", true)), (QStringList{"C"}));
    session.selectAllTab();
    EXPECT_EQ(search(words("red -blue", true)), (QStringList{"A"}));
}

TEST_F(AdvancedSearchTest, DatesAloneCollectEveryCardInRange)
{
    open({{.title = "Old", .created = "2019.05.01 10:00:00:000", .modified = "2024.01.01 08:00:00:000"},
          {.title = "Edge", .created = "2022.07.17 18:42:55:000", .modified = "2022.07.18 08:00:00:000"},
          {.title = "New", .created = "2023.01.01 00:00:00:000", .modified = "2023.02.01 00:00:00:000"},
          {.title = "Broken", .created = "yesterday", .modified = "2023.02.01 00:00:00:000"}});
    AdvancedSearchRequest request = words("");
    // Edge was created exactly at the bound and is found, so the lower bound is inclusive.
    request.bounds.createdAfter = QDateTime(QDate(2022, 7, 17), QTime(18, 42, 55));
    // An unreadable stamp counts as now, which is after any past bound.
    EXPECT_EQ(search(request), (QStringList{"Edge", "New", "Broken"}));

    session.selectAllTab();
    request.bounds = {};
    // Only Edge, modified on 2022.07.18, falls between the bounds; Old (2024) is too late, and New
    // (2023.02.01) is past the upper bound.
    request.bounds.modifiedAfter = QDateTime(QDate(2022, 1, 1), QTime(0, 0));
    request.bounds.modifiedBefore = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
    EXPECT_EQ(search(request), (QStringList{"Edge"}));
}

TEST_F(AdvancedSearchTest, SizeWithWordsInEitherMode)
{
    // Body sizes: "Long red" has 4 + 1200 = 1204 characters, "Exactly" 3 + 997 = 1000, "Short red"
    // 3, and "Long plain" 1500 with no "red". With sizeFrom 1000, "Exactly" is kept, so the lower
    // size bound is inclusive.
    const QString longRed = "red " + QString(1200, u'x');
    const QString longPlain = QString(1500, u'y');
    open({{.title = "Short red", .body = "red"},
          {.title = "Long red", .body = longRed},
          {.title = "Long plain", .body = longPlain},
          {.title = "Exactly", .body = "red" + QString(997, u'z')}});
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "all words" : "any word");
        session.selectAllTab();
        AdvancedSearchRequest request = words("red", all);
        request.rules.searchInTitle = false;
        request.bounds.sizeFrom = 1000;
        EXPECT_EQ(search(request), (QStringList{"Long red", "Exactly"}));
    }
    session.selectAllTab();
    // With no words, only the size counts: "Short red" (3) and "Exactly" (1000) are within sizeTo
    // 1000, so that bound is inclusive too.
    AdvancedSearchRequest upTo = words("");
    upTo.bounds.sizeTo = 1000;
    EXPECT_EQ(search(upTo), (QStringList{"Short red", "Exactly"}));
}

TEST_F(AdvancedSearchTest, ARepeatedSearchLeavesOneResultsGroupWithTheWordsAsNotes)
{
    open({{.title = "A", .body = "red"}, {.title = "B", .body = "blue"}}, {"Work"});
    search(words("red"));
    session.selectAllTab();
    // The second search reuses the one results group instead of adding another, and its notes hold
    // the words text exactly as typed.
    EXPECT_EQ(search(words("blue, \"x y\"")), (QStringList{"B"}));
    EXPECT_EQ(groupTitles(), (QStringList{"Work", "Search results"}));
    CardFile::Group results;
    ASSERT_TRUE(session.file().readGroupByTitle("Search results", results));
    EXPECT_EQ(results.notes, "blue, \"x y\"");
    // The results group is the one shown.
    EXPECT_EQ(session.groupUid(), results.uid);
    // A search that finds nothing still leaves an empty results group shown.
    session.selectAllTab();
    EXPECT_EQ(search(words("nothing-here")), QStringList{});
    EXPECT_EQ(groupTitles(), (QStringList{"Work", "Search results"}));
}

TEST_F(AdvancedSearchTest, SearchesWithinTheShownGroupAndFilter)
{
    open({{.title = "Red one", .body = "red"},
          {.title = "Red two", .body = "red blue"},
          {.title = "Other red", .body = "red"},
          {.title = "Blue", .body = "blue"}},
         {"Work"}, {{"Red two", "Work"}, {"Blue", "Work"}});
    // Within earlier results: the second search sees only the first's cards.
    search(words("red"));
    // The first search shows Red one, Red two and Other red; within those, only Red two contains
    // "blue".
    EXPECT_EQ(search(words("blue")), (QStringList{"Red two"}));

    // Within a group, limited by the title filter; the cards stay in Work.
    CardFile::Group work;
    ASSERT_TRUE(session.file().readGroupByTitle("Work", work));
    session.selectGroup(work.uid);
    // The title filter "Bl" leaves only Blue among Work's shown cards. Afterwards Work still has
    // both members, so the search did not move cards out of the group.
    session.setFilterText("Bl");
    EXPECT_EQ(search(words("blue")), (QStringList{"Blue"}));
    EXPECT_EQ(session.file().memberCount(work.uid), 2);
}

TEST_F(AdvancedSearchTest, RefusesWithoutAGroupTitleAndLeavesTheFileAlone)
{
    open({{.title = "A", .body = "red"}});
    AdvancedSearchRequest request = words("red");
    // A title of blanks only is refused, and no group is created.
    request.groupTitle = "  ";
    EXPECT_FALSE(session.doAdvancedSearch(request));
    EXPECT_TRUE(session.groups().isEmpty());
}

}  // namespace
}  // namespace brevann
