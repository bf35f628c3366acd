// The joined-document exports from end to end: brevann-cli writes .rtf and
// .docx from a card file with formatted cards, and LibreOffice opens what it
// wrote with every card's text in list order, its pages and its picture.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "export/header/HeaderStyles.h"
#include "services/ZipArchive.h"
#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/Database.h"
#include "support/CardFileBuilder.h"
#include "support/CliFixture.h"
#include "support/OfficeConvert.h"
#include "support/TestSupport.h"

namespace brevann {
namespace {

using Result = test::CliResult;

// The two formats that LibreOffice reads back; several tests loop over both.
const char* const kFormats[] = {"rtf", "docx"};

// Fonts, colours, a list, a table and a picture in the first card; Greek
// and German text in the second; the third as typed.
QByteArray richBody()
{
    QTextDocument body;
    // The picture is added as a resource named "red.png", 60 by 30 pixels, which insertImage below
    // refers to by that name.
    CardDocument::addPicture(body, CardPicture{"red.png", "png", test::pngBytes(60, 30)});
    QTextCursor cursor(&body);
    QTextCharFormat big;
    big.setFontFamilies({"DejaVu Serif"});
    big.setFontPointSize(18);
    big.setForeground(QColor(0, 128, 0));
    cursor.insertText("greenserif words", big);
    // The new block gets an empty character format, so the list text does not carry over the green
    // 18-point serif.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.insertList(bullets);
    cursor.insertText("firstitem");
    cursor.insertBlock();
    cursor.insertText("seconditem");
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText("picture: ");
    cursor.insertImage("red.png");
    cursor.insertBlock();
    // Only two of the four cells get text, one on each row.
    QTextTable* table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText("cellone");
    table->cellAt(1, 1).firstCursorPosition().insertText("celltwo");
    // The rich document is encoded in the form stored as a card body.
    return CardDocument::fromTextDocument(body).encode();
}

QByteArray greekBody()
{
    QTextDocument body;
    QTextCursor cursor(&body);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    // Italic Greek and German letters check that non-ASCII text survives both formats.
    cursor.insertText("Ελληνικά und Grüße", italic);
    return CardDocument::fromTextDocument(body).encode();
}

class CliDocumentExportTest : public test::CliFixture {
protected:
    void SetUp() override
    {
        // The builder writes three cards, then the file is reopened and the bodies of the first
        // two are replaced with encoded documents; Mango keeps its plain body.
        CliFixture::SetUp();
        file = test::CardFileBuilder(path("cards.qvmdb"))
                   .cards({{.title = "Zebra rich"}, {.title = "Äpfel"}, {.title = "Mango", .body = "mangobody"}})
                   .write();
        Database db;
        db.open(file);
        CardFile cards(db);
        for (const auto& [title, body] : {std::pair{"Zebra rich", richBody()}, std::pair{"Äpfel", greekBody()}}) {
            CardRow row = test::cardByTitle(cards, title);
            row.cardB = body;
            cards.storeCard(row);
        }
        // Mango's uid is kept for the --uid option of the current-card case.
        mangoUid = test::cardByTitle(cards, "Mango").uid;
    }

    Result exportTo(const QString& target, const QStringList& options = {})
    {
        // Options follow the target, e.g. "export cards.qvmdb all.rtf --cards all --page-breaks".
        return cli(QStringList{"export", file, target} + options);
    }

    // The text LibreOffice shows of a written document, one form feed
    // after each page.
    QString officeText(const QString& document)
    {
        // Each format converts into its own folder, "rtf-pdf" or "docx-pdf", so one format's PDF
        // never replaces the other's.
        const QString out = path(QFileInfo(document).suffix() + "-pdf");
        QDir().mkpath(out);
        QString error;
        const QString pdf = test::convertWithOffice(document, "pdf", out, &error);
        EXPECT_FALSE(pdf.isEmpty()) << error.toStdString();
        // On a failed conversion the empty text makes the callers' checks fail as well.
        if (pdf.isEmpty())
            return {};
        // The PDF path is kept so that a test can count its pictures afterwards.
        lastPdf = pdf;
        const QString text = test::pdfText(pdf, &error);
        EXPECT_FALSE(text.isEmpty()) << error.toStdString();
        return text;
    }

