#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

#include "document/CardTextDocument.h"
#include "export/pdf/PdfWriter.h"
#include "export/print/PageSetup.h"
#include "settings/UserSettings.h"

using namespace brevann;

namespace {

// pdftotext's reading of a PDF: the text of each page, and where each word
// sits (in points from the page's top left).
struct Word {
    QString text;
    int page;
    double x;
    double y;
    double bottom;
};

QString pdfText(const QString& pdf, int page)
{
    QProcess run;
    run.start("pdftotext", {"-raw", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return "pdftotext failed: " + QString::fromUtf8(run.readAllStandardError());
    return QString::fromUtf8(run.readAllStandardOutput());
}

QList<Word> pdfWords(const QString& pdf)
{
    QProcess run;
    run.start("pdftotext", {"-bbox", pdf, "-"});
    run.waitForFinished(60000);
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(out); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(0).startsWith("<page"))
            ++page;
        else
            words.append({match.captured(4), page, match.captured(1).toDouble(), match.captured(2).toDouble(),
                          match.captured(3).toDouble()});
    }
    return words;
}

int pageCount(const QString& pdf)
{
    QProcess run;
    run.start("pdfinfo", {pdf});
    run.waitForFinished(60000);
    static const QRegularExpression pages(R"(Pages:\s+(\d+))");
    return pages.match(QString::fromUtf8(run.readAllStandardOutput())).captured(1).toInt();
}

void setPageBreak(QTextBlock block, QTextFormat::PageBreakFlags policy)
{
    QTextBlockFormat format;
    format.setPageBreakPolicy(policy);
    QTextCursor(block).mergeBlockFormat(format);
}

class PrintLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(getUserIniFile(false)); }

    // The parts through the PDF writer into a file of the test folder.
    QString writePdf(const QString& name, const QList<const QTextDocument*>& parts)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        PdfWriter writer;
        writer.begin(out, path);
        for (const QTextDocument* part : parts)
            writer.addPart(*part);
        writer.finish();
        out.close();
        return path;
    }

    QTemporaryDir dir;
};

// Cards that end with a page break each start a page of their own, and the
// header counts pages on across the cards.
TEST_F(PrintLayoutTest, PageHeadersCountOnAcrossCardsAndBreaksStartNewPages)
{
    QList<std::shared_ptr<QTextDocument>> cards;
    for (const char* text : {"Alpha card", "Bravo card", "Charlie card"}) {
        auto card = std::make_shared<QTextDocument>();
        card->setHtml(QString("<p>%1</p><p>second line</p>").arg(text));
        setPageBreak(card->lastBlock(), QTextFormat::PageBreak_AlwaysAfter);
        cards << card;
    }
    // A card that starts with its own break, without one before it.
    auto last = std::make_shared<QTextDocument>();
    last->setHtml("<p>Delta card</p>");
    setPageBreak(last->firstBlock(), QTextFormat::PageBreak_AlwaysBefore);
    cards.last()->setHtml("<p>Charlie card</p>");
    cards << last;

    const QString pdf = writePdf("breaks.pdf", {cards[0].get(), cards[1].get(), cards[2].get(), cards[3].get()});
    ASSERT_EQ(pageCount(pdf), 4);
    const QStringList texts = {"Alpha card", "Bravo card", "Charlie card", "Delta card"};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfText(pdf, page);
        EXPECT_EQ(text.trimmed().section('\n', 0, 0).trimmed(), QString("- %1 -").arg(page)) << text.toStdString();
        for (int card = 0; card < texts.size(); ++card)
            EXPECT_EQ(text.contains(texts[card]), card == page - 1) << texts[card].toStdString();
    }
}

// Without any break, a long card runs over several pages, each with the
// next number; the body never overlaps the header.
TEST_F(PrintLayoutTest, ALongCardRunsOverNumberedPages)
{
    QString html;
    for (int line = 1; line <= 150; ++line)
        html += QString("<p>line%1</p>").arg(line);
    QTextDocument card;
    card.setHtml(html);
    const QString pdf = writePdf("long.pdf", {&card});
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 2);

    const QList<Word> words = pdfWords(pdf);
    QStringList order;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        double headerBottom = -1;
        double firstBody = 1e9;
        for (const Word& word : words) {
            if (word.page != page)
                continue;
            if (word.text == QString::number(page))
                headerBottom = word.y;
            else if (word.text.startsWith("line"))
                firstBody = qMin(firstBody, word.y);
        }
        EXPECT_GE(headerBottom, 0) << "no header number";
        EXPECT_GT(firstBody, headerBottom);
        EXPECT_TRUE(pdfText(pdf, page).contains(QString("- %1 -").arg(page)));
    }
    // Every line once, in order, on the page it shows on: a line that moved
    // on to the next page is not also in the page before, clipped away,
    // where a search or a copy would find it twice.
    const double visibleBottom = 842 - PageSetup::kDefaultMarginMm * 72 / 25.4 + 0.5;
    for (const Word& word : words) {
        if (word.text.startsWith("line")) {
            order << word.text;
            EXPECT_LE(word.bottom, visibleBottom) << word.text.toStdString();
        }
    }
    QStringList expected;
    for (int line = 1; line <= 150; ++line)
        expected << QString("line%1").arg(line);
    EXPECT_EQ(order, expected);
}

