#include "export/join/CardJoin.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>

#include <deque>
#include <memory>

#include "document/CardDocument.h"
#include "export/ExportFile.h"
#include "export/TargetFile.h"
#include "export/document/DocumentFormats.h"
#include "export/document/DocumentWriter.h"
#include "services/FileHelpers.h"
#include "services/OrderedWork.h"
#include "store/CardFile.h"
#include "store/DbError.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

// Appends a whole document at the cursor, in a block of its own unless the
// cursor's document is still empty. A fragment carries no image resources:
// the caller registers the pictures.
void appendDocument(QTextCursor& cursor, const QTextDocument& source)
{
    cursor.movePosition(QTextCursor::End);
    if (!cursor.document()->isEmpty() || cursor.document()->blockCount() > 1)
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertFragment(QTextDocumentFragment(&source));
}

void setPageBreakAfter(QTextDocument& document)
{
    QTextCursor last(document.lastBlock());
    QTextBlockFormat format = last.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);
    last.setBlockFormat(format);
}

}  // namespace

CardJoin::CardJoin(CardFile& file, const JoinOptions& options, HeaderMaker header)
    : m_file(file), m_options(options), m_header(std::move(header))
{
    if (!m_header)
        m_header = &CardJoin::plainHeader;
}

void CardJoin::plainHeader(QTextDocument& header, const QString& shownTitle)
{
    QTextCursor cursor(&header);
    QTextCharFormat chars;
    chars.setFontWeight(QFont::Bold);
    chars.setFontPointSize(14);
    QString line = shownTitle;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    cursor.insertText(line, chars);
}

namespace {

// A card's body laid out, away from the thread that reads the file and
// writes: the bulk of the work.
struct LaidOutBody {
    std::unique_ptr<QTextDocument> document;  // null without a body
    QList<CardPicture> pictures;
    bool damaged = false;
};

// Touches nothing but what it is given, so it may run on any thread; the
// document is handed to home.
LaidOutBody layOutBody(const QByteArray& cardB, bool titlesOnly, QThread* home)
{
    LaidOutBody out;
    if (titlesOnly || cardB.isEmpty())
        return out;
    try {
        const CardDocument body = CardDocument::decode(cardB);
        out.document = std::make_unique<QTextDocument>();
        body.toTextDocument(*out.document);
        out.document->rootFrame();  // made now, so it moves with the document
        out.pictures = body.pictures;
    } catch (const std::exception&) {
        out.document.reset();
        out.damaged = true;
    }
    if (out.document && home && out.document->thread() != home)
        out.document->moveToThread(home);
    return out;
}

// The part of one card: its header, then its body.
void assemblePart(QTextDocument& part, const QTextDocument& header, const LaidOutBody& body,
                  const JoinOptions& options)
{
    QTextCursor cursor(&part);
    appendDocument(cursor, header);
    if (body.document) {
        appendDocument(cursor, *body.document);
        for (const CardPicture& picture : body.pictures)
            CardDocument::addPicture(part, picture);
    }
    if (options.breaksPages())
        setPageBreakAfter(part);
}

}  // namespace

std::unique_ptr<QTextDocument> CardJoin::readCard(const ExportCard& card, QByteArray& cardB, QString& title)
{
    CardRow row;
    if (!m_file.readCard(card.rowid, card.uid, row))
        return nullptr;
    title = shownText(row.title);
    cardB = std::move(row.cardB);
    auto header = std::make_unique<QTextDocument>();
    m_header(*header, title);
    return header;
}

int CardJoin::feed(const std::vector<ExportCard>& cards, DocumentWriter& writer,
                   const std::function<void(int)>& progress)
{
    // The file is read and the writer fed on this thread; the cards are laid
    // out (the bulk of the work) on the pool, a few ahead of the writer.
    struct Card {
        QString title;
        std::unique_ptr<QTextDocument> header;
    };
    OrderedWork<LaidOutBody> work;
    std::deque<Card> waiting;
    int joined = 0;
    const auto writeOldest = [&] {
        const LaidOutBody body = work.takeFirst();
        const Card card = std::move(waiting.front());
        waiting.pop_front();
        if (body.damaged)
            m_damaged << card.title;
        QTextDocument part;
        assemblePart(part, *card.header, body, m_options);
        writer.addPart(part);
        ++joined;
    };
    QThread* const home = QThread::currentThread();
    const bool titlesOnly = m_options.titlesOnly;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (progress)
            progress(int(i));
        QByteArray cardB;
        QString title;
        std::unique_ptr<QTextDocument> header = readCard(cards[i], cardB, title);
        if (!header)
            continue;
        waiting.push_back({title, std::move(header)});
        work.submit([cardB = std::move(cardB), titlesOnly, home] { return layOutBody(cardB, titlesOnly, home); });
        while (work.full())
            writeOldest();
    }
    while (!work.isEmpty())
        writeOldest();
    return joined;
}

int CardJoin::joinInto(const std::vector<ExportCard>& cards, QTextDocument& joined,
                       const std::function<void(int)>& progress)
{
    joined.clear();
    QTextCursor cursor(&joined);
    int count = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (progress)
            progress(int(i));
        QByteArray cardB;
        QString title;
        const std::unique_ptr<QTextDocument> header = readCard(cards[i], cardB, title);
        if (!header)
            continue;
        const LaidOutBody body = layOutBody(cardB, m_options.titlesOnly, nullptr);
        if (body.damaged)
            m_damaged << title;
        QTextDocument part;
        assemblePart(part, *header, body, m_options);
        appendDocument(cursor, part);
        // A fragment's last block gives its text to the block it lands in
        // but not its format: the page break is set again where it landed.
        if (part.lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) {
            QTextBlockFormat format = cursor.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
            cursor.setBlockFormat(format);
        }
        for (const CardPicture& picture : body.pictures)
            CardDocument::addPicture(joined, picture);
        ++count;
    }
    return count;
}

int writeJoinedDocument(const ExportJob& job, DocumentWriter& writer)
{
    TargetFile out(job.target, false);
    writer.begin(out.device(), job.target);
    CardJoin join(job.file, job.join, job.header);
    const int joined = join.feed(job.cards, writer, job.progress);
    writer.finish();
    out.commit();
    job.damaged << join.damaged();
    return joined;
}

int Export_document(const ExportJob& job)
{
    const DocumentFormat* format = documentFormatFor(fileExtension(job.target));
    if (!format)
        throw DbError(QString::fromLatin1(kExportNotSupportedText));
    const std::unique_ptr<DocumentWriter> writer = format->makeWriter();
    return writeJoinedDocument(job, *writer);
}

}  // namespace brevann
