// Joining cards for the document exports and for printing: which cards, in
// which order, with what in each part, and what the card view looks like
// afterwards.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "document/CardDocument.h"
#include "document/HeaderDocument.h"
#include "document/HeaderStyle.h"
#include "export/ExportFile.h"
#include "export/document/DocumentWriter.h"
#include "export/join/CardJoin.h"
#include "formats/rtf/RtfReader.h"
#include "services/ZipArchive.h"
#include "session/ExportMessages.h"
#include "session/ExportRun.h"
#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/DbError.h"
#include "support/SessionFixture.h"

using namespace brevann;

namespace {

// What a writer was given: per part its text, whether its blocks ask for a
// page break after them, and how many tables and pictures it holds.
struct SeenPart {
    // The part's full structure as text, compared whole against a document built by hand to show
    // two ways of building a part give the same result.
    QString shape;  // test::documentShape()
    QString text;
    // Counts blocks whose format asks for a break after them; in these tests a part has 0 or 1, on
    // its last block.
    int pageBreaks = 0;
    int tables = 0;
    // Counts image fragments whose name resolves to a loaded image resource in the same document,
    // so a bare image reference with no data carried along is not counted.
    int pictures = 0;
};

// One pass over every block counts page breaks and pictures, then a pass over the root frame's
// direct children counts tables; the plain text and shape are taken whole.
SeenPart look(const QTextDocument& document)
{
    SeenPart part;
    part.shape = test::documentShape(document);
    part.text = document.toPlainText();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The policy is a set of flags, so the bit is tested rather than compared for equality; a
        // block asking for a break both before and after still counts once.
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            ++part.pageBreaks;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // QTextDocument::resource returns a null variant when no image of that name is
            // registered, so only pictures whose bytes travelled with the part are counted.
            if (format.isImageFormat()
                && !document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).isNull())
                ++part.pictures;
        }
    }
    // Only the root frame's direct children are looked at, so a table nested inside a cell or
    // another frame is not counted.
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (qobject_cast<QTextTable*>(frame))
            ++part.tables;
    return part;
}

// Writer that records what look() sees in each part and writes a marker stream to the device, so
// the written bytes show the call order: two parts "A" and "B" give "begin;A;B;end".
class RecordingWriter : public DocumentWriter {
public:
    void begin(QIODevice& out, const QString&) override
    {
        // begin must come before addPart and finish, which write through this pointer; the device
        // must stay alive until finish.
        m_out = &out;
        m_out->write("begin;");
    }
    void addPart(const QTextDocument& part) override
    {
        // failAt counts parts already accepted: with failAt 1 the first part is recorded and
        // written, and the second throws DbError before anything of it is recorded or written.
        if (failAt == int(parts.size()))
            throw DbError("the writer stopped");
        parts.push_back(look(part));
        m_out->write(part.toPlainText().toUtf8() + ";");
    }
    // No separator is written before "end", so a finished stream ends exactly in "end".
    void finish() override { m_out->write("end"); }

    std::vector<SeenPart> parts;
    // The default -1 never equals a part count, so the writer never throws unless a test sets it.
    int failAt = -1;

private:
    QIODevice* m_out = nullptr;
};

// A recording writer that has begun, into a buffer of its own.
struct Recording {
    RecordingWriter writer;
    QBuffer sink;
    // Opens the buffer and calls begin at once, so a test can feed parts straight away; the buffer
    // collects the marker stream and is otherwise unread.
    Recording()
    {
        sink.open(QIODevice::WriteOnly);
        writer.begin(sink, {});
    }
};

// A document format of the test's own, run the way the dispatcher runs
// every joined-document format.
int recordingExport(const ExportJob& job)
{
    // A fresh writer for every run, so no parts from an earlier export carry over; the count from
    // writeJoinedDocument is what the dispatcher reports back.
    RecordingWriter writer;
    return writeJoinedDocument(job, writer);
}

class JoinTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Four cards made in the order Delta, Alpha, Charlie, Bravo, which is the order the All
        // list shows; the group Work holds Charlie and Alpha.
        newFile()
            .titles({"Delta", "Alpha", "Charlie", "Bravo"})
            .groups({"Work"})
            .member("Charlie", "Work")
            .member("Alpha", "Work")
            .openIn(session);
        // Only Bravo gets the rich body; the others keep the plain "text of" bodies the tests
        // below expect.
        storeRichBody("Bravo");
        // Setup leaves no prompts behind, so each test sees only the messages its own runs
        // produce.
        prompts.clear();
    }

    // Bravo's body: bold text, a table and a picture.
    void storeRichBody(const QString& title)
    {
        QTextDocument body;
        // The picture is registered as a resource before insertImage refers to it by name, so the
        // body carries the image bytes and look() counts it.
        CardDocument::addPicture(body, CardPicture{"dot.png", "png", test::pngBytes()});
        QTextCursor cursor(&body);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText("bold words", bold);
        cursor.insertBlock();
        // A 2x2 table with "cell" in the bottom-right cell; the cursor is left at the start of the
        // first cell.
        QTextTable* table = cursor.insertTable(2, 2);
        table->cellAt(1, 1).firstCursorPosition().insertText("cell");
        // Moving to the end puts the picture in the block after the table rather than inside its
        // first cell.
        cursor.movePosition(QTextCursor::End);
        cursor.insertImage("dot.png");
        CardRow row = test::cardByTitle(session.file(), title);
        // The body replaces the card's stored body encoded the same way the application stores it,
        // so the join reads it as it would read a user's card.
        row.cardB = CardDocument::fromTextDocument(body).encode();
        session.file().storeCard(row);
    }

    std::vector<ExportCard> cardsOf(const QStringList& titles)
    {
        // Builds rowid and uid pairs in the order the titles are given, not list order, so a test
        // decides the feed order.
        std::vector<ExportCard> cards;
        for (const QString& title : titles) {
            const CardRow row = test::cardByTitle(session.file(), title);
            cards.push_back({row.rowid, row.uid});
        }
        return cards;
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        // Reads the view row by row, so the result reflects the group, filter and order currently
        // shown.
        for (int row = 0; row < session.cardCount(); ++row)
            titles << session.view().displayTitle(row);
        return titles;
    }

    void selectTitles(const QStringList& titles)
    {
        // Sets every row, clearing those not named, so earlier selections do not linger; rows are
        // matched by shown title.
        for (int row = 0; row < session.cardCount(); ++row)
            session.setRowSelected(row, titles.contains(session.view().displayTitle(row)));
    }

    // QList::value gives a default group with an empty uid if the file has no groups.
    QString workUid() { return session.groups().value(0).uid; }
};

TEST_F(JoinTest, EachCardIsOnePartWithHeaderAndBodyKeepingTablesAndPictures)
{
    Recording recording;
    RecordingWriter& writer = recording.writer;
    JoinOptions options;
    options.selection = JoinOptions::AllCards;
    // The header maker brackets the title, so the header is easy to tell apart from the body in
    // the recorded text.
    CardJoin join(session.file(), options, [](QTextDocument& header, const QString& title) {
        QTextCursor(&header).insertText("[" + title + "]");
    });
    // A card gone from the file (stale uid) is left out.
    std::vector<ExportCard> cards = cardsOf({"Bravo", "Alpha"});
    // The stale entry reuses Bravo's rowid with an unknown uid; it must be skipped, so a card is
    // found by its uid, not by its rowid alone.
    cards.insert(cards.begin() + 1, ExportCard{cards[0].rowid, "gone"});
    // feed returns the number of parts written: three cards given, one skipped, two written.
    EXPECT_EQ(join.feed(cards, writer), 2);
    ASSERT_EQ(writer.parts.size(), 2u);
    EXPECT_TRUE(writer.parts[0].text.startsWith("[Bravo]\nbold words\n")) << writer.parts[0].text.toStdString();
    EXPECT_TRUE(writer.parts[0].text.contains("cell"));
    EXPECT_EQ(writer.parts[0].tables, 1);
    EXPECT_EQ(writer.parts[0].pictures, 1);
    // Header and body are separate blocks, joined in the plain text by one newline.
    EXPECT_EQ(writer.parts[1].text, "[Alpha]\ntext of Alpha");
    // A card missing from the file is not reported as damaged.
    EXPECT_TRUE(join.damaged().isEmpty());
}

