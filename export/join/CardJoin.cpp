#include "export/join/CardJoin.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>

#include <memory>
#include <optional>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "export/ExportFile.h"
#include "export/TargetFile.h"
#include "export/document/DocumentWriter.h"
#include "services/FileError.h"
#include "services/FileHelpers.h"
#include "services/OrderedWork.h"
#include "store/CardFile.h"
#include "store/DbError.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

bool hasContent(const QTextDocument& document)
{
    return !document.isEmpty() || document.blockCount() > 1;
}

// Appends a whole document at the cursor, in a block of its own unless the
// cursor's document is still empty. A fragment carries no image resources:
// the caller registers the pictures.
void appendDocument(QTextCursor& cursor, const QTextDocument& source)
{
    cursor.movePosition(QTextCursor::End);
    const bool after = hasContent(*cursor.document());
    if (after)
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const int start = cursor.position();
    cursor.insertFragment(QTextDocumentFragment(&source));
    if (!after)
        return;
    // The first paragraph of a fragment goes into the block made for it and
    // would keep that block's (empty) format: it gets its own. What ties
    // the block to a list of the target stays as the copy left it.
    QTextCursor first(cursor.document()->findBlock(start));
    QTextBlockFormat format = source.begin().blockFormat();
    format.clearProperty(QTextFormat::ObjectIndex);
    const QTextBlockFormat landed = first.blockFormat();
    if (landed.hasProperty(QTextFormat::ObjectIndex))
        format.setProperty(QTextFormat::ObjectIndex, landed.property(QTextFormat::ObjectIndex));
    first.setBlockFormat(format);
}

// The same as appendDocument() of the body's own document for a body of
// plain lines (CardDocument::hasPlainTextHtml()), without building that
// document and copying it: the lines go in directly, each block in the
// format the HTML reader gives them. Only after something: into an empty
// document a copy lands differently.
void appendPlainBody(QTextCursor& cursor, const QString& text, const QTextBlockFormat& format)
{
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(format, QTextCharFormat());
    cursor.insertText(text);
}

void setPageBreakAfter(QTextDocument& document)
{
    QTextCursor last(document.lastBlock());
    QTextBlockFormat format = last.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);
    last.setBlockFormat(format);
}

}  // namespace

// What the header maker makes of a title, learned once per join: the
// formats of the one paragraph and run it writes, as they land in a part.
// Learned only when the maker puts the title in as it is.
struct CardJoin::HeaderLook {
    QTextBlockFormat block;
    QTextCharFormat blockChars;
    QTextCharFormat text;
};

