/*
 * Tests drive HtmlWriter the way an export run does: begin with an output device and a target
 * path, addPart once per card body, then finish. Card bodies are built from HTML and named
 * pictures through CardDocument, and a strict XML parser reads the written page back into
 * ParsedPage for the checks. The fixture's temporary folder holds the target, so picture files
 * written beside it can be listed and read back. Other checks cover parts written ahead on the
 * thread pool, runs that never reach finish, a device that refuses writes, and choosing a format
 * by extension.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "document/CardDocument.h"
#include "export/ExportFile.h"
#include "export/html/HtmlWriter.h"
#include "services/FileError.h"
#include "store/DbError.h"
#include "support/PartsAhead.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

QByteArray pictureBytes(const char* format, QColor colour)
{
    // A tiny image of one colour is enough: pictures of different colours or formats are told
    // apart by these exact bytes when files are read back.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A card body with the given HTML whose <img src> names the pictures.
void makePart(QTextDocument& part, const QString& html, const QList<CardPicture>& pictures = {})
{
    CardDocument card;
    card.html = html;
    card.pictures = pictures;
    // The caller's document is filled in place, so tests keep parts on their own stack and pass
    // them by address.
    card.toTextDocument(part);
}

// What a strict XML parser makes of a page: its title, its text, its
// pictures' addresses and style attributes; error set when it is not
// well-formed.
struct ParsedPage {
    QString error;
    QString rootNamespace;
    QString title;
    QString text;
    QStringList imageSources;
    QStringList styles;
};

ParsedPage parsePage(const QByteArray& bytes)
{
    ParsedPage page;
    QXmlStreamReader xml(bytes);
    bool inTitle = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (page.rootNamespace.isNull())
                page.rootNamespace = xml.namespaceUri().toString();
            // inTitle is reset on every start and end element, so only text directly inside title
            // goes to page.title; for <title>t</title><p>x</p> the title is "t" and the text gets
            // "x".
            inTitle = xml.name() == u"title";
            if (xml.name() == u"img")
                page.imageSources << xml.attributes().value("src").toString();
            if (xml.attributes().hasAttribute("style"))
                page.styles << xml.attributes().value("style").toString();
        } else if (xml.isCharacters()) {
            (inTitle ? page.title : page.text) += xml.text();
        } else if (xml.isEndElement()) {
            inTitle = false;
        }
    }
    // The message and line number are printed by failing assertions to show where the markup
    // broke.
    if (xml.hasError())
        page.error = xml.errorString() + " at line " + QString::number(xml.lineNumber());
    return page;
}

class HtmlWriterTest : public ::testing::Test {
protected:
    // Runs a writer over the parts into target (inside the test folder) and
    // returns the bytes written.
    QByteArray exportParts(const QString& targetName, const QList<const QTextDocument*>& parts)
    {
        // target is kept in the fixture so tests can resolve picture addresses against the same
        // path the writer gets.
        target = dir.filePath(targetName);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        HtmlWriter writer;
        // The page's bytes go to the in-memory buffer, while picture files go to disk beside
        // target.
        writer.begin(out, target);
        for (const QTextDocument* part : parts)
            writer.addPart(*part);
        writer.finish();
        return out.data();
    }

    QTemporaryDir dir;
    QString target;
};

TEST_F(HtmlWriterTest, IsWellFormedUtf8WithTheTitleAndEveryCardsTextInOrder)
{
    QTextDocument first;
    makePart(first, "<p>Tom &amp; Jerry &lt;b&gt; \"quoted\" it's</p><p><b>bold</b> and <i>ž ñ 漢字 🙂</i></p>");
    QTextDocument second;
    makePart(second, "<ul><li>one</li><li>two</li></ul><table border=\"1\"><tr><td>cell</td></tr></table>");

    const QByteArray page = exportParts("cards.html", {&first, &second});
    const ParsedPage parsed = parsePage(page);
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString() << "\n" << page.toStdString();
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.contains("<meta charset=\"UTF-8\" />"));
    EXPECT_EQ(parsed.rootNamespace, "http://www.w3.org/1999/xhtml");
    // The expected title is the literal word "title".
    EXPECT_EQ(parsed.title, "title");
    // Escaped &, <, > and quotes in the card must come back as plain characters, and non-Latin
    // text and an emoji must survive the UTF-8 page.
    for (const char* text : {"Tom & Jerry <b> \"quoted\" it's", "ž ñ 漢字 🙂", "one", "two", "cell"})
        EXPECT_TRUE(parsed.text.contains(QString::fromUtf8(text))) << text;
    // The first card's text must come before the second card's.
    EXPECT_LT(parsed.text.indexOf("Jerry"), parsed.text.indexOf("cell"));
    // Formatting is inline CSS, not tags of its own.
    EXPECT_TRUE(parsed.styles.join('|').contains("font-weight:700")) << parsed.styles.join('|').toStdString();
    // Bold from <b> must appear only as the inline font-weight style.
    EXPECT_FALSE(page.contains("<b>"));
}

// Parts without pictures are turned into HTML ahead on the thread pool;
// the page and its picture files must not change for it.
TEST_F(HtmlWriterTest, PartsWrittenAheadGiveTheSamePage)
{
    QTextDocument pictured;
    makePart(pictured, "<p>a <img src=\"dot.png\" /> b</p>", {{"dot.png", "png", test::pngBytes()}});
    QTextDocument rich;
    makePart(rich, "<p><b>bold</b> &amp; <a href=\"http://example.org/\">link</a></p><ul><li>item</li></ul>");
    const auto plain = test::plainPart("plain  lines\nsecond <line>", true);
    // pictured appears twice, so its one picture is expected in two numbered files.
    const std::vector<const QTextDocument*> parts = {plain.get(), &pictured, &rich, &pictured};

    const QByteArray direct = exportParts("direct.html", {plain.get(), &pictured, &rich, &pictured});
    target = dir.filePath("ahead.html");
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        HtmlWriter writer;
        writer.begin(out, target);
        // One flag per part, in the order of parts; the two pictured parts get true, the others
        // false.
        test::addPartsAhead(writer, parts, {{false}, {true}, {false}, {true}});
        writer.finish();
    }
    QByteArray ahead = out.data();
    // Picture file names carry the page's base name, so only that prefix is swapped; every other
    // byte must match the direct run.
    ahead.replace("img_ahead_", "img_direct_");
    EXPECT_EQ(ahead, direct);
    // Each pictured part gives one file, numbered 1 and 2, both holding the same PNG bytes.
    for (const char* name : {"img_ahead_1.png", "img_ahead_2.png"})
        EXPECT_EQ(test::readAll(dir.filePath(name)), test::pngBytes()) << name;
}

TEST_F(HtmlWriterTest, PageBreaksReachThePrintedPage)
{
    QTextDocument part;
    makePart(part, "<p>first</p><p>second</p>");
    // Only the last block gets the break, so it is expected before "second".
    QTextCursor cursor(part.lastBlock());
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.mergeBlockFormat(format);

    const ParsedPage parsed = parsePage(exportParts("breaks.html", {&part}));
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    EXPECT_TRUE(parsed.styles.join('|').contains("page-break-before:always"));
}

// Pictures go into files beside the page with their own bytes, one file per
// picture of each card (two cards may give different pictures one name),
// and the page finds them by relative, URL-escaped names.
TEST_F(HtmlWriterTest, PicturesAreFilesBesideThePageThatItsReferencesFind)
{
    const QByteArray png = pictureBytes("PNG", Qt::red);
    const QByteArray jpeg = pictureBytes("JPEG", Qt::blue);
    const QByteArray otherPng = pictureBytes("PNG", Qt::green);
    QTextDocument first;
    makePart(first, "<p>a <img src=\"pic1\" /> b <img src=\"pic2\" /> c <img src=\"pic1\" /></p>",
             {{"pic1", "png", png}, {"pic2", "jpeg", jpeg}});
    QTextDocument second;
    makePart(second, "<p><img src=\"pic1\" /></p>", {{"pic1", "png", otherPng}});

    const ParsedPage parsed = parsePage(exportParts("my cards #1.html", {&first, &second}));
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    ASSERT_EQ(parsed.imageSources.size(), 4);
    // The first and third images are the same picture of the same card, so they share one address
    // and one file.
    EXPECT_EQ(parsed.imageSources[0], parsed.imageSources[2]);
    const QList<QByteArray> expected = {png, jpeg, png, otherPng};
    for (int i = 0; i < parsed.imageSources.size(); ++i) {
        const QString source = parsed.imageSources[i];
        SCOPED_TRACE(source.toStdString());
        // The page's base name "my cards #1" appears escaped: the space as %20 and # as %23, which
        // would otherwise start a URL fragment.
        EXPECT_TRUE(source.startsWith("img_my%20cards%20%231_"));
        EXPECT_FALSE(source.contains('/'));
        // The address is resolved against the page's own location.
        const QUrl resolved = QUrl::fromLocalFile(target).resolved(QUrl(source));
        QFile file(resolved.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QFileInfo(file).absolutePath(), dir.path());
        EXPECT_EQ(file.readAll(), expected[i]);
    }
    // The JPEG picture's file gets the .jpg extension.
    EXPECT_TRUE(parsed.imageSources[1].endsWith(".jpg"));
    // Three files: pic1 and pic2 of the first card, and the second card's own pic1 with other
    // bytes.
    EXPECT_EQ(QDir(dir.path()).entryList({"img_*"}, QDir::Files).size(), 3);
}

// A picture name comes from the card file: it never picks the file written.
TEST_F(HtmlWriterTest, APictureNameNeverChoosesWhereItIsWritten)
{
    QTextDocument part;
    makePart(part, "<p><img src=\"../../escape.png\" /></p>",
             {{"../../escape.png", "png", pictureBytes("PNG", Qt::red)}});
    const ParsedPage parsed = parsePage(exportParts("page.html", {&part}));
    // The file name comes from the page name and a running number, so the picture's "../.." name
    // cannot reach outside the folder.
    ASSERT_EQ(parsed.imageSources, QStringList{"img_page_1.png"});
    EXPECT_TRUE(QFile::exists(dir.filePath("img_page_1.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("../../escape.png")));
}

TEST_F(HtmlWriterTest, ARunThatFailsLeavesNoPictureFilesAndKeepsEarlierOnes)
{
    QTextDocument part;
    makePart(part, "<p><img src=\"p\" /></p>", {{"p", "png", pictureBytes("PNG", Qt::red)}});
    const QString page = dir.filePath("failed.html");
    // The picture of an earlier export of the same page.
    test::writeAll(dir.filePath("img_failed_1.png"), "earlier");
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        HtmlWriter writer;
        writer.begin(out, page);
        writer.addPart(part);
        // The writer reports one picture file, yet after it is destroyed without finish the
        // folder, hidden files included, holds only the earlier file with its old bytes.
        ASSERT_EQ(writer.pictureFiles().size(), 1);
        // The run stops here (a later card failed): no finish().
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"img_failed_1.png"});
    EXPECT_EQ(test::readAll(dir.filePath("img_failed_1.png")), "earlier");

    // A run that finishes replaces it.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    HtmlWriter writer;
    writer.begin(out, page);
    writer.addPart(part);
    writer.finish();
    // After finish the same name holds the new picture and no other file is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"img_failed_1.png"});
    EXPECT_EQ(test::readAll(dir.filePath("img_failed_1.png")), pictureBytes("PNG", Qt::red));
}

TEST_F(HtmlWriterTest, ADeviceThatRefusesTheTextIsAnErrorNamingTheTarget)
{
    QTextDocument part;
    makePart(part, "<p>text</p>");
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    // A read-only buffer makes every write fail.
    readOnly.open(QIODevice::ReadOnly);
    HtmlWriter writer;
    try {
        writer.begin(readOnly, "/somewhere/out.html");
        writer.addPart(part);
        // Reached only when neither begin nor addPart throws.
        FAIL() << "no error";
    } catch (const FileError& error) {
        // The error must name the target file so the user sees which export failed.
        EXPECT_TRUE(error.text().contains("out.html")) << error.text().toStdString();
    }
}

TEST(DocumentFormatsTest, WebPageAndPdfAreChosenByTheirExactExtension)
{
    for (const char* extension : {".html", ".pdf"}) {
        SCOPED_TRACE(extension);
        const ExportFormat* format = exportFormatFor(QString::fromLatin1(extension));
        ASSERT_NE(format, nullptr);
        EXPECT_NE(format->makeWriter(), nullptr);
    }
    // Matching is exact and case-sensitive: an uppercase extension and .htm both give no format.
    EXPECT_EQ(exportFormatFor(".HTML"), nullptr);
    EXPECT_EQ(exportFormatFor(".htm"), nullptr);
}

}  // namespace