// Headers and bodies of plain lines are joined without building and
// copying documents of their own; each part must be the one the header
// maker's and the HTML reader's documents, copied in, would have given.
TEST_F(JoinTest, PlainBodiesJoinAsTheirHtmlWould)
{
    const QStringList titles = {"Delta", "Alpha", "Charlie"};
    // Edge cases: blank lines, a tab, double spaces and a trailing newline; an empty body; CRLF,
    // HTML special characters and a U+2029 paragraph separator.
    const QStringList texts = {"a\n\n\tb  c\n", "", "one\r\ntwo <&> \u2029three"};
    for (int i = 0; i < titles.size(); ++i) {
        CardRow row = test::cardByTitle(session.file(), titles[i]);
        row.cardB = CardDocument::fromPlainText(texts[i]).encode();
        session.file().storeCard(row);
    }
    JoinOptions options;
    options.selection = JoinOptions::AllCards;
    // With page breaks on, each part's last block must carry the break, as the expected document
    // below does.
    options.pageBreaks = true;
    Recording recording;
    RecordingWriter& writer = recording.writer;
    // A header with a band, colours and its own font, as the user's templates give.
    HeaderStyle style;
    style.alignment = HeaderStyle::AlignCenter;
    const HeaderMaker banded = [style](QTextDocument& header, const QString& title) {
        // A real joined header, centred, so the header has block and character formats of its own
        // that must not leak into the body.
        HeaderDocument::prepareJoined(header, title, style, Qt::LeftToRight, QPalette());
    };
    CardJoin join(session.file(), options, banded);
    ASSERT_EQ(join.feed(cardsOf(titles), writer), 3);

    // Builds each part the slow way: the header document copied in, a new block with default
    // formats, the body read from its HTML and copied in, its first paragraph's format restored,
    // and a page break on the last block.
    for (int i = 0; i < titles.size(); ++i) {
        QTextDocument expected;
        QTextCursor cursor(&expected);
        QTextDocument header;
        banded(header, titles[i]);
        cursor.insertFragment(QTextDocumentFragment(&header));
        QTextDocument body;
        body.setHtml(CardDocument::fromPlainText(texts[i]).html);
        // Empty formats, so the body's first block does not inherit the header's band, colours or
        // font.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        const int bodyStart = cursor.position();
        cursor.insertFragment(QTextDocumentFragment(&body));
        // The body's first paragraph in its own format, as the second.
        QTextCursor(expected.findBlock(bodyStart)).setBlockFormat(body.begin().blockFormat());
        // Only the part's last block gets the break, whatever blocks the body brings.
        QTextBlockFormat last = expected.lastBlock().blockFormat();
        last.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        QTextCursor(expected.lastBlock()).setBlockFormat(last);
        EXPECT_EQ(writer.parts[i].shape, test::documentShape(expected)) << titles[i].toStdString();
    }
}

// The block of the joined document or part whose text is text.
QTextBlockFormat formatOfBlock(const QTextDocument& document, const QString& text)
{
    // Returns the first block whose whole text equals text; when none matches, ADD_FAILURE records
    // it and a default format is returned so the checks that follow still run and fail visibly.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.text() == text)
            return block.blockFormat();
    ADD_FAILURE() << "no paragraph " << text.toStdString();
    return {};
}

// The opening tag of the paragraph of a written document (DOCX: "w:p" and
// its properties up to the text; HTML: "p" with its style) that holds text.
QString paragraphOpening(const QByteArray& written, const QString& tag, const QString& text)
{
    const QString xml = QString::fromUtf8(written);
    // Finds text standing alone between a tag's end and the next tag's start, so text split across
    // runs is not found.
    const qsizetype at = xml.indexOf(">" + text + "<");
    // The nearer of "<tag>" and "<tag " before the text; the trailing '>' or space keeps "<w:p"
    // from matching longer names such as "<w:pPr>", and max picks the later position when both
    // forms occur.
    const qsizetype start = std::max(xml.lastIndexOf("<" + tag + ">", at), xml.lastIndexOf("<" + tag + " ", at));
    // Both are checked because lastIndexOf with a start of -1 searches from the end of the string,
    // so start can be found even when the text is not.
    if (at < 0 || start < 0)
        return "no paragraph " + text;
    // Runs from the paragraph's opening up to the '>' just before the text, so the paragraph and
    // run properties are both part of the compared string.
    return xml.mid(start, at - start);
}