    // The document's own text: the RTF source or the DOCX body part.
    QByteArray documentSource(const QString& document)
    {
        // An RTF file is its own source and is returned as read.
        if (!document.endsWith(".docx"))
            return test::readAll(document);
        ZipArchive zip;
        QString error;
        EXPECT_TRUE(zip.open(document, &error)) << error.toStdString();
        QByteArray bytes;
        // A DOCX is a zip archive, and its body text is the part word/document.xml.
        EXPECT_EQ(zip.read(zip.find("word/document.xml"), bytes, &error), ZipArchive::Unpacked::Ok)
            << error.toStdString();
        return bytes;
    }

    static int pageBreaksIn(const QByteArray& source)
    {
        // The marks are RTF's \pagebb and \page and DOCX's page break and pageBreakBefore; the \b
        // after \page keeps "\pagebb" from counting twice, since a letter follows there.
        static const QRegularExpression marks(R"(\\pagebb|\\page\b|w:type="page"|<w:pageBreakBefore)");
        return int(QString::fromUtf8(source).count(marks));
    }

    QString file;
    QString mangoUid;
    QString lastPdf;
};

// Each piece is searched for from where the previous one was found, so pieces out of order fail; a
// missing piece gives -1, which fails, and qMax keeps the search from going back to 0.
void expectInOrder(const QString& text, const QStringList& pieces)
{
    qsizetype at = 0;
    for (const QString& piece : pieces) {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, at) << "missing or out of order: " << piece.toStdString() << "\n" << text.toStdString();
        at = qMax(at, found);
    }
}

TEST_F(CliDocumentExportTest, AllCardsWithPageBreaksOpenInOfficeWholeAndInOrder)
{
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const QString target = path(QStringLiteral("all.") + format);
        // All three cards with a break after each; stdout only counts them.
        const Result r = exportTo(target, {"--cards", "all", "--page-breaks"});
        ASSERT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, "3 cards exported\n");

        // The form feeds from officeText mark page ends: the card texts must come in list order,
        // with a page end after each card.
        const QString text = officeText(target);
        expectInOrder(text,
                      {"Zebra rich", "greenserif words", "firstitem", "seconditem", "picture:", "cellone", "celltwo",
                       "\f", "Äpfel", "Ελληνικά und Grüße", "\f", "Mango", "mangobody", "\f"});
        // Exactly three form feeds means three pages, one per card.
        EXPECT_EQ(text.count(QLatin1Char('\f')), 3) << "a page per card\n" << text.toStdString();
        QString error;
        const QStringList images = test::pdfImages(lastPdf, &error);
        // The one picture is the red PNG of the first card.
        EXPECT_EQ(images.size(), 1) << error.toStdString() << images.join('\n').toStdString();
    }
}

