#include "session/TitleCollator.h"
#include "session/TitleMatcher.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace brevann {
namespace {

// Both ways of matching (on folded titles, and on titles as stored for a
// filter without wildcards) must agree on every case.
bool shown(const QString& filter, bool fromStart, const QString& title)
{
    const TitleMatcher matcher(filter, fromStart);
    const bool folded = matcher.matches(TitleMatcher::fold(title));
    if (!matcher.needsFoldedTitles()) {
        EXPECT_EQ(matcher.matchesUnfolded(title), folded) << filter.toStdString() << " / " << title.toStdString();
    }
    return folded;
}

// ---- title filter ---------------------------------------------------------

TEST(TitleMatcher, Cases)
{
    struct Case {
        QString filter;
        bool fromStart;
        QString title;
        bool shown;
    };
    const QList<Case> cases = {
        {"an", false, "Banana", true},
        {"an", false, "ANNA", true},
        {"an", false, "plan", true},
        {"an", false, "Apple", false},
        {"an", true, "ANNA", true},
        {"an", true, "Banana", false},
        {"an", true, "plan", false},
        {"O'Brien", false, "O'Brien", true},
        {"O'Brien", false, "OBrien", false},
        {"o'b", true, "O'Brien", true},
        {"1_3", false, "123", true},
        {"1_3", false, "x1a3y", true},
        {"1_3", false, "13", false},
        {"1_3", false, "1ab3", false},
        {"1_3", true, "0123", false},
        {"42", false, QStringLiteral("42\u00A0"), true},  // numeric titles are stored with a no-break space
        {"42", true, QStringLiteral("42\u00A0"), true},
        // "%" is any run, also an empty one.
        {"a%c", false, "abc", true},
        {"a%c", false, "ac", true},
        {"a%c", false, "xa yc", true},
        {"a%c", false, "ca", false},
        {"a%c", true, "xabc", false},
        {"a%bc", true, "abxbc", true},  // the first "b" is a false start
        {"a%bc", true, "abxb", false},
        {"a%%c", true, "ac", true},
        {"%", false, "", true},
        {"%", true, "anything", true},
        // "_" is exactly one character.
        {"ab_", false, "ab", false},
        {"ab_", false, "xabc", true},
        {"ab_", true, "abc", true},
        {"_", false, "", false},
        {"_", true, "x", true},
        {"a_%_c", true, "abc", false},
        {"a_%_c", true, "abbc", true},
        // Case, for every script; a surrogate pair is one character.
        {QStringLiteral("žalia"), false, QStringLiteral("ŽALIA GIRIA"), true},
        {QStringLiteral("ŽALIA"), true, QStringLiteral("žalia giria"), true},
        {QStringLiteral("σοφία"), false, QStringLiteral("ΣΟΦΊΑ"), true},
        {QStringLiteral("ΛΌΓΟΣ"), false, QStringLiteral("λόγος"), true},  // final sigma
        {QStringLiteral("привет"), false, QStringLiteral("ПРИВЕТ мир"), true},
        {QStringLiteral("𐐀"), false, QStringLiteral("x𐐨"), true},
        {QStringLiteral("a_b"), false, QStringLiteral("a𐐨b"), true},
        {QStringLiteral("__"), false, QStringLiteral("𐐨"), false},
        {QStringLiteral("__"), true, QStringLiteral("𐐨𐐨"), true},
        {QStringLiteral("%_b"), false, QStringLiteral("𐐨b"), true},
        // Simple case folding maps one character to one: "ß" is not "SS".
        {"STRASSE", false, QStringLiteral("Straße"), false},
        {QStringLiteral("STRAßE"), false, QStringLiteral("straße"), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.filter, c.fromStart, c.title), c.shown)
            << c.filter.toStdString() << (c.fromStart ? " from start" : "") << " / " << c.title.toStdString();
    }
}

TEST(TitleMatcher, EmptyFilterShowsEverything)
{
    const TitleMatcher matcher(QString(), true);
    EXPECT_TRUE(matcher.isEmpty());
    EXPECT_TRUE(matcher.matches(u""));
    EXPECT_TRUE(matcher.matches(u"anything"));
    EXPECT_FALSE(TitleMatcher("%", false).isEmpty());
}

