#include "export/join/CardJoin.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "document/CardDocument.h"
#include "export/ExportFile.h"
#include "export/TargetFile.h"
#include "export/document/DocumentFormats.h"
#include "export/document/DocumentWriter.h"
#include "services/FileHelpers.h"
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

bool CardJoin::makePart(const ExportCard& card, QTextDocument& part, QList<CardPicture>* pictures)
{
    CardRow row;
    if (!m_file.readCard(card.rowid, card.uid, row))
        return false;
    const QString title = shownText(row.title);
    QTextCursor cursor(&part);
    {
        QTextDocument header;
        m_header(header, title);
        appendDocument(cursor, header);
    }
    if (!m_options.titlesOnly && !row.cardB.isEmpty()) {
        try {
            const CardDocument body = CardDocument::decode(row.cardB);
            QTextDocument bodyDocument;
            body.toTextDocument(bodyDocument);
            appendDocument(cursor, bodyDocument);
            for (const CardPicture& picture : body.pictures)
                CardDocument::addPicture(part, picture);
            if (pictures)
                *pictures = body.pictures;
        } catch (const std::exception&) {
            m_damaged << title;
        }
    }
    if (m_options.breaksPages())
        setPageBreakAfter(part);
    return true;
}

int CardJoin::feed(const std::vector<ExportCard>& cards, DocumentWriter& writer,
                   const std::function<void(int)>& progress)
{
    int joined = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (progress)
            progress(int(i));
        QTextDocument part;
        if (!makePart(cards[i], part))
            continue;
        writer.addPart(part);
        ++joined;
    }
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
        QTextDocument part;
        QList<CardPicture> pictures;
        if (!makePart(cards[i], part, &pictures))
            continue;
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