// A PDF is laid out by the program itself, with the page header numbering
// the pages across the cards.
TEST_F(CliDocumentExportTest, APdfHasEveryCardUnderNumberedPageHeaders)
{
    const QString target = path("all.pdf");
    const Result r = exportTo(target, {"--cards", "all", "--page-breaks"});
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_EQ(r.out, "3 cards exported\n");
    QString error;
    QString text = test::pdfText(target, &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    // pdftotext drops the blanks of a short centred line ("- 1 -" reads "-1-").
    text.remove(QLatin1Char(' '));
    // After the blanks are removed, "-1-", "-2-" and "-3-" are the centred page numbers; each card
    // starts a new page under the next number.
    expectInOrder(text,
                  {"-1-", "Zebrarich", "greenserifwords", "cellone", "\f", "-2-", "Äpfel", "ΕλληνικάundGrüße", "\f",
                   "-3-", "Mango", "mangobody"});
    EXPECT_EQ(test::pdfImages(target, &error).size(), 1) << error.toStdString();
}

TEST_F(CliDocumentExportTest, TitlesOnlyAndASingleCardShapeTheDocument)
{
    struct Case {
        const char* name;
        QStringList options;
        QStringList present;
        QStringList absent;
        int breaks;
    };
    // Titles only with breaks gives 2 breaks, one between each pair of the three cards; a single
    // current card has no break.
    const Case cases[] = {
        {"titles only, with breaks",
         {"--titles-only", "--page-breaks"},
         {"Zebra rich", "Äpfel", "Mango"},
         {"greenserif", "firstitem", "Grüße", "mangobody"},
         2},
        {"titles only, no breaks", {"--titles-only"}, {"Zebra rich", "Äpfel", "Mango"}, {"mangobody"}, 0},
        {"current card with page breaks",
         {"--cards", "current", "--uid", mangoUid, "--page-breaks"},
         {"Mango", "mangobody"},
         {"Zebra rich", "greenserif"},
         0},
    };
    for (const char* format : kFormats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format) + ": " + c.name);
            const QString target = path(QStringLiteral("shape.") + format);
            const Result r = exportTo(target, c.options);
            ASSERT_EQ(r.code, 0) << r;
            const QByteArray source = documentSource(target);
            // Titles are checked in the written text, which for RTF escapes
            // non-ASCII letters: the ASCII ones serve.
            for (const QString& word : c.present) {
                // Only words that start with an ASCII letter are searched, so "Äpfel" is skipped.
                if (word.front().unicode() < 128) {
                    EXPECT_TRUE(source.contains(word.toUtf8())) << word.toStdString();
                }
            }
            for (const QString& word : c.absent) {
                if (word.front().unicode() < 128) {
                    EXPECT_FALSE(source.contains(word.toUtf8())) << word.toStdString();
                }
            }
            // The break count is read from the source itself, not from LibreOffice.
            EXPECT_EQ(pageBreaksIn(source), c.breaks);
        }
    }
    // What LibreOffice shows of one titles-only document: every title, no body.
    const Result r = exportTo(path("titles.docx"), {"--titles-only"});
    ASSERT_EQ(r.code, 0) << r;
    const QString text = officeText(path("titles.docx"));
    expectInOrder(text, {"Zebra rich", "Äpfel", "Mango"});
    EXPECT_FALSE(text.contains("Grüße"));
    // With no breaks the three titles fit on one page, so the text has a single form feed.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1);
}