// A card's first paragraph keeps its own format wherever cards are joined
// (printing, PDF and every document export): it comes out as the second
// paragraph does, which has the same format.
TEST_F(JoinTest, EachCardsFirstParagraphKeepsItsOwnFormat)
{
    // set puts one block property on a format; has tests for it with a bound below the set value,
    // so a round trip through a format's own units still passes: a left margin of 40 is accepted
    // when above 30.
    struct Case {
        const char* name;
        std::function<void(QTextBlockFormat&)> set;
        std::function<bool(const QTextBlockFormat&)> has;
    };
    const Case cases[] = {
        {"centred", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); },
         [](const QTextBlockFormat& f) { return (f.alignment() & Qt::AlignHCenter) != 0; }},
        {"right-aligned", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); },
         [](const QTextBlockFormat& f) { return (f.alignment() & Qt::AlignRight) != 0; }},
        {"indented on the left", [](QTextBlockFormat& f) { f.setLeftMargin(40); },
         [](const QTextBlockFormat& f) { return f.leftMargin() > 30; }},
        {"indented on the right", [](QTextBlockFormat& f) { f.setRightMargin(30); },
         [](const QTextBlockFormat& f) { return f.rightMargin() > 20; }},
        {"first line indented", [](QTextBlockFormat& f) { f.setTextIndent(25); },
         [](const QTextBlockFormat& f) { return f.textIndent() > 15; }},
        {"space before", [](QTextBlockFormat& f) { f.setTopMargin(14); },
         [](const QTextBlockFormat& f) { return f.topMargin() > 10; }},
        {"space after", [](QTextBlockFormat& f) { f.setBottomMargin(11); },
         [](const QTextBlockFormat& f) { return f.bottomMargin() > 8; }},
        {"line height", [](QTextBlockFormat& f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); },
         [](const QTextBlockFormat& f) {
             return f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() > 140;
         }},
        {"right to left", [](QTextBlockFormat& f) { f.setLayoutDirection(Qt::RightToLeft); },
         [](const QTextBlockFormat& f) { return f.layoutDirection() == Qt::RightToLeft; }},
    };
    // Both paragraphs get the same format, so any difference after joining or writing can only
    // come from the first paragraph's handling.
    const QString first = "first paragraph";
    const QString second = "second paragraph";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument body;
        QTextCursor cursor(&body);
        QTextBlockFormat format;
        c.set(format);
        cursor.setBlockFormat(format);
        cursor.insertText(first);
        cursor.insertBlock(format);
        cursor.insertText(second);
        CardRow row = test::cardByTitle(session.file(), "Alpha");
        row.cardB = CardDocument::fromTextDocument(body).encode();
        session.file().storeCard(row);

        // Printing and the PDF lay out the joined document.
        QTextDocument joined;
        // The positional fields run selection, titles only, page breaks, as the case names in the
        // tests below show.
        prompts.answerSelectCards(JoinOptions{JoinOptions::AllCards, false, false});
        // joinCards returns the count of cards joined; all four cards go in, Alpha among them.
        ASSERT_EQ(ExportRun(session).joinCards(joined), 4);
        EXPECT_TRUE(c.has(formatOfBlock(joined, first)));
        EXPECT_TRUE(c.has(formatOfBlock(joined, second)));

        // The writers read each card's part: its first paragraph must come
        // out as its second.
        JoinOptions options;
        options.selection = JoinOptions::AllCards;
        // DOCX is checked by its paragraph XML inside the package, HTML by its paragraph opening,
        // and RTF by reading it back into a document.
        for (const char* extension : {".rtf", ".html", ".docx"}) {
            SCOPED_TRACE(extension);
            const QString target = dir.path() + "/joined" + extension;
            QFile out(target);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            const std::unique_ptr<DocumentWriter> writer = exportFormatFor(extension)->makeWriter();
            writer->begin(out, target);
            CardJoin join(session.file(), options, {});
            ASSERT_EQ(join.feed(cardsOf({"Alpha"}), *writer), 1);
            writer->finish();
            out.close();
            const QByteArray written = test::readAll(target);
            if (QLatin1String(extension) == ".docx") {
                ZipArchive package;
                ASSERT_TRUE(package.open(target));
                QByteArray xml;
                // The DOCX file is a zip package; the paragraphs are in word/document.xml, not in
                // the bytes read from disk.
                ASSERT_EQ(package.read(package.find("word/document.xml"), xml), ZipArchive::Unpacked::Ok);
                EXPECT_EQ(paragraphOpening(xml, "w:p", first), paragraphOpening(xml, "w:p", second));
            } else if (QLatin1String(extension) == ".html") {
                EXPECT_EQ(paragraphOpening(written, "p", first), paragraphOpening(written, "p", second));
            } else {
                QTextDocument back;
                ASSERT_TRUE(readRtf(written, back));
                // Compares the two results to each other, so only a difference between the first
                // and second paragraph fails.
                EXPECT_EQ(c.has(formatOfBlock(back, first)), c.has(formatOfBlock(back, second)));
            }
        }
    }
}