// The page setup's margins move the text on the page by their difference;
// an empty header prints none.
TEST_F(PrintLayoutTest, MarginsMoveTheText)
{
    QTextDocument card;
    card.setHtml("<p>Marker</p>");
    auto markerAt = [&](const QString& pdf) {
        for (const Word& word : pdfWords(pdf)) {
            if (word.text == "Marker")
                return QPointF(word.x, word.y);
        }
        return QPointF(-1, -1);
    };
    PageSetup narrow;
    narrow.marginsMm = QMarginsF(10, 10, 10, 10);
    narrow.header.clear();
    narrow.save();
    const QPointF near = markerAt(writePdf("narrow.pdf", {&card}));
    EXPECT_TRUE(pdfText(dir.filePath("narrow.pdf"), 1).trimmed().startsWith("Marker"));

    PageSetup wide = narrow;
    wide.marginsMm = QMarginsF(50, 30, 10, 10);
    wide.save();
    const QPointF far = markerAt(writePdf("wide.pdf", {&card}));

    const double pointsPerMm = 72 / 25.4;
    ASSERT_GE(near.x(), 0);
    ASSERT_GE(far.x(), 0);
    EXPECT_NEAR(near.x(), 10 * pointsPerMm, 3);
    EXPECT_NEAR(far.x() - near.x(), 40 * pointsPerMm, 2);
    EXPECT_NEAR(far.y() - near.y(), 20 * pointsPerMm, 2);
}

TEST_F(PrintLayoutTest, PictureNamesOfDifferentCardsStayApart)
{
    // Two cards both name their picture "pic"; each page shows its own.
    QList<std::shared_ptr<QTextDocument>> cards;
    for (QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(colour);
        auto card = std::make_shared<CardTextDocument>();
        card->setHtml("<p><img src=\"pic\" /></p>");
        card->addResource(QTextDocument::ImageResource, QUrl("pic"), image);
        setPageBreak(card->lastBlock(), QTextFormat::PageBreak_AlwaysAfter);
        cards << card;
    }
    const QString pdf = writePdf("pictures.pdf", {cards[0].get(), cards[1].get()});
    ASSERT_EQ(pageCount(pdf), 2);
    QProcess run;
    run.start("pdfimages", {"-png", "-p", pdf, dir.filePath("image")});
    ASSERT_TRUE(run.waitForFinished(60000));
    // Named image-<page>-<number>.png; each page holds one, in its card's colour.
    const QStringList images = QDir(dir.path()).entryList({"image-*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(images.size(), 2) << images.join(' ').toStdString();
    EXPECT_TRUE(images[0].startsWith("image-001-"));
    EXPECT_TRUE(images[1].startsWith("image-002-"));
    const QImage first(dir.filePath(images[0]));
    const QImage second(dir.filePath(images[1]));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // The PDF may compress the pictures with a loss: near enough is the colour.
    const QColor red = first.pixelColor(first.width() / 2, first.height() / 2);
    const QColor blue = second.pixelColor(second.width() / 2, second.height() / 2);
    EXPECT_TRUE(red.red() > 200 && red.blue() < 50) << red.name().toStdString();
    EXPECT_TRUE(blue.blue() > 200 && blue.red() < 50) << blue.name().toStdString();
}

TEST(PageSetupTest, KeptInTheSettingsFileAndUnreadableValuesGiveDefaults)
{
    QFile::remove(getUserIniFile(false));
    EXPECT_EQ(PageSetup::load(), PageSetup{});
    EXPECT_EQ(PageSetup{}.headerFor(12), "- 12 -");

    PageSetup setup;
    setup.marginsMm = QMarginsF(12.5, 0, 30, 7);
    setup.header = "Page &p of my cards";
    setup.save();
    EXPECT_EQ(PageSetup::load(), setup);
    EXPECT_EQ(setup.headerFor(3), "Page 3 of my cards");

    for (const char* bad : {"abc", "-5", "1000", ""}) {
        SCOPED_TRACE(bad);
        writeUserIniString("PageSetup", "MarginTop", bad);
        EXPECT_EQ(PageSetup::load().marginsMm.top(), PageSetup::kDefaultMarginMm);
    }
}

}  // namespace