// Each card's header is the template the window shows above the card: the
// user's templates file and the number the window stored. A number that is
// missing, not a number or past the list gives the first template, as the
// window falls back to it; neither looks like a plain bold title.
TEST_F(CliDocumentExportTest, EveryCardHasTheHeaderTheWindowShows)
{
    // The settings folder under the fixture's fresh home, where the templates file and brevann.ini
    // are written.
    const QString settings = homePath() + "/.config/brevann/";
    HeaderStyles templates;
    // Template 0 is made dark green, with no band, not bold and 11 points, so it can be told apart
    // from a plain bold title.
    HeaderStyle& first = templates.edit(0);
    first.textColor = 0x00006400;  // dark green, Windows colours are 0x00BBGGRR
    first.backColor = kNoColor;
    first.bold = false;
    first.fontSize = 11;
    HeaderStyle banner;
    banner.name = "Red on yellow";
    // 0x000000C0 gives red 0xC0, and 0x0000FFFF gives red and green 0xFF with blue 0, i.e. yellow,
    // matching bannerLook.
    banner.textColor = 0x000000C0;
    banner.backColor = 0x0000FFFF;
    banner.italic = true;
    banner.fontSize = 20;
    banner.alignment = HeaderStyle::AlignCenter;
    templates.append(banner);
    QString error;
    ASSERT_TRUE(templates.saveTo(settings + "brevann.header.styles", &error)) << error.toStdString();

    struct Look {
        QColor text;
        QColor band;  // invalid: no band
        bool bold;
        bool italic;
        int points;
        Qt::Alignment alignment;
    };
    // 0x00006400 read as 0x00BBGGRR gives green 0x64 alone, so the expected text colour is
    // QColor(0, 0x64, 0).
    const Look firstLook{QColor(0, 0x64, 0), QColor(), false, false, 11, Qt::AlignLeft};
    const Look bannerLook{QColor(0xC0, 0, 0), QColor(0xFF, 0xFF, 0), true, true, 20, Qt::AlignHCenter};
    struct Case {
        const char* stored;  // nullptr: no key
        const Look& look;
    };
    // "1" picks the second template, the banner, so the number counts from 0; "2" is past the two
    // templates, and "-1", "one" and a missing key cannot be used, so these four fall back to the
    // first.
    const Case cases[] = {
        {"1", bannerLook}, {"2", firstLook}, {"-1", firstLook}, {"one", firstLook}, {nullptr, firstLook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no number");
        // Each case rewrites brevann.ini with only this section and, when one is given, the stored
        // number.
        QByteArray ini = "[f_Main.SpinEdits]\n";
        if (c.stored)
            ini += QByteArray("se_headerStyleNr=") + c.stored + "\n";
        test::writeAll(settings + "brevann.ini", ini);
        const QString target = path("headers.html");
        const Result r = exportTo(target, {"--titles-only"});
        ASSERT_EQ(r.code, 0) << r;
        // Even an unusable number gives no message on stderr.
        EXPECT_EQ(r.err, QString());

        QTextDocument page;
        // The exported HTML is read back into a QTextDocument to inspect each title's formats.
        page.setHtml(QString::fromUtf8(test::readAll(target)));
        for (const QString title : {"Zebra rich", "Äpfel", "Mango"}) {
            SCOPED_TRACE(title.toStdString());
            const QTextBlock block = test::blockWithText(page, title);
            ASSERT_TRUE(block.isValid()) << page.toPlainText().toStdString();
            // The title's look is taken from the first fragment of its block.
            const QTextCharFormat chars = block.begin().fragment().charFormat();
            EXPECT_EQ(chars.foreground().color(), c.look.text);
            EXPECT_EQ(chars.fontItalic(), c.look.italic);
            EXPECT_EQ(chars.fontWeight() >= QFont::Bold, c.look.bold);
            EXPECT_EQ(qRound(chars.fontPointSize()), c.look.points);
            EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.look.alignment);
            const QBrush band = block.blockFormat().background();
            // A block without a background brush maps to an invalid QColor, which is the "no band"
            // of a Look.
            EXPECT_EQ(band.style() == Qt::NoBrush ? QColor() : band.color(), c.look.band);
        }
    }
}

TEST_F(CliDocumentExportTest, AFailedExportLeavesTheOldTargetWhole)
{
    const QByteArray old = "the old document, byte for byte";
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const QString folder = path(QStringLiteral("locked-") + format);
        QDir().mkpath(folder);
        const QString target = folder + "/cards." + format;
        test::writeAll(target, old);
        // With read and execute only, the folder can be listed, but no entry can be created,
        // removed or renamed in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        const Result r = exportTo(target);
        // Write permission comes back before the checks, so the folder can be removed after the
        // test.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_TRUE(r.err.contains("Could not write " + target)) << r;
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(test::readAll(target), old);
        // The old file must be the only entry, so no temporary copy may be left beside it.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("cards.") + format}));
    }
}

TEST_F(CliDocumentExportTest, AnExistingTargetIsReplacedWhole)
{
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const QString target = path(QStringLiteral("again.") + format);
        ASSERT_EQ(exportTo(target).code, 0);
        const QByteArray first = test::readAll(target);
        // A longer old file: nothing of it may be left at the end.
        test::writeAll(target, first + QByteArray(100000, 'x'));
        // The old file was padded with 100000 'x' bytes before this second export.
        const Result r = exportTo(target);
        ASSERT_EQ(r.code, 0) << r;
        // The new file must be within 1000 bytes of the first export's size and hold no run of x,
        // so nothing of the longer old file remains.
        EXPECT_LT(test::readAll(target).size(), first.size() + 1000);
        EXPECT_FALSE(test::readAll(target).contains("xxxx"));
    }
}

}  // namespace
}  // namespace brevann
