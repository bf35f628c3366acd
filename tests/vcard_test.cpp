/*
 * Checks the vCard reader against the contact files in the test data directory and against
 * contacts written out byte by byte. readVCardFile reads a path, takes each card's modified stamp
 * from the file's time and reports a missing file. readVCardText takes the bytes, a time and,
 * optionally, the user's code page. Each result carries ok, an error text, a truncated flag and
 * the cards, each with a title built from N or FN and a plain text of cleaned property lines
 * ending in CRLF. windowsCodePageFor and decodeTextBytes choose and apply the fallback code page,
 * and the last test feeds damaged input.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "import/text/TextDecoding.h"
#include "import/vcard/VCardReader.h"
#include "services/FileHelpers.h"
#include "services/TimeStamps.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// BREVANN_TESTDATA_DIR comes from the build as a string literal, so it joins "/vcf" by plain
// literal concatenation.
const QString kVcfDir = QStringLiteral(BREVANN_TESTDATA_DIR "/vcf");
// The expected stamps show its format: date parts joined by dots, then hours, minutes, seconds and
// milliseconds joined by colons, with 89 milliseconds padded to 089.
const QDateTime kTime(QDate(2021, 3, 4), QTime(5, 6, 7, 89));

// Keeps the cards in order, so comparing titles also checks that contacts come out in file order.
QStringList titlesOf(const VCardResult& result)
{
    QStringList titles;
    for (const ImportedCard& card : result.cards)
        titles.append(card.title);
    return titles;
}

}  // namespace

// ---- files written by phones and mail programs ----------------------------

TEST(VCardFiles, EveryRealFileGivesItsContactsWithReadableTitles)
{
    // Files differ in whether a space follows the comma inside the third N field, so the same
    // contact gives one of these two titles; a title joins the non-empty N fields with single
    // spaces.
    const QString dup = QStringLiteral("Doe John Richter,James Mr. Sr.");
    const QString escaped = QStringLiteral("Doe John Richter, James Mr. Sr.");
    const QList<std::pair<QString, QStringList>> cases = {
        // The first two Android contacts have no name and are left out.
        {"ezvcard_John_Doe_ANDROID.vcf", {"Ñ Ñ Ñ Ñ", "Ñ Ñ Ñ Ñ Ñ Ñ Ñ Ñ Ñ Ñ Ñ", "Ñ Ñ Ñ Ñ Ñ", "ÑÑÑÑ"}},
        {"ezvcard_John_Doe_BLACK_BERRY.vcf", {"Doe john"}},
        {"ezvcard_John_Doe_EVOLUTION.vcf", {escaped}},
        {"ezvcard_John_Doe_GMAIL.vcf", {escaped}},
        {"ezvcard_John_Doe_IPHONE.vcf", {dup}},
        {"ezvcard_John_Doe_LOTUS_NOTES.vcf", {"Doe John Johny Mr. I"}},
        {"ezvcard_John_Doe_MAC_ADDRESS_BOOK.vcf", {dup}},
        {"ezvcard_John_Doe_MS_OUTLOOK.vcf", {dup}},
        {"ezvcard_gmail-list.vcf", {"Smith Arnold", "Beatle Chris", "White Doug"}},
        {"ezvcard_issue114.vcf", {"Dummy Dummy"}},
        {"ezvcard_outlook-2003.vcf", {"Doe John Mr. III"}},
        {"ezvcard_outlook-2007.vcf", {"Angstadt Michael Mr. Jr."}},
        // No N lines: named by FN; "BEGIN:vCard" begins a contact too.
        {"ezvcard_rfc2426-example.vcf", {"Frank Dawson", "Tim Howes"}},
        {"ezvcard_rfc6350-example.vcf", {"Perreault Simon ing. jr,M.Sc."}},
        {"ezvcard_thunderbird-MoreFunctionsForAddressBook-extension.vcf", {"Doe John"}},
    };
    // Names of the files that have an expectation, compared at the end with the directory listing.
    QStringList covered;
    for (const auto& [name, titles] : cases) {
        SCOPED_TRACE(name.toStdString());
        covered.append(name);
        const QString path = kVcfDir + u'/' + name;
        const VCardResult result = readVCardFile(path);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(titlesOf(result), titles);
        for (const ImportedCard& card : result.cards) {
            // Every card's modified stamp is the file's time in the reader's format, and created
            // and cardB stay empty, so a card holds its contact only as plain text.
            EXPECT_EQ(card.modified, formatTimestamp(fileTime(path)));
            EXPECT_TRUE(card.created.isEmpty());
            EXPECT_TRUE(card.cardB.isEmpty());
            // The text either begins with the N line, has one further down after a CRLF, or begins
            // with FN for contacts named only by FN.
            EXPECT_TRUE(card.plainText.startsWith(u'N') || card.plainText.contains(u"\r\nN:")
                        || card.plainText.startsWith(u"FN:"))
                << card.plainText.toStdString();
            // Every kept line ends in CRLF, the last one too.
            EXPECT_TRUE(card.plainText.endsWith(u"\r\n"));
            // Photos and keys (base64, folded or ended by an empty line)
            // never reach the text, nor do the frame and version lines.
            for (const char* absent : {"/9j/", "MIIB", "PHOTO", "X509",
                                       "BEGIN:", "END:", "VERSION:", "ENCODING=", "CHARSET=", "=C3", "\r\r", "\n\n"})
                EXPECT_FALSE(card.plainText.contains(QLatin1String(absent))) << absent;
        }
    }
    // A .vcf file added to the directory without a case above fails here, so the table has to grow
    // with the test data.
    const QStringList present = QDir(kVcfDir).entryList({"*.vcf"}, QDir::Files, QDir::Name);
    for (const QString& file : present)
        EXPECT_TRUE(covered.contains(file)) << "no expectation for " << file.toStdString();
}

TEST(VCardFiles, RealFilesKeepPropertyLinesInTheirCleanedForm)
{
    // FN stays first as in the file, and the N line keeps all five fields with the escaped comma
    // unescaped.
    const VCardResult gmail = readVCardFile(kVcfDir + "/ezvcard_John_Doe_GMAIL.vcf");
    ASSERT_EQ(gmail.cards.size(), 1);
    const QString text = gmail.cards[0].plainText;
    EXPECT_TRUE(text.startsWith("FN:Mr. John Richter, James Doe Sr.\r\n"
                                "N:Doe;John;Richter, James;Mr.;Sr.\r\n"));
    // TEL parameters are set off from the name by a colon instead of a semicolon, as "TEL;CELL"
    // becomes "TEL:CELL" in the hand-made tests below.
    EXPECT_TRUE(text.contains("\r\nTEL:TYPE=CELL:905-555-1234\r\n"));
    // A folded address with escaped line breaks and commas.
    EXPECT_TRUE(text.contains("\r\nADR;TYPE=HOME:Crescent moon drive\r\n555-asd\r\n"
                              "Nice Area, Albaney, New York 12345\r\nUnited States of America;;\r\n"));
    EXPECT_TRUE(text.contains("URL;TYPE=WORK:http://www.ibm.com\r\n"));
    EXPECT_TRUE(text.contains("BUT NOT LIMITED TO, THE IMPLIED"));

    // Quoted-printable over several lines, one of them ending in a lone "=",
    // followed by an empty line.
    const VCardResult android = readVCardFile(kVcfDir + "/ezvcard_John_Doe_ANDROID.vcf");
    ASSERT_EQ(android.cards.size(), 4);
    // The ORG value comes out as 44 Ñ characters in one piece, joined across the quoted-printable
    // lines, and the next ORG line follows directly.
    EXPECT_TRUE(android.cards[3].plainText.contains("\r\nORG:" + QString(44, QChar(0xD1)) + "\r\nORG:"));
    // The value is followed directly by CRLF, with no "=" left over from a soft break.
    EXPECT_TRUE(android.cards[2].plainText.contains("\r\nEMAIL;PREF:" + QString(14, QChar(0xD1)) + "\r\n"));
}

// ---- hand-made contacts ---------------------------------------------------

TEST(VCardText, Version21QuotedPrintableWithSoftLineBreakAndCharsets)
{
    // "J=C3=" and "=BCrgen" only give "Jürgen" if the two halves are joined before the charset
    // decodes the bytes.
    const QByteArray bytes = "BEGIN:VCARD\r\n"
                             "VERSION:2.1\r\n"
                             // The soft line break falls inside a two-byte UTF-8 character.
                             "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=\r\n"
                             "=BCrgen;;;\r\n"
                             "TEL;CELL:555\r\n"
                             "NOTE;ENCODING=QUOTED-PRINTABLE:line one=0D=0Aline two=3D2 =\r\n"
                             " indented\r\n"
                             "ADR;HOME;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:;;Stra=DFe 1;K=F6ln\r\n"
                             "NOTE:C:\\temp\\new\r\n"
                             "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n"
                             "AAAQABAAD/2wBDAAIBAQEBAQ==\r\n"
                             "\r\n"
                             "LOGO;BASE64:/9j/4AAQ\r\n"
                             " SkZJRgABAQ\r\n"
                             "EMAIL;INTERNET:m@example.org\r\n"
                             "END:VCARD\r\n";
    const VCardResult result = readVCardText(bytes, kTime);
    ASSERT_EQ(result.cards.size(), 1);
    const ImportedCard& card = result.cards[0];
    EXPECT_EQ(card.title, QString::fromUtf8("Müller Jürgen"));
    // Property order is kept, N keeps a single trailing semicolon of its three, and the BEGIN, END
    // and VERSION lines are dropped.
    EXPECT_EQ(card.plainText,
              QString::fromUtf8("N:Müller;Jürgen;\r\n"
                                "TEL:CELL:555\r\n"
                                "NOTE:line one\r\nline two=2  indented\r\n"
                                "ADR;HOME:Straße 1;Köln\r\n"
                                "NOTE:C:\\temp\\new\r\n"
                                "EMAIL;INTERNET:m@example.org\r\n"));
    EXPECT_EQ(card.modified, "2021.03.04 05:06:07:089");
}

TEST(VCardText, Version3FoldingEscapesByteOrderMarkAndLineFeeds)
{
    // Lines end in LF alone after the leading mark, yet the text below uses CRLF.
    const QByteArray bytes = "\xEF\xBB\xBF"
                             "BEGIN:VCARD\n"
                             "VERSION:3.0\n"
                             "N:O'Neil\\, Jr.;Ann\\;Marie;;;\n"
                             "NOTE:first\\nsec\n"
                             " ond\\; third\\\\x\n"
                             "\tend\\N!\\q\n"
                             "item1.TEL;TYPE=\"work,voice\":+1 555\n"
                             "END:VCARD\n";
    const VCardResult result = readVCardText(bytes, kTime);
    ASSERT_EQ(result.cards.size(), 1);
    EXPECT_EQ(result.cards[0].title, "O'Neil, Jr. Ann;Marie");
    EXPECT_EQ(result.cards[0].plainText,
              "N:O'Neil, Jr.;Ann;Marie;\r\n"
              "NOTE:first\r\nsecond; third\\xend\r\n!\\q\r\n"
              "item1.TEL:TYPE=\"work,voice\":+1 555\r\n");
}

TEST(VCardText, SeveralContactsInOneFile)
{
    // CR alone ends the lines here.
    const QByteArray bytes = "junk before\r"
                             "BEGIN:VCARD\r"
                             "FN:Nobody Without N\r"
                             "END:VCARD\r"
                             "N:Outside;Any\r"
                             "begin:vcard\r"
                             "N:Lower;Case\r"
                             "end:vcard\r"
                             "BEGIN:VCARD\r"
                             "N:First;Name\r"
                             "N:Second;Name\r"
                             "END:VCARD\r"
                             " BEGIN:VCARD\r"
                             "BEGIN:VCARD \r"
                             "N:Blank;Begin\r"
                             "END:VCARD\r"
                             "BEGIN:VCARD\r"
                             "N:Smith;John;;;\r"
                             "FN:John Smith\r"
                             "END:VCARD\r"
                             "BEGIN:VCARD\r"
                             "N:Smith;John;;;\r"
                             "END:VCARD";
    // Lines before the first contact and the N line between contacts are ignored; the lines with a
    // blank before or after BEGIN:VCARD yield no "Blank Begin" card; the last contact counts
    // though no line break follows its END.
    const VCardResult result = readVCardText(bytes, kTime);
    EXPECT_TRUE(result.ok);
    // A contact with FN alone is named by it; frame lines match in any case.
    EXPECT_EQ(titlesOf(result),
              QStringList({"Nobody Without N", "Lower Case", "Second Name", "Smith John", "Smith John"}));
    ASSERT_EQ(result.cards.size(), 5);
    // With two N lines the title comes from the second, but both lines stay in the text.
    EXPECT_EQ(result.cards[2].plainText, "N:First;Name\r\nN:Second;Name\r\n");
    // Trailing empty N fields shrink to one semicolon, and FN stays as a line of its own.
    EXPECT_EQ(result.cards[3].plainText, "N:Smith;John;\r\nFN:John Smith\r\n");
    // The same name twice: both are delivered, the duplicate rule decides.
    EXPECT_EQ(result.cards[4].modified, result.cards[3].modified);
}

// Frame lines and property names in any case; a contact without a usable
// "N" is named by "FN" rather than dropped.
TEST(VCardText, NamesInAnyCaseAndFormattedNameAsTitle)
{
    // One contact text per case with the titles it must give; an empty list means the contact is
    // dropped.
    struct Case {
        const char* name;
        QByteArray text;
        QStringList titles;
    };
    const QList<Case> cases{
        {"lower-case frame and names",
         "begin:vcard\r\nversion:3.0\r\nn:Doe;Jane\r\nfn:Jane Doe\r\nend:vcard\r\n",
         {"Doe Jane"}},
        {"N wins over FN in either order", "BEGIN:vCard\r\nFN:Jane Doe\r\nN:Doe;Jane\r\nEND:vCard\r\n", {"Doe Jane"}},
        {"FN only, escaped", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Smith\\, Ann\r\nEND:VCARD\r\n", {"Smith, Ann"}},
        {"empty N falls back to FN", "BEGIN:VCARD\r\nN:;;;;\r\nFN:Ann\r\nEND:VCARD\r\n", {"Ann"}},
        {"neither N nor FN", "BEGIN:VCARD\r\nTEL:123\r\nEND:VCARD\r\n", {}},
        // 2.1 keeps "\," as it stands; later versions unescape it.
        {"a version line in lower case", "BEGIN:VCARD\r\nversion:2.1\r\nN:Doe\\,X;Al\r\nEND:VCARD\r\n", {"Doe\\,X Al"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VCardResult result = readVCardText(c.text, kTime);
        EXPECT_EQ(titlesOf(result), c.titles);
        // None of these small inputs may set truncated.
        EXPECT_FALSE(result.truncated);
    }
}

TEST(VCardText, PhoneAndLocationStayInTheTextOnly)
{
    const QByteArray bytes = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;Jane\r\nTEL;WORK;VOICE:+1 555 0100\r\n"
                             "ADR;WORK:;;1 Main St;Springfield\r\nGEO:1.5;2.5\r\nEND:VCARD\r\n";
    // A null time is passed, so the reader has no stamp to give.
    const VCardResult result = readVCardText(bytes, QDateTime());
    ASSERT_EQ(result.cards.size(), 1);
    const ImportedCard& card = result.cards[0];
    // TEL, ADR and GEO go only into plainText; phoneNr and location stay empty.
    EXPECT_TRUE(card.phoneNr.isEmpty());
    EXPECT_TRUE(card.location.isEmpty());
    // The ADR line loses its two leading empty fields, and TEL takes the colon form.
    EXPECT_EQ(card.plainText,
              "N:Doe;Jane\r\nTEL:WORK;VOICE:+1 555 0100\r\nADR;WORK:1 Main St;Springfield\r\nGEO:1.5;2.5\r\n");
    // Without a file time the import run stamps the card itself.
    EXPECT_TRUE(card.modified.isEmpty());
}

// Shapes met in files from the wild: other encodings than UTF-8, a contact
// inside another, 2.1 encodings named bare.
TEST(VCardText, FilesFromTheWild)
{
    // Encodes in UTF-16 of either byte order, writing the byte order mark only when mark is set.
    const auto utf16 = [](const QString& text, bool littleEndian, bool mark) {
        QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    // Gives the raw bytes of the text in that code page; an invalid converter fails the case at
    // once instead of producing wrong bytes.
    const auto inCodePage = [](const QString& text, const char* codePage) {
        QStringEncoder encoder(codePage);
        EXPECT_TRUE(encoder.isValid()) << codePage;
        return QByteArray(encoder.encode(text));
    };
    const QString german = QStringLiteral("Müller;Jürgen");
    const QString greek = QStringLiteral("Παπαδόπουλος;Νίκος");
    const QString ukrainian = QStringLiteral("Шевченко;Тарас");
    const QString hebrew = QStringLiteral("כהן;דוד");
    const QString contact = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + german + "\r\nTEL:555\r\nEND:VCARD\r\n";
    // A 2.1 contact with raw bytes in N and NOTE and no CHARSET, so the reader must settle the
    // encoding itself.
    const auto v21 = [](const QByteArray& name) {
        return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:" + name + "\r\nNOTE:" + name + "\r\nEND:VCARD\r\n";
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray codePage;  // the user's
        QString title;
        QString text;
    };
    const QString germanText = "N:" + german + "\r\nTEL:555\r\n";
    // Each case gives its bytes, the user's code page to pass in, and the title and text expected
    // from exactly one card.
    const QList<Case> cases = {
        {"UTF-16 LE with its mark", utf16(contact, true, true), "windows-1252", "Müller Jürgen", germanText},
        {"UTF-16 BE with its mark", utf16(contact, false, true), "windows-1252", "Müller Jürgen", germanText},
        {"UTF-16 LE without a mark", utf16(contact, true, false), "windows-1252", "Müller Jürgen", germanText},
        {"2.1 in the German code page", v21(inCodePage(german, "windows-1252")), "windows-1252", "Müller Jürgen",
         "N:" + german + "\r\nNOTE:" + german + "\r\n"},
        {"2.1 in the Greek code page", v21(inCodePage(greek, "windows-1253")), "windows-1253",
         QStringLiteral("Παπαδόπουλος Νίκος"), "N:" + greek + "\r\nNOTE:" + greek + "\r\n"},
        {"2.1 in the Ukrainian code page", v21(inCodePage(ukrainian, "windows-1251")), "windows-1251",
         QStringLiteral("Шевченко Тарас"), "N:" + ukrainian + "\r\nNOTE:" + ukrainian + "\r\n"},
        {"2.1 in the Hebrew code page", v21(inCodePage(hebrew, "windows-1255")), "windows-1255",
         QStringLiteral("כהן דוד"), "N:" + hebrew + "\r\nNOTE:" + hebrew + "\r\n"},
        {"UTF-8 stays UTF-8 whatever the user's code page", v21(german.toUtf8()), "windows-1251", "Müller Jürgen",
         "N:" + german + "\r\nNOTE:" + german + "\r\n"},
        {"a CHARSET wins over the user's code page",
         "BEGIN:VCARD\r\nN;CHARSET=windows-1251:" + inCodePage(ukrainian, "windows-1251") + "\r\nEND:VCARD\r\n",
         "windows-1253", QStringLiteral("Шевченко Тарас"), "N:" + ukrainian + "\r\n"},
        {"an AGENT holding a contact of its own",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Boss;Big\r\nAGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nN:Friday;Fred\r\n"
         "TEL;WORK:555 1\r\nEND:VCARD\r\nTEL;HOME:555 2\r\nEMAIL:big@example.org\r\nEND:VCARD\r\n",
         "windows-1252", "Boss Big",
         "N:Boss;Big\r\nAGENT:\r\n  N:Friday;Fred\r\n  TEL:WORK:555 1\r\nTEL:HOME:555 2\r\nEMAIL:big@example.org\r\n"},
        {"a 2.1 photo named bare as base64",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Pic;Ann\r\nPHOTO;JPEG;B:/9j/4AAQSkZJRgABAQ\r\nAAAQABAAD/2wBDAAIBAQ==\r\n\r\n"
         "NOTE;8BIT:after\r\nEND:VCARD\r\n",
         "windows-1252", "Pic Ann", "N:Pic;Ann\r\nNOTE:after\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VCardResult result = readVCardText(c.bytes, kTime, c.codePage);
        // One card in each case: the contact nested under AGENT gives no card of its own; its
        // lines sit in the outer text indented by two spaces, without its frame and version lines.
        ASSERT_EQ(result.cards.size(), 1);
        EXPECT_EQ(result.cards[0].title, c.title);
        // In the photo case the bare "B" marks base64, so the photo and its continuation line
        // vanish, and "8BIT" is dropped like the other encoding parameters.
        EXPECT_EQ(result.cards[0].plainText, c.text);
    }
}

TEST(TextDecoding, TheUsersCodePageFollowsTheLanguage)
{
    // Serbian maps by script, Cyrillic to windows-1251 and Latin to windows-1250, so the locale's
    // script counts and not just its language.
    const QList<std::pair<QLocale, QByteArray>> cases = {
        {QLocale(QLocale::German, QLocale::Germany), "windows-1252"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "windows-1252"},
        {QLocale(QLocale::Ukrainian, QLocale::Ukraine), "windows-1251"},
        {QLocale(QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia), "windows-1251"},
        {QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia), "windows-1250"},
        {QLocale(QLocale::Polish, QLocale::Poland), "windows-1250"},
        {QLocale(QLocale::Greek, QLocale::Greece), "windows-1253"},
        {QLocale(QLocale::Hebrew, QLocale::Israel), "windows-1255"},
        {QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan), "Big5"},
    };
    for (const auto& [locale, codePage] : cases) {
        EXPECT_EQ(windowsCodePageFor(locale), codePage) << locale.name().toStdString();
        // Every code page named has a converter here, or text would fall
        // back to the Western one unseen.
        EXPECT_TRUE(QStringDecoder(codePage.constData()).isValid()) << codePage.constData();
    }
    // Three bytes decoded with the given code page give the first three letters of the Ukrainian
    // surname used above.
    EXPECT_EQ(decodeTextBytes("\xD8\xE5\xE2", "windows-1251"), QStringLiteral("Шев"));
}

TEST(VCardFile, TakesTheFileTimeAndReportsAMissingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("contacts.vcf");
    test::writeAll(path, "BEGIN:VCARD\r\nN:A;B\r\nEND:VCARD\r\n");
    QFile file(path);
    // setFileTime works only on an open file; setting the time to kTime makes the expected stamp
    // known.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(kTime, QFileDevice::FileModificationTime));
    file.close();

    const VCardResult result = readVCardFile(path);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(result.cards.size(), 1);
    EXPECT_EQ(result.cards[0].modified, "2021.03.04 05:06:07:089");

    const QString missing = dir.filePath("none.vcf");
    const VCardResult none = readVCardFile(missing);
    EXPECT_FALSE(none.ok);
    // The error is exactly the text fileNotFoundText builds for the missing path.
    EXPECT_EQ(none.error, fileNotFoundText(missing));
    EXPECT_TRUE(none.cards.isEmpty());
}

// ---- bad input ------------------------------------------------------------

TEST(VCardText, GarbageGivesNoCrashAndNoEndlessLoop)
{
    // Open contacts, stray END lines, a contact whose N holds only empty fields and NUL bytes give
    // nothing; a contact opened inside another, bad quoted-printable, an unknown charset and an
    // unclosed quote still give one card; the long runs of "=" and of blanks check that soft
    // breaks and folding end.
    const QList<std::pair<QByteArray, int>> cases = {
        {"", 0},
        {"\xEF\xBB\xBF", 0},
        {"\r\n\r\n\n\r", 0},
        {"BEGIN:VCARD\r\nN:Open;Only\r\n", 0},
        {"END:VCARD\r\n", 0},
        {" folded at the very start\r\nBEGIN:VCARD\r\nN:X\r\nEND:VCARD", 1},
        // A soft line break must not swallow the end of the contact.
        {"BEGIN:VCARD\r\nN;QUOTED-PRINTABLE:X=\r\nEND:VCARD\r\n", 1},
        {"BEGIN:VCARD\r\nN;QUOTED-PRINTABLE:X=\r\n=\r\n=\r\n", 0},
        {"BEGIN:VCARD\r\nN;ENCODING=QUOTED-PRINTABLE:=ZZ=4=\r\nEND:VCARD", 1},
        {"BEGIN:VCARD\r\nN;CHARSET=NO-SUCH-CHARSET:\xFF\xFE x\r\nEND:VCARD", 1},
        {"BEGIN:VCARD\r\nN:\"\\\r\nNOTE;\"unclosed:quote\r\n\\\r\nEND:VCARD", 1},
        {"BEGIN:VCARD\r\nN:;;;;;;;;;;\r\nEND:VCARD", 0},
        {"BEGIN:VCARD\r\nBEGIN:VCARD\r\nN:Nested\r\nEND:VCARD\r\nN:After\r\nEND:VCARD\r\n", 1},
        {QByteArray("BEGIN:VCARD\r\nN;QUOTED-PRINTABLE:") + QByteArray(200000, '=') + "\r\nEND:VCARD", 1},
        {QByteArray("BEGIN:VCARD\r\nN:A\r\n") + QByteArray(200000, ' ') + QByteArray(1000, '\n') + "END:VCARD", 1},
        {QByteArray(100000, '\0'), 0},
    };
    for (const auto& [bytes, count] : cases) {
        // Only the first 60 bytes go into the trace, so the long inputs do not flood the failure
        // output.
        SCOPED_TRACE(bytes.left(60).toStdString());
        const VCardResult result = readVCardText(bytes, kTime);
        // ok stays true for every one of these; in these tests only the missing file turns it
        // false.
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.cards.size(), count);
    }

    // Random damage to a real file: whatever comes out, it comes out.
    const QByteArray original = test::readAll(kVcfDir + "/ezvcard_John_Doe_ANDROID.vcf");
    ASSERT_FALSE(original.isEmpty());
    // A fixed seed applies the same damage on every run, so a failure repeats.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = original;
        // Each of the 300 rounds changes between 1 and 40 bytes of a fresh copy.
        const int changes = 1 + int(random.bounded(40));
        for (int i = 0; i < changes; ++i) {
            const qsizetype at = random.bounded(int(bytes.size()));
            // Replacements are line ends, separators, escape, fold and quote characters and two
            // bytes above 0x7F.
            const char pick[] = {'\r', '\n', '=', ';', ':', '\\', ' ', '"', char(0xC3), char(0xFF)};
            bytes[at] = pick[random.bounded(int(sizeof pick))];
        }
        const VCardResult result = readVCardText(bytes, kTime);
        // The file holds six contacts, four named and two unnamed, so no damage may yield more
        // than six cards; beyond that only finishing without a crash counts.
        EXPECT_LE(result.cards.size(), 6);
    }
}
