/*
 * Tests the CRD reader by building card files in memory with layoutCrdFile and small block
 * builders, reading them with readCrdBytes or readCrdFile, and checking the titles, plain texts,
 * pictures and error messages in the result. An MGC block may carry a monochrome picture, which
 * the reader turns into a PNG inside an encoded CardDocument in cardB. An RRG block may carry an
 * OLE object, which the reader only steps over to reach the text. Cut or damaged files must still
 * give back every card that can be read, with ok false and an error counting what was kept, and
 * random input must not crash the reader.
 */
#include "import/crd/CrdLayout.h"
#include "import/crd/CrdReader.h"

#include "document/CardDocument.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace brevann {
namespace {

// The first part of every corruption message; the tests add the file name, if one was passed, and
// the summary.
const QString kCorrupted = QStringLiteral("crd file corrupted");

void putString(QByteArray& b, const QByteArray& s)
{
    // The length counts the trailing NUL, so an empty string is written as length 1 followed by
    // one zero byte.
    appendCrdU32(b, quint32(s.size() + 1));
    b.append(s).append('\0');
}

// An MGC block, optionally with a monochrome picture before the text.
QByteArray mgcBlock(const QByteArray& text, const QByteArray& bits = QByteArray(), quint32 width = 0,
                    quint32 height = 0, quint32 y = 0)
{
    QByteArray b;
    // The picture's byte count comes first; when it is zero, none of the size and position fields
    // follow.
    appendCrdU16(b, quint32(bits.size()));
    if (!bits.isEmpty()) {
        appendCrdU16(b, width);
        appendCrdU16(b, height);
        appendCrdU16(b, 3);  // x
        appendCrdU16(b, y);
        b.append(bits);
    }
    return b + crdTextPart(text);
}

// An RRG block; object is a whole OLE 1.0 stream or empty for none.
QByteArray rrgBlock(const QByteArray& text, const QByteArray& object = QByteArray())
{
    QByteArray b;
    // The object count is only 0 or 1 here; the 14 bytes after the object must be skipped before
    // the text can be read.
    appendCrdU16(b, object.isEmpty() ? 0 : 1);
    if (!object.isEmpty()) {
        appendCrdU32(b, 7);  // object id
        b.append(object);
        b.append(QByteArray(14, '\x05'));  // character size, rectangle, type
    }
    return b + crdTextPart(text);
}

// Every object stream starts with the same fixed word, then the format id and the class name; the
// builders below differ in the id and in what follows it.
QByteArray oleHeader(quint32 formatId, const QByteArray& className)
{
    QByteArray b;
    appendCrdU32(b, 0x0501);
    appendCrdU32(b, formatId);
    putString(b, className);
    return b;
}

QByteArray standardPresentation(const QByteArray& className, const QByteArray& data)
{
    QByteArray b = oleHeader(5, className);
    appendCrdU32(b, 40);
    appendCrdU32(b, 30);
    appendCrdU32(b, quint32(data.size()));
    return b + data;
}

QByteArray embeddedObject(const QByteArray& presentation)
{
    // Two empty strings and a 9-byte native data block come before the presentation, so the reader
    // has to step over the native data by its length to reach the presentation.
    QByteArray b = oleHeader(2, "PBrush");
    putString(b, "");
    putString(b, "");
    appendCrdU32(b, 9);
    b.append("BM\x01\x02\x03\x04\x05\x06\x07", 9);
    return b + presentation;
}

QByteArray noPresentation()
{
    // A zero format id where a presentation header would go ends the object at that point.
    QByteArray b;
    appendCrdU32(b, 0x0501);
    appendCrdU32(b, 0);
    return b;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    // The QFile closes when this function returns, so the bytes are on disk before the caller
    // reads the path. A failed open is reported, but the path is still returned.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QStringList titles(const CrdResult& r)
{
    QStringList list;
    for (const ImportedCard& c : r.cards)
        list << c.title;
    return list;
}

QStringList texts(const CrdResult& r)
{
    QStringList list;
    for (const ImportedCard& c : r.cards)
        list << c.plainText;
    return list;
}

TEST(CrdReader, MgcCardsKeepTitlesLinesAndAnsiCharacters)
{
    const QByteArray longTitle(40, 'T');
    const QByteArray bytes = layoutCrdFile("MGC",
                                           {{"Caf\xE9", mgcBlock("Line one\r\nLine two\r\n\x80 5")},
                                            {longTitle, mgcBlock("")},
                                            {"Zero", mgcBlock(QByteArray("kept\0dropped", 12))}});
    QTemporaryDir dir;
    const CrdResult r = readCrdFile(writeFile(dir, "three.crd", bytes));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(titles(r), QStringList({QStringLiteral("Café"), QString(longTitle), "Zero"}));
    // \r\n becomes \n, byte 0x80 reads as the euro sign under the default code page, an empty text
    // comes back as a single blank, and text stops at the first NUL.
    EXPECT_EQ(texts(r), QStringList({QStringLiteral("Line one\nLine two\n€ 5"), QStringLiteral(" "), "kept"}));
    for (const ImportedCard& c : r.cards)
        EXPECT_TRUE(c.cardB.isEmpty());
}

TEST(CrdReader, CodePageIsAParameter)
{
    const QByteArray bytes = layoutCrdFile("RRG", {{"\xC0\xE1", rrgBlock("\xC2")}});
    // A code page iconv does not know falls back to the built-in Windows-1252.
    for (const QByteArray& codepage : {QByteArray("WINDOWS-1252"), QByteArray("NO-SUCH-CODEPAGE")}) {
        SCOPED_TRACE(codepage.constData());
        const CrdResult western =
            readCrdBytes(layoutCrdFile("MGC", {{"\xC0\xE1", mgcBlock("\x80\x81\x9F\xFF")}}), codepage);
        ASSERT_EQ(western.cards.size(), 1);
        EXPECT_EQ(western.cards[0].title, QStringLiteral("Àá"));
        // 0x81 has no character in this code page and reads as U+FFFD.
        EXPECT_EQ(western.cards[0].plainText, QStringLiteral("€\uFFFDŸÿ"));
    }
    // The same bytes read under Windows-1251 give Cyrillic letters, so the code page reaches both
    // title and text decoding.
    const CrdResult cyrillic = readCrdBytes(bytes, "WINDOWS-1251");
    ASSERT_EQ(cyrillic.cards.size(), 1);
    EXPECT_EQ(cyrillic.cards[0].title, QStringLiteral("Аб"));
    EXPECT_EQ(cyrillic.cards[0].plainText, QStringLiteral("В"));
}

// 20 x 3 pixels, rows padded to 4 bytes: row 0 all white, row 1 black, row 2
// only its leftmost pixel white.
QByteArray pictureBits()
{
    return QByteArray("\xFF\xFF\xFF\x00"
                      "\x00\x00\x00\x00"
                      "\x80\x00\x00\x00",
                      12);
}

TEST(CrdReader, MgcPictureBecomesAPngAndTheTextAfterItIsRead)
{
    struct Case {
        quint32 y;
        QString documentText;
    };
    // The picture's paragraph stays, its stand-in character is no part of
    // the stored text.
    const Case cases[] = {
        {0, "\nfirst\nsecond"},
        {16, "first\n\nsecond"},
        {500, "first\nsecond\n"},
    };
    // y picks where the picture's paragraph lands among the lines: 0 puts it before the first
    // line, 16 between the two lines and 500 after the last. The empty line in documentText moves
    // with it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const QByteArray bytes = layoutCrdFile("MGC",
                                               {{"Plain", mgcBlock("one")},
                                                {"Picture", mgcBlock("first\r\nsecond", pictureBits(), 20, 3, c.y)},
                                                {"After", mgcBlock("three")}});
        const CrdResult r = readCrdBytes(bytes);
        EXPECT_TRUE(r.ok);
        ASSERT_EQ(r.cards.size(), 3);
        EXPECT_EQ(texts(r), QStringList({"one", "first\nsecond", "three"}));
        ASSERT_FALSE(r.cards[1].cardB.isEmpty());
        const CardDocument doc = CardDocument::decode(r.cards[1].cardB);
        EXPECT_EQ(doc.plainText, c.documentText);
        ASSERT_EQ(doc.pictures.size(), 1);
        EXPECT_EQ(doc.pictures[0].format, QStringLiteral("png"));
        // The pixels are read back through PNG, so they check both the row padding and which bit
        // value becomes white.
        const QImage image = QImage::fromData(doc.pictures[0].bytes, "PNG");
        ASSERT_EQ(image.size(), QSize(20, 3));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(19, 0), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(5, 1), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(0, 2), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(1, 2), QColor(Qt::black));
    }
}