namespace {

constexpr QStringView kSampleTitle = u"Title";

std::optional<CardJoin::HeaderLook> learnHeader(const HeaderMaker& makeHeader)
{
    QTextDocument header;
    makeHeader(header, kSampleTitle.toString());
    QTextDocument part;
    QTextCursor cursor(&part);
    appendDocument(cursor, header);
    const QTextBlock block = part.begin();
    if (part.blockCount() != 1 || block.text() != kSampleTitle || !part.rootFrame()->childFrames().isEmpty())
        return std::nullopt;
    const QTextBlock::iterator it = block.begin();
    if (it.atEnd() || it.fragment().text() != kSampleTitle)
        return std::nullopt;
    return CardJoin::HeaderLook{block.blockFormat(), block.charFormat(), it.fragment().charFormat()};
}

// True when a title goes into one paragraph as it is: nothing in it that
// starts another paragraph or stands for an object, and not empty (an empty
// header leaves the part empty).
bool isOneLine(const QString& title)
{
    if (title.isEmpty())
        return false;
    for (const QChar c : title) {
        switch (c.unicode()) {
        case u'\r':
        case u'\n':
        case 0x2028:
        case 0x2029:
        case 0xFDD0:
        case 0xFDD1:
        case 0xFFFC:
            return false;
        default:
            break;
        }
    }
    return true;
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

// One card laid out: the bulk of an export's work, done on the thread pool
// away from the thread that reads the file and writes.
struct LaidOutPart {
    QString title;
    std::unique_ptr<QTextDocument> document;
    QList<CardPicture> pictures;
    std::unique_ptr<PreparedPart> prepared;  // the writer's work ahead, if any
    bool damaged = false;
};

// A card as read from the file, to be laid out.
struct ReadCard {
    QString title;
    QByteArray cardB;
    PartPlace place;
};

// The card's header, then its body; then whatever the writer (if any) does
// ahead with the part. Touches nothing but what it is given (the header
// maker and preparePart() are made for that), so it may run on any thread;
// the document is handed to home.
LaidOutPart layOutPart(const HeaderMaker& makeHeader, const std::optional<CardJoin::HeaderLook>& headerLook,
                       ReadCard card, const JoinOptions& options, const DocumentWriter* writer, QThread* home)
{
    LaidOutPart out;
    out.title = std::move(card.title);
    out.document = std::make_unique<CardTextDocument>();
    QTextDocument& part = *out.document;
    // Nobody undoes a part: without the history each insertion is cheaper.
    part.setUndoRedoEnabled(false);
    QTextCursor cursor(&part);
    if (headerLook && isOneLine(out.title)) {
        // What the maker and the copy would give, without either.
        cursor.setBlockFormat(headerLook->block);
        cursor.setBlockCharFormat(headerLook->blockChars);
        cursor.insertText(out.title, headerLook->text);
    } else {
        QTextDocument header;
        makeHeader(header, out.title);
        appendDocument(cursor, header);
    }
    if (!options.titlesOnly && !card.cardB.isEmpty()) {
        try {
            const CardDocument body = CardDocument::decode(card.cardB);
            const QTextBlockFormat* plain = CardDocument::plainParagraphFormat();
            if (plain && hasContent(part) && body.hasPlainTextHtml()) {
                appendPlainBody(cursor, body.plainText, *plain);
            } else {
                CardTextDocument bodyDocument;
                body.toTextDocument(bodyDocument);
                appendDocument(cursor, bodyDocument);
                for (const CardPicture& picture : body.pictures)
                    CardDocument::addPicture(part, picture);
                out.pictures = body.pictures;
            }
        } catch (const std::exception&) {
            out.damaged = true;
        }
    }
    if (options.breaksPages())
        setPageBreakAfter(part);
    if (writer) {
        // Only a head start: whatever goes wrong here is met again, and
        // reported, when the part is written.
        try {
            out.prepared = writer->preparePart(part, card.place);
        } catch (const std::exception&) {
            out.prepared.reset();
        }
    }
    if (home && part.thread() != home)
        part.moveToThread(home);
    return out;
}

}  // namespace

bool CardJoin::readCard(const ExportCard& card, QByteArray& cardB, QString& title)
{
    CardRow row;
    if (!m_file.readCard(card.rowid, card.uid, row))
        return false;
    title = shownText(row.title);
    cardB = std::move(row.cardB);
    return true;
}

int CardJoin::layOutInOrder(const std::vector<ExportCard>& cards, const std::function<void(int)>& progress,
                            const DocumentWriter* writer, const PartTaker& take)
{
    // The file is read and each part taken on this thread; the cards are
    // laid out on the pool, a few ahead, and come back in list order.
    QThread* const home = QThread::currentThread();
    const std::optional<HeaderLook> headerLook = learnHeader(m_header);
    int taken = 0;
    OrderedBatches<ReadCard, LaidOutPart> work(
        [this, headerLook, writer, home](ReadCard& card) {
            return layOutPart(m_header, headerLook, std::move(card), m_options, writer, home);
        },
        [&](LaidOutPart& part) {
            if (part.damaged)
                m_damaged << part.title;
            take(*part.document, part.pictures, std::move(part.prepared));
            ++taken;
        });
    int read = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (progress)
            progress(int(i));
        ReadCard card;
        if (!readCard(cards[i], card.cardB, card.title))
            continue;
        card.place.followsPageBreak = m_options.breaksPages() && read > 0;
        ++read;
        work.add(std::move(card));
    }
    work.finish();
    return taken;
}

int CardJoin::feed(const std::vector<ExportCard>& cards, DocumentWriter& writer,
                   const std::function<void(int)>& progress)
{
    return layOutInOrder(
        cards, progress, &writer,
        [&writer](const QTextDocument& part, const QList<CardPicture>&, std::unique_ptr<PreparedPart> prepared) {
            writer.addPreparedPart(part, std::move(prepared));
        });
}

int CardJoin::joinInto(const std::vector<ExportCard>& cards, QTextDocument& joined,
                       const std::function<void(int)>& progress)
{
    joined.clear();
    QTextCursor cursor(&joined);
    return layOutInOrder(
        cards, progress, nullptr,
        [&](const QTextDocument& part, const QList<CardPicture>& pictures, std::unique_ptr<PreparedPart>) {
            appendDocument(cursor, part);
            // A fragment's last block gives its text to the block it lands in
            // but not its format: the page break is set again where it landed.
            if (part.lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) {
                QTextBlockFormat format = cursor.blockFormat();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
                cursor.setBlockFormat(format);
            }
            for (const CardPicture& picture : pictures)
                CardDocument::addPicture(joined, picture);
        });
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
    const ExportFormat* format = exportFormatFor(fileExtension(job.target));
    if (!format || !format->makeWriter)
        throw FileError(QString::fromLatin1(kExportNotSupportedText));
    const std::unique_ptr<DocumentWriter> writer = format->makeWriter();
    return writeJoinedDocument(job, *writer);
}

}  // namespace brevann