// A heading read from HTML is a step above the size set on it (Qt lays it
// out at 1.5 times for <h2>); every writer gives it the size it is shown at.
TEST_F(JoinTest, AHeadingReadFromHtmlKeepsItsSizeInEveryWriter)
{
    QTextDocument written;
    // A 10 point default font with the 1.5 step for h2 gives 15 points; DOCX sizes are in half
    // points, so the case below expects w:val "30".
    written.setDefaultFont(QFont("Sans Serif", 10));
    written.setHtml("<h2>Big</h2><p>small</p>");
    CardRow row = test::cardByTitle(session.file(), "Alpha");
    row.cardB = CardDocument::fromTextDocument(written).encode();
    session.file().storeCard(row);
    struct Case {
        const char* extension;
        QString tag;   // the paragraph's opening tag in the written file
        QString size;  // what that opening says of 15 points
    };
    const Case cases[] = {
        {".docx", "w:p", "<w:sz w:val=\"30\"/>"},
        {".html", "p", "font-size:15pt"},
        {".rtf", {}, {}},
    };
    JoinOptions options;
    options.selection = JoinOptions::AllCards;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString target = dir.path() + "/heading" + c.extension;
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const std::unique_ptr<DocumentWriter> writer = exportFormatFor(c.extension)->makeWriter();
        writer->begin(out, target);
        CardJoin join(session.file(), options, {});
        ASSERT_EQ(join.feed(cardsOf({"Alpha"}), *writer), 1);
        writer->finish();
        out.close();
        // For DOCX these bytes are replaced by word/document.xml taken from the package before the
        // search.
        QByteArray bytes = test::readAll(target);
        if (c.tag.isEmpty()) {
            QTextDocument back;
            ASSERT_TRUE(readRtf(bytes, back));
            for (QTextBlock block = back.begin(); block.isValid(); block = block.next()) {
                if (block.text() == "Big") {
                    // The first fragment of the heading's block carries the size the heading was
                    // shown at.
                    EXPECT_DOUBLE_EQ(block.begin().fragment().charFormat().fontPointSize(), 15);
                }
            }
            continue;
        }
        if (c.tag == "w:p") {
            ZipArchive package;
            ASSERT_TRUE(package.open(target));
            ASSERT_EQ(package.read(package.find("word/document.xml"), bytes), ZipArchive::Unpacked::Ok);
        }
        // The opening includes the run properties, which is where each format states the font
        // size.
        const QString opening = paragraphOpening(bytes, c.tag, "Big");
        EXPECT_TRUE(opening.contains(c.size)) << opening.toStdString();
    }
}