TEST(CrdReader, MgcPictureOnlyCardAndPictureThatDoesNotFitItsSize)
{
    const QByteArray bytes = layoutCrdFile("MGC",
                                           {{"Only picture", mgcBlock("", pictureBits(), 20, 3)},
                                            // 20 x 4 would need 16 bytes: the picture is dropped, the text kept
                                            {"Odd size", mgcBlock("text", pictureBits(), 20, 4)}});
    const CrdResult r = readCrdBytes(bytes);
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.cards.size(), 2);
    const CardDocument only = CardDocument::decode(r.cards[0].cardB);
    // A picture-only card still gets a document, with empty text and one picture.
    EXPECT_EQ(only.plainText, QString(""));
    EXPECT_EQ(only.pictures.size(), 1);
    EXPECT_EQ(r.cards[1].plainText, QStringLiteral("text"));
    EXPECT_TRUE(r.cards[1].cardB.isEmpty());
}

TEST(CrdReader, RrgTextsAreReadPastEveryKindOfObject)
{
    // A linked object followed by a presentation whose header holds a zero word and a format name
    // before its three data bytes; the reader must walk both parts by their lengths.
    QByteArray linked = oleHeader(1, "Word.Document.6");
    putString(linked, "C:\\DOCS\\A.DOC");
    putString(linked, "");
    putString(linked, "\\\\SERVER\\SHARE");
    appendCrdU32(linked, 0);
    appendCrdU32(linked, 1);
    QByteArray generic = oleHeader(5, "Custom");
    appendCrdU32(generic, 0);
    putString(generic, "Registered Format");
    appendCrdU32(generic, 3);
    generic.append("xyz");
    linked.append(generic);

    // A static object carries its data right after the header, with no native block.
    QByteArray staticDib = oleHeader(3, "DIB");
    appendCrdU32(staticDib, 8);
    appendCrdU32(staticDib, 8);
    appendCrdU32(staticDib, 4);
    staticDib.append("\x01\x02\x03\x04", 4);

    struct Case {
        const char* name;
        QByteArray object;
    };
    const Case cases[] = {
        {"embedded, metafile", embeddedObject(standardPresentation("METAFILEPICT", QByteArray(20, '\x11')))},
        {"embedded, no presentation", embeddedObject(noPresentation())},
        {"linked, registered clipboard format", linked},
        {"static", staticDib},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = layoutCrdFile(
            "RRG", {{"Object", rrgBlock("Under the\r\nobject", c.object)}, {"Plain", rrgBlock("Just text")}});
        const CrdResult r = readCrdBytes(bytes);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(titles(r), QStringList({"Object", "Plain"}));
        EXPECT_EQ(texts(r), QStringList({"Under the\nobject", "Just text"}));
        // RRG objects are stepped over, not converted, so no card gets a document.
        EXPECT_TRUE(r.cards[0].cardB.isEmpty());
    }
}

