/*
 * Tests the delimited-text import in layers: splitDelimitedFields splits one record into fields,
 * splitDelimitedRecords breaks text into records, decodeTextBytes turns file bytes into text, and
 * DelimitedText loads a file and builds titles and card bodies from it. The file tests read their
 * inputs from the csv test data folder. Most of them load first, then call SetDefaults or set
 * fields of settings(), and only then read records. Several tests change settings between two
 * reads of the same text, so the results follow the current settings. readDelimitedFile runs the
 * whole path from a file name and settings to cards, and reports failure through its error string.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "import/text/DelimitedFields.h"
#include "import/text/DelimitedText.h"
#include "import/text/TextDecoding.h"
#include "support/TestSupport.h"

// Readable failure messages for Qt strings.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace brevann;

namespace {

// Adjacent string literals join at compile time, so the macro must expand to a string literal for
// this to build.
const QString kCsvDir = QStringLiteral(BREVANN_TESTDATA_DIR "/csv");
const QChar kDq = QLatin1Char('"');
const QChar kSq = QLatin1Char('\'');
const QChar kTab = QLatin1Char('\t');
// A default-constructed QChar is the null character; the split functions get it as the quote
// argument where a case has no text qualifier.
const QChar kNone;

using Choice = DelimitedTextSettings::DelimiterChoice;
using Qualifier = DelimitedTextSettings::TextQualifier;

// A fatal ASSERT cannot be used in a function that returns a value, so a failed load is only
// recorded and the test carries on with whatever text holds.
DelimitedText loadCsv(const QString& name)
{
    DelimitedText text;
    QString error;
    EXPECT_TRUE(text.load(kCsvDir + QLatin1Char('/') + name, &error)) << error.toStdString();
    return text;
}

// Record 0 is included, so when the first row holds field names they come out first. Each record
// becomes one string with its fields joined by '|', e.g. fields 27 and an empty one give "27|".
QStringList allFields(const DelimitedText& text)
{
    QStringList out;
    for (int i = 0; i < text.recordCount(); ++i)
        out.append(text.recordFields(i).join(QLatin1Char('|')));
    return out;
}

}  // namespace

// ---- splitting one record ------------------------------------------------

TEST(DelimitedFields, SplitsAsTheWizardDoes)
{
    // Each case gives one record's text, the delimiter and the qualifier (kNone for none), and the
    // fields it must split into, in order.
    struct Case {
        const char* what;
        QString line;
        QChar delimiter;
        QChar quote;
        QStringList fields;
    };
    const QList<Case> cases = {
        {"quoted field keeps its delimiter and blanks",
         "Smith;John;\"Main Street 5; Flat 2\"",
         ';',
         kDq,
         {"Smith", "John", "Main Street 5; Flat 2"}},
        {"two delimiters give an empty field", "a;;b", ';', kDq, {"a", "", "b"}},
        {"delimiter at the end gives an empty last field", "a;b;", ';', kNone, {"a", "b", ""}},
        {"leading delimiter gives an empty first field", ";a", ';', kNone, {"", "a"}},
        {"blanks stay, also leading and trailing", " a b ; c ", ';', kNone, {" a b ", " c "}},
        {"a line of blanks is one field", "   ", ';', kNone, {"   "}},
        {"doubled quotes stand for one", "1,\"ha \"\"ha\"\" ha\"", ',', kDq, {"1", "ha \"ha\" ha"}},
        {"single quote qualifier", "'a,b','it''s'", ',', kSq, {"a,b", "it's"}},
        {"without qualifier quotes are text", "\"a,b\"", ',', kNone, {"\"a", "b\""}},
        {"quote inside a field is text", "a\"b,c", ',', kDq, {"a\"b", "c"}},
        {"quote after a blank is text", "a, \"b,c\"", ',', kDq, {"a", " \"b", "c\""}},
        {"a TAB that is not the delimiter ends a field", "a\tb;c", ';', kNone, {"a", "b", "c"}},
        {"several TABs count as one", "a\t\t\tb", '\t', kNone, {"a", "b"}},
        {"leading control characters are skipped",
         "\t\x01"
         "a;b",
         ';',
         kNone,
         {"a", "b"}},
        {"the blank mark comes out as a blank", "x^`~y;^`~", ';', kNone, {"x y", " "}},
        {"the blank mark inside quotes too", "\"x^`~y\"", ';', kDq, {"x y"}},
        {"line break kept inside quotes", "\"Once upon \r\na time\",5", ',', kDq, {"Once upon \r\na time", "5"}},
        {"unterminated quote runs to the end", "a,\"b,c", ',', kDq, {"a", "b,c"}},
        {"text after a closing quote is its own field", "\"a\"b,c", ',', kDq, {"a", "b", "c"}},
        {"empty quoted fields", "\"\";\"\"", ';', kDq, {"", ""}},
        {"empty text gives no field", "", ';', kDq, {}},
    };
    // The case's description is streamed into the failure message, so a failing row is named.
    for (const Case& c : cases)
        EXPECT_EQ(splitDelimitedFields(c.line, c.delimiter, c.quote), c.fields) << c.what;
}

TEST(DelimitedFields, RecordsEndAtAnyLineBreakOutsideQuotes)
{
    struct Case {
        const char* what;
        QString text;
        QChar quote;
        QStringList records;
    };
    // The delimiter is always ',' here. The cases vary the line breaks and the quoting, which
    // decide where a record ends.
    const QList<Case> cases = {
        {"CR LF", "a,b\r\nc,d\r\n", kDq, {"a,b", "c,d"}},
        {"LF", "a,b\nc,d", kDq, {"a,b", "c,d"}},
        {"CR only", "a,b\rc,d\r", kDq, {"a,b", "c,d"}},
        {"empty lines go, lines of blanks stay", "a\r\n\r\n\n \nb", kDq, {"a", " ", "b"}},
        {"break inside quotes is kept as written", "1,\"x\r\ny\",2\n3", kDq, {"1,\"x\r\ny\",2", "3"}},
        {"empty lines inside quotes stay", "\"a\n\n\nb\"\nc", kDq, {"\"a\n\n\nb\"", "c"}},
        {"doubled quote does not close", "\"a\"\"\nb\"\nc", kDq, {"\"a\"\"\nb\"", "c"}},
        {"no qualifier: every line a record", "\"a\nb\"", kNone, {"\"a", "b\""}},
        {"quote inside a field opens nothing", "a\"b,c\nd", kDq, {"a\"b,c", "d"}},
        {"unterminated quote takes the rest", "a,\"b\nc\n", kDq, {"a,\"b\nc\n"}},
    };
    // Line breaks inside an open quote stay in the record as written, and empty lines outside
    // quotes are dropped. Only the qualifier passed in opens a quote.
    for (const Case& c : cases)
        EXPECT_EQ(splitDelimitedRecords(c.text, QLatin1Char(','), c.quote), c.records) << c.what;
}

// ---- decoding -------------------------------------------------------------

TEST(DelimitedDecoding, ByteOrderMarksAndFallbacks)
{
    // The UTF-16 inputs are built by hand: a byte-order mark, then each code unit of the expected
    // text in the given byte order. For example, the euro sign U+20AC becomes AC 20 in
    // little-endian order and 20 AC in big-endian order.
    const QString expected = QStringLiteral("Zoë;€");
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    for (const QChar c : expected) {
        const char16_t u = c.unicode();
        utf16le.append(char(u & 0xFF)).append(char(u >> 8));
        utf16be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    // The same text as UTF-8 with its EF BB BF mark and without it must decode alike, so the mark
    // does not end up as a character.
    EXPECT_EQ(decodeTextBytes("\xEF\xBB\xBFZo\xC3\xAB;\xE2\x82\xAC"), expected);
    EXPECT_EQ(decodeTextBytes("Zo\xC3\xAB;\xE2\x82\xAC"), expected);
    EXPECT_EQ(decodeTextBytes(utf16le), expected);
    EXPECT_EQ(decodeTextBytes(utf16be), expected);
    // Not valid UTF-8: Windows-1252, where 0x80 is the euro sign.
    EXPECT_EQ(decodeTextBytes("Zo\xEB;\x80"), expected);
}

// ---- real files -----------------------------------------------------------

TEST(DelimitedFiles, ExpectedRecordsOfEveryFileWithAnAnswer)
{
    // QDir::Name sorts the list, so the files are checked in the same order every run. A test data
    // folder without any answer file stops the test instead of passing with nothing checked.
    const QStringList jsons = QDir(kCsvDir).entryList({QStringLiteral("*.expected.json")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(jsons.isEmpty());
    for (const QString& jsonName : jsons) {
        SCOPED_TRACE(jsonName.toStdString());
        // Each answer file belongs to the CSV file with the same stem, e.g. x.expected.json to
        // x.csv.
        const QString csvName = QString(jsonName).replace(QStringLiteral(".expected.json"), QStringLiteral(".csv"));
        const QJsonArray expected =
            QJsonDocument::fromJson(test::readAll(kCsvDir + QLatin1Char('/') + jsonName)).array();
        ASSERT_FALSE(expected.isEmpty());

        DelimitedText text = loadCsv(csvName);
        text.settings().chooseDelimiter(Choice::Comma);
        text.settings().qualifier = Qualifier::DoubleQuote;
        const QStringList names = text.fieldNames();
        // Record 0 is the field-name row, so the file holds one record more than the answer has
        // objects. JSON row r is therefore compared with record r + 1.
        ASSERT_EQ(text.recordCount(), expected.size() + 1);
        for (int row = 0; row < expected.size(); ++row) {
            const QJsonObject object = expected.at(row).toObject();
            const QStringList fields = text.recordFields(row + 1);
            // Both size checks must hold, so a record with an extra or a missing field fails even
            // when every named field matches.
            ASSERT_EQ(fields.size(), object.size()) << "row " << row;
            ASSERT_EQ(names.size(), object.size());
            // Fields are matched by header name against the JSON keys, not by position in the JSON
            // object.
            for (int i = 0; i < names.size(); ++i)
                EXPECT_EQ(fields.at(i), object.value(names.at(i)).toString())
                    << "row " << row << " field " << names.at(i).toStdString();
        }
    }
}

TEST(DelimitedFiles, DefaultsFollowTheFirstLine)
{
    struct Case {
        const char* file;
        QChar delimiter;
        Qualifier qualifier;
    };
    // Each file pairs with the delimiter and qualifier that SetDefaults must choose from the
    // file's own first line.
    const QList<Case> cases = {
        {"csvsuite_comma_in_quotes.csv", ',', Qualifier::None},
        {"commonscsv_CSV-213_semicolon.csv", ';', Qualifier::DoubleQuote},
        {"univocity_european_semicolon.csv", ';', Qualifier::None},
        {"univocity_github_177_salesforce.csv", ',', Qualifier::DoubleQuote},
        {"univocity_example.tsv", ';', Qualifier::None},  // a comment line without TAB
        {"commonscsv_psql_copy_text.tsv", '\t', Qualifier::None},
        {"commonscsv_bom.csv", ',', Qualifier::None},
    };
    for (const Case& c : cases) {
        DelimitedText text = loadCsv(QString::fromLatin1(c.file));
        // SetDefaults runs after loading and overwrites the settings it decides.
        text.SetDefaults();
        EXPECT_EQ(text.settings().delimiter, c.delimiter) << c.file;
        EXPECT_EQ(text.settings().qualifier, c.qualifier) << c.file;
    }
}

TEST(DelimitedFiles, SemicolonFileWithQuotedDelimitersAndLineBreaks)
{
    // Only the qualifier is changed after SetDefaults, because this file's first line gives no
    // quote and the defaults leave the qualifier at None.
    DelimitedText text = loadCsv(QStringLiteral("univocity_european_semicolon.csv"));
    text.SetDefaults();
    text.settings().qualifier = Qualifier::DoubleQuote;
    EXPECT_EQ(text.fieldNames(), QStringList({"Year", "Make", "Model", "Description", "Price"}));
    // Six records, including the field-name row; the quoted line break in record 3 does not start
    // a new record.
    ASSERT_EQ(text.recordCount(), 6);
    EXPECT_EQ(text.recordFields(1), QStringList({"1997", "Ford", "E350", "ac; abs; moon", "3000,00"}));
    EXPECT_EQ(text.recordFields(3),
              QStringList({"1996", "Jeep", "Grand Cherokee", "MUST SELL!\nair; moon roof; loaded", "4799,00"}));
    // Record 5 is checked only for its first two fields, which must be empty.
    EXPECT_EQ(text.recordFields(5).mid(0, 2), QStringList({"", ""}));
}

TEST(DelimitedFiles, QuotedSemicolonFileWithEmptyQuotedField)
{
    DelimitedText text = loadCsv(QStringLiteral("commonscsv_CSV-213_semicolon.csv"));
    text.SetDefaults();
    // The header row comes first. "27|" shows that the empty quoted ADDRESS stays an empty second
    // field.
    EXPECT_EQ(allFields(text), QStringList({"CHANELID|ADDRESS", "27|"}));
}

TEST(DelimitedFiles, TabFile)
{
    DelimitedText text = loadCsv(QStringLiteral("commonscsv_psql_copy_text.tsv"));
    text.SetDefaults();
    // With no field-name row every line is data, so all three lines are records.
    text.settings().firstRowHasFieldNames = false;
    // Backslash escapes are not ours to resolve; a trailing TAB gives no
    // empty field because TABs are skipped as control characters.
    EXPECT_EQ(allFields(text),
              QStringList({"1|abc|test line 1\\ntest line 2|\\N", "2|xyz|\\\\b:\\b \\\\t:\\t \\\\n:\\n \\\\r:\\r|a|b",
                           "3|a|b,c,d|\"quoted\"|e"}));
}

TEST(DelimitedFiles, ByteOrderMarkIsNotPartOfTheFirstFieldName)
{
    DelimitedText text = loadCsv(QStringLiteral("commonscsv_bom.csv"));
    text.SetDefaults();
    // Only the mark is removed. The blanks after each comma stay part of the names, as in " Open".
    EXPECT_EQ(text.fieldNames(), QStringList({"Date", " Open", " High", " Low", " Close", " Volume"}));
    const QList<ImportedCard> cards = text.cards();
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_EQ(cards.first().title, "14-Mar-14");
    // The default title field is the first one, and the body lists every value, the title's
    // included, each followed by CR LF.
    EXPECT_EQ(cards.first().plainText, "14-Mar-14\r\n223.80\r\n225.20\r\n220.85\r\n221.51\r\n79448141\r\n");
}

TEST(DelimitedFiles, JapaneseUtf8)
{
    DelimitedText text = loadCsv(QStringLiteral("commonscsv_japanese.csv"));
    text.SetDefaults();
    // Field numbers count from 0 (Mail is field 2 in the fixture below), so this takes the third
    // column for titles.
    text.settings().titleField = 2;
    const QStringList titles = text.titles();
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles.first(), QStringLiteral("きちんと節分近くには咲いてる。自然の力ってすごいな～"));
    EXPECT_EQ(text.recordFields(1).size(), 17);
}

TEST(DelimitedFiles, CrOnlyFileReadsAsTheCrLfOne)
{
    DelimitedText mac = loadCsv(QStringLiteral("univocity_essential-mac_CR-only.csv"));
    DelimitedText dos = loadCsv(QStringLiteral("univocity_essential-dos.csv"));
    // Both files get the same explicit settings instead of defaults, so only their line breaks
    // differ.
    for (DelimitedText* text : {&mac, &dos}) {
        text->settings().chooseDelimiter(Choice::Comma);
        text->settings().qualifier = Qualifier::DoubleQuote;
    }
    ASSERT_GT(mac.recordCount(), 10);
    EXPECT_EQ(mac.recordFields(1), QStringList({"Year", "Make", "Model", "Description", "Price"}));
    // A line break inside a quoted field is kept as the file wrote it, a lone CR here, while the
    // record still ends at the next break outside quotes.
    EXPECT_EQ(mac.recordFields(5),
              QStringList({"1996", "Jeep", "Grand Cherokee", "MUST SELL!\rair, moon roof, loaded", "4799.00"}));
    QStringList dosFields = allFields(dos);
    // The CR LF file keeps CR LF inside quoted fields, so mapping it to CR must make both files
    // match field for field.
    dosFields.replaceInStrings(QStringLiteral("\r\n"), QStringLiteral("\r"));
    EXPECT_EQ(allFields(mac), dosFields);
}

TEST(DelimitedFiles, EveryFileReadsUnderEverySetting)
{
    const QStringList files =
        QDir(kCsvDir).entryList({QStringLiteral("*.csv"), QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    // At least 20 files must be found, so a missing or emptied test data folder fails here.
    ASSERT_GE(files.size(), 20);
    for (const QString& name : files) {
        // Every file is read under every qualifier, with the other settings left at their
        // defaults.
        for (const Qualifier q : {Qualifier::None, Qualifier::DoubleQuote, Qualifier::SingleQuote}) {
            DelimitedTextSettings settings;
            settings.qualifier = q;
            QString error;
            const QList<ImportedCard> cards = readDelimitedFile(kCsvDir + QLatin1Char('/') + name, settings, &error);
            EXPECT_TRUE(error.isEmpty()) << name.toStdString();
            EXPECT_FALSE(cards.isEmpty()) << name.toStdString();
            // isNull tells a QString that was never set from an empty one. Each card must have a
            // body, even an empty one.
            for (const ImportedCard& card : cards)
                EXPECT_FALSE(card.plainText.isNull());
        }
    }
}

// ---- building cards -------------------------------------------------------

class DelimitedCards : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for each TEST_F, so settings changed in one test never reach
    // another. The last record "Cy" has a single field, which the title and body tests below rely
    // on.
    DelimitedText text{QStringLiteral("Name;Phone;Mail\r\nAnn;555;ann.mail\r\nBob;;bob.mail\r\nCy\r\n")};

    // Returns only the body. The EXPECT_TRUE records a failure, but an empty body is still
    // returned if GetCard fails.
    QString bodyOf(int record)
    {
        QString title;
        QString body;
        EXPECT_TRUE(text.GetCard(record, title, body));
        return body;
    }
};

TEST_F(DelimitedCards, DefaultsGiveTitleAndValueLines)
{
    QString title;
    QString body;
    // Records run from 0 to 3, so 0 is refused while the first row holds names, and 4 is past the
    // end.
    EXPECT_FALSE(text.GetCard(0, title, body)) << "the field-name row is no card";
    ASSERT_TRUE(text.GetCard(1, title, body));
    EXPECT_EQ(title, "Ann");
    EXPECT_EQ(body, "Ann\r\n555\r\nann.mail\r\n");
    EXPECT_EQ(text.titles(), QStringList({"Ann", "Bob", "Cy"}));
    EXPECT_FALSE(text.GetCard(4, title, body));
}

TEST_F(DelimitedCards, IncludeFieldNamesAndTitleField)
{
    text.settings().includeFieldNames = true;
    // With names included, each line is the name, a colon, three blanks and the value.
    EXPECT_EQ(bodyOf(1), "Name:   Ann\r\nPhone:   555\r\nMail:   ann.mail\r\n");
    text.settings().includeTitleField = false;
    EXPECT_EQ(bodyOf(1), "Phone:   555\r\nMail:   ann.mail\r\n");
    // Without a field-name row there are no names to include.
    text.settings().firstRowHasFieldNames = false;
    // Record 1 is still the Ann line. Its first field is the title field and stays left out,
    // leaving its two other values.
    EXPECT_EQ(bodyOf(1), "555\r\nann.mail\r\n");
}

TEST_F(DelimitedCards, TitleFieldByNameAndByNumber)
{
    // The name is looked up in the field-name row: "Mail" is the third name, so titleField becomes
    // 2.
    ASSERT_TRUE(text.setTitleFieldByName(QStringLiteral("Mail")));
    EXPECT_EQ(text.settings().titleField, 2);
    text.settings().includeTitleField = false;
    // "Cy" has no third field, so its title falls back to "undefined".
    EXPECT_EQ(text.titles(), QStringList({"ann.mail", "bob.mail", "undefined"}));
    EXPECT_EQ(bodyOf(1), "Ann\r\n555\r\n");
    EXPECT_FALSE(text.setTitleFieldByName(QStringLiteral("Fax")));

    // Setting titleField directly bypasses the name lookup. Field 1 of record 1 is "555".
    text.settings().titleField = 1;
    EXPECT_EQ(text.recordTitle(1), "555");
    // Without a field-name row the title is always the first field, and
    // record 0 is a card too.
    text.settings().firstRowHasFieldNames = false;
    EXPECT_EQ(text.titles(), QStringList({"Name", "Ann", "Bob", "Cy"}));
}

TEST_F(DelimitedCards, UncheckedFieldsAndFieldsBeyondTheNamesAreLeftOut)
{
    text.setText(QStringLiteral("Name;Phone\r\nAnn;555;extra\r\n"));
    // The name row has two names, so the third value "extra" is not taken.
    EXPECT_EQ(bodyOf(1), "Ann\r\n555\r\n");
    text.settings().fieldChecked = {true, false};
    EXPECT_EQ(bodyOf(1), "Ann\r\n");
    // Unchecking the title field sends the title back to the first field.
    text.settings().fieldChecked = {false, true};
    text.settings().titleField = 0;
    // The first call has field 0 both as title and unchecked, yet the title stays at 0. The second
    // call unchecks title field 1, and the title moves back to 0.
    text.keepTitleFieldChecked();
    EXPECT_EQ(text.settings().titleField, 0);
    text.settings().titleField = 1;
    text.settings().fieldChecked = {true, false};
    text.keepTitleFieldChecked();
    EXPECT_EQ(text.settings().titleField, 0);
    // Without names every field is taken.
    text.settings().firstRowHasFieldNames = false;
    EXPECT_EQ(bodyOf(1), "Ann\r\n555\r\nextra\r\n");
}

TEST_F(DelimitedCards, EmptyFieldsKeptOrSkipped)
{
    // The only record splits into "a", "", "b", " " and "". With the default settings, the empty
    // field and the blank-only field are skipped, so only a and b remain.
    text.setText(QStringLiteral("a;;b; ;\r\n"));
    text.settings().firstRowHasFieldNames = false;
    EXPECT_EQ(bodyOf(0), "a\r\nb\r\n");
    // With ignoreEmptyLines off, all five fields are kept, each followed by CR LF, the blank one
    // included.
    text.settings().ignoreEmptyLines = false;
    EXPECT_EQ(bodyOf(0), "a\r\n\r\nb\r\n \r\n\r\n");
}

TEST_F(DelimitedCards, NoTitleFieldGivesUndefined)
{
    // No record has an eighth field, so each title is "undefined". Because no field is the title
    // field, the body keeps all three values.
    text.settings().titleField = 7;
    QString title;
    QString body;
    ASSERT_TRUE(text.GetCard(1, title, body));
    EXPECT_EQ(title, "undefined");
    EXPECT_EQ(body, "Ann\r\n555\r\nann.mail\r\n");
}

TEST_F(DelimitedCards, OneLineWithFieldNamesImportsNothing)
{
    // With a single line that is taken as names there are no data records, and therefore no cards.
    text.setText(QStringLiteral("Name;Phone\r\n"));
    text.SetDefaults();
    EXPECT_TRUE(text.cards().isEmpty());
    // Without a field-name row the same line becomes the only card, its two fields as body lines.
    text.settings().firstRowHasFieldNames = false;
    ASSERT_EQ(text.cards().size(), 1);
    EXPECT_EQ(text.cards().first().plainText, "Name\r\nPhone\r\n");
}

TEST_F(DelimitedCards, DefaultsPickQualifierAndDelimiterFromLineZero)
{
    struct Case {
        QString text;
        Choice choice;
        QChar delimiter;
        Qualifier qualifier;
    };
    // Line zero decides: a leading quote sets the qualifier, a comma wins over a TAB, a TAB alone
    // gives Tab, and a line with neither gives Semicolon. The empty lines in the last case come
    // before its line zero.
    const QList<Case> cases = {
        {"\"Name\",Phone\nx", Choice::Comma, ',', Qualifier::DoubleQuote},
        {"'Name';Phone\nx", Choice::Semicolon, ';', Qualifier::SingleQuote},
        {"Name\tPhone,Mail\nx", Choice::Comma, ',', Qualifier::None},
        {"Name\tPhone\nx", Choice::Tab, '\t', Qualifier::None},
        {"\n\nName Phone\nx", Choice::Semicolon, ';', Qualifier::None},
    };
    for (const Case& c : cases) {
        DelimitedText t(c.text);
        // Each case starts from the Other choice with '|', so the check shows that SetDefaults
        // overwrites both the choice and the character.
        t.settings().chooseDelimiter(Choice::Other);
        t.settings().delimiter = QLatin1Char('|');
        t.SetDefaults();
        EXPECT_EQ(t.settings().delimiterChoice, c.choice) << c.text.toStdString();
        EXPECT_EQ(t.settings().delimiter, c.delimiter) << c.text.toStdString();
        EXPECT_EQ(t.settings().qualifier, c.qualifier) << c.text.toStdString();
    }
}

TEST_F(DelimitedCards, BlankMarkInAFieldComesOutAsABlank)
{
    // The first line "T" is the name row, so the only card is the second line. Its first field
    // gives the title.
    text.setText(QStringLiteral("T\r\nA^`~B;C\r\n"));
    EXPECT_EQ(text.titles(), QStringList({"A B"}));
}

// ---- reading files --------------------------------------------------------

TEST(DelimitedRead, MissingFileGivesAnError)
{
    QString error;
    // Default-constructed settings are enough here, because the file is never found.
    const QList<ImportedCard> cards = readDelimitedFile(QDir(test::homeDir()).filePath("nothing.csv"), {}, &error);
    EXPECT_TRUE(cards.isEmpty());
    EXPECT_TRUE(error.contains("nothing.csv")) << error.toStdString();
}

TEST(DelimitedRead, GarbageBytesDoNotCrash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A fixed seed gives the same bytes on every run, so a failing round can be repeated. Sizes
    // grow from 4000 to 5900 bytes.
    QRandomGenerator random(1234);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(4000 + round * 100, '\0');
        for (char& b : bytes)
            b = char(random.bounded(256));
        // Now and then lead with a byte-order mark, or lean on quotes.
        if (round % 4 == 1)
            bytes.prepend("\xFF\xFE");
        if (round % 4 == 2)
            bytes.replace('a', '"');
        const QString path = dir.filePath(QStringLiteral("garbage%1.csv").arg(round));
        test::writeAll(path, bytes);
        for (const Qualifier q : {Qualifier::None, Qualifier::DoubleQuote}) {
            DelimitedTextSettings settings;
            settings.qualifier = q;
            // Even rounds read the first row as names. titleField 3 may lie past the fields a
            // record has.
            settings.firstRowHasFieldNames = round % 2 == 0;
            settings.includeFieldNames = true;
            settings.titleField = 3;
            QString error;
            // The cards are thrown away. The check is that garbage is read to the end without an
            // error message.
            readDelimitedFile(path, settings, &error);
            EXPECT_TRUE(error.isEmpty());
        }
    }
}