TEST_F(JoinTest, TitlesOnlyAndPageBreaksShapeEachPart)
{
    struct Case {
        const char* name;
        JoinOptions options;
        QString firstText;
        int pageBreaksPerPart;
    };
    const Case cases[] = {
        {"body, no breaks", {JoinOptions::AllCards, false, false}, "Alpha\ntext of Alpha", 0},
        {"titles only with breaks", {JoinOptions::SelectedCards, true, true}, "Alpha", 1},
        // One card never gets a page break.
        {"current card with breaks", {JoinOptions::CurrentCard, false, true}, "Alpha\ntext of Alpha", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWriter writer;
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        writer.begin(sink, {});
        // No header maker is passed; the expected texts show the title still heads each part.
        CardJoin join(session.file(), c.options);
        // Both cards are written whatever the selection; here the selection only decides whether
        // the breaks apply.
        ASSERT_EQ(join.feed(cardsOf({"Alpha", "Delta"}), writer), 2);
        EXPECT_EQ(writer.parts[0].text, c.firstText);
        // Every part, the last one included, must carry exactly the expected number of breaks.
        for (const SeenPart& part : writer.parts)
            EXPECT_EQ(part.pageBreaks, c.pageBreaksPerPart);
    }
}

TEST_F(JoinTest, JoiningForPrintTakesTheChosenCardsInListOrder)
{
    // The list keeps the order the cards were made in.
    ASSERT_EQ(shownTitles(), QStringList({"Delta", "Alpha", "Charlie", "Bravo"}));
    // The current card is one of the selected, as a click leaves it.
    session.goToCardInView(test::cardByTitle(session.file(), "Alpha").uid, true);
    // Two selected cards with Alpha current, so the current, selected and all choices each give a
    // different set.
    selectTitles({"Delta", "Alpha"});
    struct Case {
        const char* name;
        JoinOptions options;
        QString text;
        int pageBreaks;
    };
    const Case cases[] = {
        {"current card, page breaks asked", {JoinOptions::CurrentCard, false, true}, "Alpha\ntext of Alpha", 0},
        {"selected, titles only", {JoinOptions::SelectedCards, true, true}, "Delta\nAlpha", 2},
        {"all, titles only", {JoinOptions::AllCards, true, false}, "Delta\nAlpha\nCharlie\nBravo", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument joined;
        prompts.answerSelectCards(c.options);
        // An empty optional means the dialog was cancelled; a value means the join ran.
        ASSERT_TRUE(ExportRun(session).joinCards(joined).has_value());
        EXPECT_EQ(joined.toPlainText(), c.text);
        EXPECT_EQ(look(joined).pageBreaks, c.pageBreaks);
        // Joining for print must put the selection and the current row back as they were after
        // each run.
        EXPECT_EQ(session.selectedUids().size(), 2) << "the selection is restored";
        EXPECT_EQ(session.view().displayTitle(session.currentRow()), "Alpha");
    }
    // None of the three joins may raise a message.
    EXPECT_EQ(prompts.messages(), QStringList());
}

TEST_F(JoinTest, JoinedDocumentKeepsPicturesAndTables)
{
    QTextDocument joined;
    prompts.answerSelectCards(JoinOptions{JoinOptions::AllCards, false, true});
    ASSERT_EQ(ExportRun(session).joinCards(joined), 4);
    const SeenPart seen = look(joined);
    EXPECT_EQ(seen.tables, 1);
    EXPECT_EQ(seen.pictures, 1);
    // Four breaks for four cards: the last card ends in a break too.
    EXPECT_EQ(seen.pageBreaks, 4);
    // Cards come in list order; Bravo's rich body begins with its bold line, and the rest of the
    // table and picture follow.
    EXPECT_TRUE(joined.toPlainText().startsWith(
        "Delta\ntext of Delta\nAlpha\ntext of Alpha\nCharlie\ntext of Charlie\nBravo\nbold words\n"));
}

TEST_F(JoinTest, AllCardsShowsTheAllTabAndKeepsTheSelection)
{
    ASSERT_TRUE(session.selectGroup(workUid()));
    // The group shows two cards, which the All choice below must go beyond.
    ASSERT_EQ(shownTitles(), QStringList({"Charlie", "Alpha"}));
    session.goToCardInView(test::cardByTitle(session.file(), "Charlie").uid, true);
    selectTitles({"Alpha", "Charlie"});

    QTextDocument joined;
    prompts.answerSelectCards(JoinOptions{JoinOptions::AllCards, true, false});
    ASSERT_EQ(ExportRun(session).joinCards(joined), 4);
    // All four cards come in the All list's order, not the group's.
    EXPECT_EQ(joined.toPlainText(), "Delta\nAlpha\nCharlie\nBravo");
    // An empty group uid means the All tab is shown afterwards.
    EXPECT_EQ(session.groupUid(), QString());
    EXPECT_EQ(shownTitles().size(), 4);
    EXPECT_EQ(session.selectedUids().size(), 2);
    EXPECT_EQ(session.view().displayTitle(session.currentRow()), "Charlie");
}

TEST_F(JoinTest, ADocumentExportOfAllCardsWritesTheAllTabAndShowsIt)
{
    ASSERT_TRUE(session.selectGroup(workUid()));
    // The test's own document format, dispatched like the built-in ones, so the written bytes are
    // the marker stream.
    const ExportFormat format{".doc", ExportKind::Document, recordingExport};
    const QString target = dir.path() + "/cards.doc";

    // The first run is cancelled: no file is made and the group shown stays as it was.
    prompts.answerSelectCards(std::nullopt);
    EXPECT_EQ(ExportRun(session).exportAs(format, target), std::nullopt);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(session.groupUid(), workUid());

    prompts.answerSelectCards(JoinOptions{JoinOptions::AllCards, true, false});
    EXPECT_EQ(ExportRun(session).exportAs(format, target), 4);
    // The count covers both runs: one dialog each.
    EXPECT_EQ(prompts.selectCardsDialogs(), 2);
    // Each part is the title alone because titles only was chosen, in All list order.
    EXPECT_EQ(test::readAll(target), QByteArray("begin;Delta;Alpha;Charlie;Bravo;end"));
    EXPECT_EQ(session.groupUid(), QString());
    EXPECT_EQ(session.state_current(), Activity::Idle);
    EXPECT_EQ(prompts.messages(), QStringList());
    // What was done stands in the status bar, with nothing to click away.
    EXPECT_EQ(prompts.statuses(), QStringList({"4 cards exported to " + QDir::toNativeSeparators(target)}));
}

TEST_F(JoinTest, CancelJoinsNothingAndChangesNothing)
{
    ASSERT_TRUE(session.selectGroup(workUid()));
    selectTitles({"Charlie"});
    const QStringList selected = session.selectedUids();
    QTextDocument joined;
    joined.setPlainText("as it was");
    prompts.answerSelectCards(std::nullopt);
    EXPECT_EQ(ExportRun(session).joinCards(joined), std::nullopt);
    EXPECT_EQ(joined.toPlainText(), "as it was");
    EXPECT_EQ(session.groupUid(), workUid());
    EXPECT_EQ(session.selectedUids(), selected);
    EXPECT_EQ(prompts.messages(), QStringList());
}

TEST_F(JoinTest, AFailingWriterLeavesTheOldTargetByteForByte)
{
    const QString out = dir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    const QString target = out + "/cards.doc";
    const QByteArray old = "the old document";
    test::writeAll(target, old);
    // The fourth field, a callback taking an index, is left empty.
    ExportJob job{session.file(), target, cardsOf({"Alpha", "Bravo", "Charlie"}), {}};
    job.join.selection = JoinOptions::AllCards;

    RecordingWriter failing;
    // Alpha is written, then Bravo's part throws.
    failing.failAt = 1;
    EXPECT_THROW(writeJoinedDocument(job, failing), DbError);
    EXPECT_EQ(test::readAll(target), old);
    // Hidden files are listed too, so a leftover temporary file beside the target would fail the
    // check.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({"cards.doc"}));

    RecordingWriter working;
    // A fresh writer with the same job then replaces the old document with all three parts.
    EXPECT_EQ(writeJoinedDocument(job, working), 3);
    EXPECT_TRUE(test::readAll(target).startsWith("begin;Alpha\ntext of Alpha;Bravo\nbold words"));
    EXPECT_TRUE(test::readAll(target).endsWith("end"));
}

TEST_F(JoinTest, ADamagedBodyKeepsItsHeaderAndIsNamed)
{
    CardRow alpha = test::cardByTitle(session.file(), "Alpha");
    // Keeping only the first 30 encoded bytes leaves a body that cannot be read back.
    alpha.cardB = CardDocument::fromPlainText("x").encode().left(30);
    session.file().storeCard(alpha);
    QTextDocument joined;
    prompts.answerSelectCards(JoinOptions{JoinOptions::AllCards, false, false});
    // The damaged card is still counted among the four joined.
    ASSERT_EQ(ExportRun(session).joinCards(joined), 4);
    // Alpha keeps its header line but no body follows it; Charlie comes next.
    EXPECT_TRUE(joined.toPlainText().startsWith("Delta\ntext of Delta\nAlpha\nCharlie\n"));
    // One warning naming Alpha, in the text the warning builder gives.
    EXPECT_EQ(prompts.texts("warning"), QStringList({damagedBodiesText({"Alpha"})}));
}

}  // namespace