TEST(CrdReader, DamagedCardKeepsItsTitleAndTheOthersAreRead)
{
    const QByteArray good1 = mgcBlock("first");
    const QByteArray good3 = mgcBlock("third");
    const QByteArray unknownObject = oleHeader(9, "Mystery");

    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList texts;
        QStringList titles;
    };
    // Cutting bytes off the end truncates the last card's text or picture. The title survives, the
    // text becomes a single blank, and earlier cards are untouched.
    const QByteArray runsPast = layoutCrdFile("MGC", {{"A", good1}, {"B", mgcBlock("second card")}});
    const QByteArray pictureRunsPast = layoutCrdFile("MGC", {{"A", good1}, {"B", mgcBlock("x", pictureBits(), 20, 3)}});
    const Case cases[] = {
        {"last text runs past the end", runsPast.left(runsPast.size() - 3), {"first", " "}, {"A", "B"}},
        {"picture runs past the end", pictureRunsPast.left(pictureRunsPast.size() - 6), {"first", " "}, {"A", "B"}},
        {"middle card points outside",
         layoutCrdFile("MGC", {{"A", good1}, {"B", mgcBlock("lost"), 0x7FFFFFF0u}, {"C", good3}}),
         {"first", " ", "third"},
         {"A", "B", "C"}},
        {"middle card at the largest offset",
         layoutCrdFile("MGC", {{"A", good1}, {"B", mgcBlock("lost"), 0xFFFFFFFFu}, {"C", good3}}),
         {"first", " ", "third"},
         {"A", "B", "C"}},
        {"RRG object that cannot be walked",
         layoutCrdFile("RRG",
                       {{"A", rrgBlock("first")}, {"B", rrgBlock("hidden", unknownObject)}, {"C", rrgBlock("third")}}),
         {"first", " ", "third"},
         {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CrdResult r = readCrdBytes(c.bytes);
        EXPECT_FALSE(r.ok);
        // A damaged card costs only its own text: the message counts every card kept and exactly
        // one unreadable text, with no file name since none was passed.
        EXPECT_EQ(r.error,
                  kCorrupted + "\r\n" + QString::number(c.titles.size())
                      + " cards kept; the text of 1 of them could not be read.");
        EXPECT_EQ(texts(r), c.texts);
        EXPECT_EQ(titles(r), c.titles);
    }
}

TEST(CrdReader, ShortHeaderOrIndexIsCorrupted)
{
    const QByteArray full = layoutCrdFile("MGC", {{"A", mgcBlock("first")}, {"B", mgcBlock("second")}});
    struct Case {
        const char* name;
        QByteArray bytes;
        int cards;
    };
    // A count larger than the file holds makes the index run into the data.
    QByteArray huge = full;
    // The count is the two bytes after the three-letter signature, low byte first, so this makes
    // it 65535 and oneMore below makes it 3.
    huge[3] = '\xFF';
    huge[4] = '\xFF';
    QByteArray oneMore = full;
    oneMore[3] = '\x03';
    const Case cases[] = {
        {"header cut", QByteArray("MGC\x01", 4), 0},
        {"RRG header cut", QByteArray("RRG\x01\0\0\0\x01", 8), 0},
        {"index cut in the second entry", full.left(5 + 52 + 20), 1},
        {"count of 65535", huge, 2},
        {"count one too many", oneMore, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CrdResult r = readCrdBytes(c.bytes, "WINDOWS-1252", "x.crd");
        EXPECT_FALSE(r.ok);
        // When a file name is given the message names it, and the count reads "card" for one.
        EXPECT_EQ(r.error,
                  kCorrupted + ": x.crd\r\n" + QString::number(c.cards) + (c.cards == 1 ? " card" : " cards")
                      + " kept; the rest of the file could not be read.");
        EXPECT_EQ(titles(r), QStringList({"A", "B"}).mid(0, c.cards));
    }
    // Even with a count that is too high, the cards whose entries were read still get their texts.
    EXPECT_EQ(texts(readCrdBytes(huge)), QStringList({"first", "second"}));
}

TEST(CrdReader, FileWithoutCardsIsEmptyAndFine)
{
    const CrdResult r = readCrdBytes(QByteArray("MGC\0\0", 5));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.cards.isEmpty());
}

TEST(CrdReader, WrongSignatureNamesTheFile)
{
    QTemporaryDir dir;
    const QByteArray valid = layoutCrdFile("MGC", {{"A", mgcBlock("a")}});
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty.crd", QByteArray()},
        {"lower.crd", "mgc" + valid.mid(3)},
        {"nt.crd", "DKO" + valid.mid(3)},
        {"text.crd", "Hello, world\r\n"},
        {"short.crd", "MG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir, c.name, c.bytes);
        const CrdResult r = readCrdFile(path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cards.isEmpty());
        EXPECT_EQ(r.error, "Wrong file signature. Probably " + path + " is not Microsoft CRD file.");
    }
    const QString missing = dir.filePath("missing.crd");
    EXPECT_EQ(readCrdFile(missing).error, "Wrong file signature. Probably " + missing + " is not Microsoft CRD file.");
}

TEST(CrdReader, RandomAndMutatedBytesNeverCrash)
{
    // A fixed seed makes every run see the same inputs.
    QRandomGenerator random(20261213);
    const QByteArray valid = layoutCrdFile(
        "RRG", {{"A", rrgBlock("text", embeddedObject(standardPresentation("DIB", "abcd")))}, {"B", rrgBlock("more")}});
    const QByteArray validMgc =
        layoutCrdFile("MGC", {{"A", mgcBlock("a", pictureBits(), 20, 3)}, {"B", mgcBlock("b")}});
    for (int round = 0; round < 600; ++round) {
        QByteArray bytes;
        // Rounds cycle through random bytes, a mutated RRG file and a mutated MGC file.
        switch (round % 3) {
        case 0: {  // random bytes behind a real signature
            bytes = round % 2 ? "MGC" : "RRG";
            const int size = random.bounded(400);
            for (int i = 0; i < size; ++i)
                bytes.append(char(random.bounded(256)));
            break;
        }
        default: {  // a real file with some bytes changed and maybe cut
            bytes = round % 3 == 1 ? valid : validMgc;
            const int changes = 1 + random.bounded(6);
            for (int i = 0; i < changes; ++i)
                bytes[3 + random.bounded(int(bytes.size()) - 3)] = char(random.bounded(256));
            if (random.bounded(2))
                bytes.truncate(3 + random.bounded(int(bytes.size()) - 3));
            break;
        }
        }
        const CrdResult r = readCrdBytes(bytes);
        // ok and an empty error must always agree, and the 16-bit count caps the cards at 65535.
        EXPECT_EQ(r.ok, r.error.isEmpty());
        EXPECT_LE(r.cards.size(), 65535);
    }
}

}  // namespace
}  // namespace brevann
