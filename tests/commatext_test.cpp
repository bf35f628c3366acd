/*
 * Tests the comma-text helpers: splitting a settings string into items, joining items back into
 * text, and reading, setting or removing name=value items. It also tests cardColorOf, which reads
 * a colour number out of such a string. Each table case goes through the function under test and
 * is compared with its expected result. The PrintTo overloads make gtest show QString and
 * QStringList values as quoted text in failure messages.
 */
#include "store/CommaText.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[';
    // Items are quoted and separated by ", " so that an empty item still shows up as "".
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << ']';
}

namespace brevann {
namespace {

TEST(CommaText, Parses)
{
    struct Case {
        QString text;
        QStringList items;
    };
    // Blanks, tabs and newlines separate items just as commas do, but a run of them counts once,
    // while each comma starts a new item, so "a,,b" and "a, ,b" both have an empty middle item. A
    // quote opens an item only at its start, a doubled quote inside stands for one quote, and a
    // missing closing quote lets the item run to the end.
    const QList<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a b", {"a", "b"}},
        {"  a ,  b  ", {"a", "b"}},
        {"a\tb\nc", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a, ,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"\"\"", {""}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"a\"b", {"a", "b"}},           // a closing quote ends the item
        {"a\"b", {"a\"b"}},               // a quote inside an item is an ordinary character
        {"x=\"1,2\"", {"x=\"1", "2\""}},  // so only a whole item can be quoted
        {"\"x=1,2\"", {"x=1,2"}},
        {"\"unterminated, item", {"unterminated, item"}},
        {"color=255,\"note=two words\"", {"color=255", "note=two words"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCommaText(c.text), c.items) << c.text.toStdString();
}

TEST(CommaText, FormatsAndReadsBack)
{
    struct Case {
        QStringList items;
        QString text;
    };
    // Items that are empty or hold a comma, a quote, a tab or a control character come out quoted;
    // a non-breaking space, non-ASCII letters and a bare "=" are written as they are.
    const QList<Case> cases = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a", "", "b"}, "a,,b"},
        {{"color=255"}, "color=255"},
        {{"color=255", "note=two words"}, "color=255,\"note=two words\""},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{QStringLiteral("x\u0001")}, QStringLiteral("\"x\u0001\"")},
        {{QStringLiteral("no\u00A0break=Žalia")}, QStringLiteral("no\u00A0break=Žalia")},
        {{"=", "=x", "x="}, "=,=x,x="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatCommaText(c.items), c.text);
        // Parsing the formatted text must give back the same items, so every case also checks the
        // round trip.
        EXPECT_EQ(parseCommaText(formatCommaText(c.items)), c.items) << c.text.toStdString();
    }
}

TEST(CommaText, ReadsValues)
{
    // Names match case-insensitively and the first match wins, but the whole name must match, so
    // colorx is never read as color.
    const QString settings = "a=b=c,Color=255,color=1,note=,\"say=a b\",plain,colorx=7";
    EXPECT_EQ(commaTextValue(settings, "a"), "b=c");      // split at the first "="
    EXPECT_EQ(commaTextValue(settings, "color"), "255");  // first one, any case
    EXPECT_EQ(commaTextValue(settings, "say"), "a b");
    EXPECT_TRUE(commaTextValue(settings, "note").isEmpty());
    // "note=" yields an empty but non-null string, which lets a caller tell an empty value from a
    // missing one.
    EXPECT_FALSE(commaTextValue(settings, "note").isNull());
    EXPECT_TRUE(commaTextValue(settings, "plain").isNull());  // an item without "=" has no name
    EXPECT_TRUE(commaTextValue(settings, "missing").isNull());
    EXPECT_TRUE(commaTextValue(QString(), "color").isNull());
}

TEST(CommaText, SetsAndRemovesValues)
{
    EXPECT_EQ(setCommaTextValue(QString(), "color", "255"), "color=255");
    // An existing item is replaced in place, keeping the order of the others; a new item is
    // appended at the end and quoted when its text needs it.
    EXPECT_EQ(setCommaTextValue("a=1,color=2,b=3", "color", "9"), "a=1,color=9,b=3");
    EXPECT_EQ(setCommaTextValue("a=1", "color", "9"), "a=1,color=9");
    EXPECT_EQ(setCommaTextValue("a=1", "note", "two words"), "a=1,\"note=two words\"");
    // Setting the stored value gives the stored text back, so the caller can
    // skip the write.
    EXPECT_EQ(setCommaTextValue("color=5,x=1", "color", "5"), "color=5,x=1");

    EXPECT_EQ(removeCommaTextValue("color=5", "color"), "");
    EXPECT_EQ(removeCommaTextValue("a=1,color=5,b=2", "color"), "a=1,b=2");
    // Every item with the name is removed, in any case.
    EXPECT_EQ(removeCommaTextValue("color=1,a=1,COLOR=2", "color"), "a=1");
    EXPECT_EQ(removeCommaTextValue("a=1", "color"), "a=1");
    EXPECT_EQ(removeCommaTextValue(QString(), "color"), "");
}

TEST(CommaText, CardColour)
{
    struct Case {
        QString settings;
        int colour;
    };
    // Only plain decimal digits with an optional leading minus, within the signed 32-bit range,
    // are read; overflow, a plus sign, hex or a fraction all give -1, the same as having no colour
    // item.
    const QList<Case> cases = {
        {QString(), -1},
        {"", -1},
        {"x=1", -1},
        {"color=255", 255},
        {"color=0", 0},
        {"color=00016711680", 16711680},
        {"\"color=16711680\"", 16711680},
        {"color=-16777201", -16777201},  // negative values mean the default colour
        {"color=2147483647", 2147483647},
        {"color=-2147483648", -2147483647 - 1},
        {"color=2147483648", -1},
        {"color=-2147483649", -1},
        {"color=99999999999999999999", -1},
        {"color=", -1},
        {"color=-", -1},
        {"color=+5", -1},
        {"color=12x", -1},
        {"color=$FF", -1},
        {"color=0x10", -1},
        {"color=1.5", -1},
        {"color= 5", -1},  // the blank ends the item: "color=" and "5"
        {"color=abc,color=5", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardColorOf(c.settings), c.colour) << c.settings.toStdString();

    // Set, then reset to the default: nothing left to store.
    const QString set = setCommaTextValue(QString(), "color", QString::number(0x00336699));
    EXPECT_EQ(cardColorOf(set), 0x00336699);
    const QString reset = removeCommaTextValue(set, "color");
    EXPECT_TRUE(reset.isEmpty());
    EXPECT_EQ(cardColorOf(reset), -1);
}

}  // namespace
}  // namespace brevann