// Every pattern up to four characters over a small alphabet, against every
// short title, compared with a regular expression built from the pattern.
TEST(TitleMatcher, AgreesWithARegularExpression)
{
    const QString alphabet = "aB%_";
    QStringList filters = {""};
    for (int length = 1; length <= 4; ++length) {
        const QStringList shorter = filters;
        for (const QString& f : shorter) {
            if (f.size() == length - 1)
                for (const QChar c : alphabet)
                    filters.append(f + c);
        }
    }
    QStringList titles = {""};
    for (int length = 1; length <= 5; ++length) {
        const QStringList shorter = titles;
        for (const QString& t : shorter) {
            if (t.size() == length - 1)
                for (const QChar c : QStringLiteral("Ab"))
                    titles.append(t + c);
        }
    }
    for (const QString& filter : filters) {
        for (const bool fromStart : {false, true}) {
            QString rx = fromStart ? "^" : "^.*";
            for (const QChar c : filter)
                rx += c == u'%' ? QStringLiteral(".*")
                    : c == u'_' ? QStringLiteral(".")
                                : QRegularExpression::escape(c);
            rx += ".*$";
            const QRegularExpression reference(rx, QRegularExpression::CaseInsensitiveOption);
            const TitleMatcher matcher(filter, fromStart);
            for (const QString& title : titles) {
                ASSERT_EQ(matcher.matches(TitleMatcher::fold(title)), reference.match(title).hasMatch())
                    << filter.toStdString() << (fromStart ? " from start" : "") << " / " << title.toStdString();
            }
        }
    }
}

TEST(TitleMatcher, LongTitlesDoNotBlowUp)
{
    // Backtracking over every "%" would take ages on this.
    const QString title = TitleMatcher::fold(QString(20000, u'a'));
    EXPECT_FALSE(TitleMatcher("a%a%a%a%a%a%b", false).matches(title));
    EXPECT_TRUE(TitleMatcher("a%a%a%a%a%a%_", false).matches(title));
}

// ---- title order ----------------------------------------------------------

struct Ordered {
    QString before;
    QString after;
};

void expectOrder(const TitleCollator& collator, const QList<Ordered>& pairs)
{
    for (const Ordered& p : pairs) {
        const std::string what = p.before.toStdString() + " < " + p.after.toStdString();
        EXPECT_LT(collator.compare(p.before, p.after), 0) << what;
        EXPECT_GT(collator.compare(p.after, p.before), 0) << what;
        EXPECT_LT(collator.key(p.before).compare(collator.key(p.after)), 0) << what;
        EXPECT_EQ(collator.compare(p.before, p.before), 0) << what;
    }
}

TEST(TitleCollator, English)
{
    expectOrder(TitleCollator(QLocale("en_US")),
                {
                    {"a", "A"},  // same letters: lower case first
                    {"apple", "Apple"},
                    {"aBc", "Abc"},
                    {"abc", "ABC"},
                    {"A", "b"},  // letters first, case only breaks ties
                    {"Apple", "banana"},
                    {"a-b", "ab"},  // punctuation counts: never equal
                    {"co-op", "coop"},
                    {"a b", "ab"},
                    {"item10", "item9"},  // digits are characters, not numbers
                    {"e", QStringLiteral("é")},
                    {QStringLiteral("é"), "f"},
                    {"", "a"},
                });
}

TEST(TitleCollator, SortsAList)
{
    const TitleCollator collator{QLocale("en_US")};
    QStringList titles = {"banana", "Apple", "apple", "Banana", "a-b", "ab", "2023", "Zoo"};
    std::sort(titles.begin(), titles.end(),
              [&](const QString& a, const QString& b) { return collator.key(a).compare(collator.key(b)) < 0; });
    EXPECT_EQ(titles, QStringList({"2023", "a-b", "ab", "apple", "Apple", "banana", "Banana", "Zoo"}));
}

TEST(TitleCollator, Lithuanian)
{
    const TitleCollator lt{QLocale("lt_LT")};
    expectOrder(lt,
                {
                    {"i", "y"},  // y is a kind of i
                    {"y", "j"},
                    {"ya", "iz"},
                    {"c", QStringLiteral("č")},
                    {QStringLiteral("č"), "d"},
                    {QStringLiteral("š"), "t"},
                    {"z", QStringLiteral("ž")},
                    {QStringLiteral("ą"), QStringLiteral("Ą")},
                });
    // English keeps y after every i.
    EXPECT_LT(TitleCollator(QLocale("en_US")).compare("iz", "ya"), 0);
}

TEST(TitleCollator, CLocaleStillSortsAlphabetically)
{
    // Plain code-point order would put "B" before "a" and "A" before "a".
    expectOrder(TitleCollator(QLocale::c()), {{"a", "B"}, {"a", "A"}, {"a-b", "ab"}});
}

}  // namespace
}  // namespace brevann
