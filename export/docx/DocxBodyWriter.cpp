/*
 * Turns each part's QTextDocument into WordprocessingML body XML on a shared QXmlStreamWriter.
 * writePart walks the root frame. writeFlow hands tables to writeTable and blocks to writeBlock,
 * which opens the paragraph and its hyperlinks, runs and inline pictures. Relationships,
 * numbering, media, hyperlink ids and the drawing counter live across parts, so ids stay unique in
 * the whole package. Picture lookups are reset for each part. A page break asked for after a block
 * or table is held in m_breakBeforeNext and written before whatever follows, so the last part
 * never ends with one.
 */
#include "export/docx/DocxBodyWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamWriter>

#include "document/CardAttachment.h"
#include "export/docx/DocxDrawing.h"
#include "export/docx/DocxMedia.h"
#include "export/docx/DocxNamespaces.h"
#include "export/docx/DocxNumbering.h"
#include "export/docx/DocxParagraphFormat.h"
#include "export/docx/DocxRelations.h"
#include "export/docx/DocxRunFormat.h"
#include "export/docx/DocxTableLayout.h"
#include "export/docx/DocxUnits.h"

namespace brevann::docx {

namespace {

// List levels are clamped to 0 through 8. An indent of 1 gives level 0, an indent of 12 gives
// level 8, and an indent of 0 gives level 0.
constexpr int kMaxListLevel = 8;

// A character XML 1.0 can carry; anything else (control codes a pasted text
// may hold, lone surrogate halves) would make the whole part unreadable.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// If nothing is saved, the array stays empty, and pictureFor then gives no relationship, so no
// picture is written.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

DocxBodyWriter::DocxBodyWriter(QXmlStreamWriter& xml, DocxRelations& relations, DocxNumbering& numbering,
                               DocxMedia& media)
    : m_xml(xml), m_relations(relations), m_numbering(numbering), m_media(media)
{
}

// Returns false at the first list, picture or hyperlink with a non-empty address it meets. An
// empty document returns true.
bool DocxBodyWriter::standsAlone(const QTextDocument& part)
{
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            return false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() || (format.isAnchor() && !format.anchorHref().isEmpty()))
                return false;
        }
    }
    return true;
}

void DocxBodyWriter::writePart(const QTextDocument& part)
{
    // m_part is only set while the part is written and is cleared after it, so nothing keeps
    // pointing at a part that the caller frees.
    m_part = &part;
    // Run and paragraph sizes are written against the part's default point size.
    m_basePoints = part.defaultFont().pointSizeF();
    // Picture names are looked up within one part, so the cache and the lazily read picture list
    // start over here. m_hyperlinks is kept.
    m_partPictures.reset();
    m_pictures.clear();
    m_numbering.beginPart();
    writeFrame(part.rootFrame());
    m_part = nullptr;
}

bool DocxBodyWriter::writeFrame(const QTextFrame* frame)
{
    return writeFlow(frame->begin());
}

bool DocxBodyWriter::writeFlow(QTextFrame::iterator it)
{
    // An empty flow returns false. writeCell relies on this to add the paragraph a cell must end
    // with.
    bool endsWithParagraph = false;
    for (; !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                writeTable(table);
                endsWithParagraph = false;
            } else {
                // A nested frame that is not a table passes up whether it ended with a paragraph.
                endsWithParagraph = writeFrame(child);
            }
        } else {
            writeBlock(it.currentBlock());
            endsWithParagraph = true;
        }
    }
    return endsWithParagraph;
}

void DocxBodyWriter::writeEmptyParagraph()
{
    m_xml.writeEmptyElement(QStringLiteral("w:p"));
    m_wroteContent = true;
}

void DocxBodyWriter::writePageBreakParagraph()
{
    m_xml.writeStartElement(QStringLiteral("w:p"));
    m_xml.writeStartElement(QStringLiteral("w:r"));
    m_xml.writeEmptyElement(QStringLiteral("w:br"));
    m_xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("page"));
    m_xml.writeEndElement();
    m_xml.writeEndElement();
    m_wroteContent = true;
}

void DocxBodyWriter::writeBlock(const QTextBlock& block)
{
    m_wroteContent = true;
    QTextBlockFormat format = block.blockFormat();
    // A break held over from the previous block or table is merged into this block's copy of its
    // format, so it goes out as a break before this paragraph. It is cleared so it is written only
    // once.
    if (m_breakBeforeNext) {
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        m_breakBeforeNext = false;
    }
    m_xml.writeStartElement(QStringLiteral("w:p"));

    ListPlace place;
    const qreal indentWidth = m_part->indentWidth();
    if (const QTextList* list = block.textList()) {
        const int indent = list->format().indent();
        place.numId = m_numbering.numIdFor(list);
        // For example, an indent of 2 with an indentWidth of 40 gives level 1 and 80 pixels.
        place.level = qBound(0, indent - 1, kMaxListLevel);
        place.indentPixels = indent * indentWidth;
    }
    // An empty paragraph is as high as its mark's font; one with text takes
    // its height from the runs.
    const QTextCharFormat mark = block.charFormat();
    // block.length() counts the block's separator, so a length of 1 or less means the paragraph
    // has no text. Only then is the mark's format passed.
    writeParagraphProperties(m_xml, format, place, indentWidth, block.length() <= 1 ? &mark : nullptr, m_basePoints);

    // Fragments with the same relationship id share one w:hyperlink. A change closes the open one
    // and opens the next. An empty id (no link, or one that leads nowhere outside) leaves the runs
    // outside any hyperlink.
    QString openLink;  // the relationship of the hyperlink being written
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat charFormat = fragment.charFormat();
        const QString link = charFormat.isAnchor() && !charFormat.anchorHref().isEmpty()
            ? hyperlinkId(charFormat.anchorHref())
            : QString();
        if (link != openLink) {
            if (!openLink.isEmpty())
                m_xml.writeEndElement();
            if (!link.isEmpty()) {
                m_xml.writeStartElement(QStringLiteral("w:hyperlink"));
                m_xml.writeAttribute(QStringLiteral("r:id"), link);
                m_xml.writeAttribute(QStringLiteral("w:history"), QStringLiteral("1"));
            }
            openLink = link;
        }
        // One image fragment can hold several replacement characters with the same format, and
        // each one becomes a picture. Image fragments write no text run.
        if (charFormat.isImageFormat()) {
            const QString text = fragment.text();
            for (QChar c : text) {
                if (c == QChar::ObjectReplacementCharacter)
                    writeImage(charFormat.toImageFormat());
            }
            continue;
        }
        m_xml.writeStartElement(QStringLiteral("w:r"));
        writeRunProperties(m_xml, charFormat, m_basePoints);
        writeText(fragment.text());
        m_xml.writeEndElement();
    }
    if (!openLink.isEmpty())
        m_xml.writeEndElement();

    // A break after the block is not written here. It is held over and written before the next
    // block or table.
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        m_breakBeforeNext = true;
    m_xml.writeEndElement();
}

namespace {

// True when every character of text goes into a w:t as it is: no tab or
// line break to turn into an element of its own, nothing to leave out.
bool isPlainRunText(const QString& text)
{
    // Anything below 0x20 (tabs, line feeds, control codes), any surrogate half, 0xFFFC and above,
    // or a line separator sends the text through writeText's slower loop. For example, "a\tb"
    // takes the slow path.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFC || u == QChar::LineSeparator)
            return false;
    }
    return true;
}

// True when a reader would drop or fold blanks of the text unless told to
// keep them: blanks at either end, or two in a row.
bool needsKeptBlanks(const QString& text)
{
    // For example, " a", "a " or "a  b" get xml:space="preserve", but "a b" does not.
    if (text.startsWith(u' ') || text.endsWith(u' '))
        return true;
    return text.contains(QStringView(u"  "));
}

}  // namespace

void DocxBodyWriter::writeTextElement(const QString& text)
{
    m_xml.writeStartElement(QStringLiteral("w:t"));
    if (needsKeptBlanks(text))
        m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    m_xml.writeCharacters(text);
    m_xml.writeEndElement();
}

void DocxBodyWriter::writeText(const QString& text)
{
    if (text.isEmpty())
        return;
    if (isPlainRunText(text)) {
        writeTextElement(text);
        return;
    }
    // Kept characters are gathered into run and flushed as one w:t before each w:tab or w:br. For
    // example, "one\ttwo" gives w:t "one", w:tab, w:t "two", and "\r\n" gives two w:br.
    QString run;
    auto flush = [&] {
        if (run.isEmpty())
            return;
        writeTextElement(run);
        run.clear();
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QChar::Tabulation) {
            flush();
            m_xml.writeEmptyElement(QStringLiteral("w:tab"));
        } else if (c == QChar::LineSeparator || c == QChar::LineFeed || c == QChar::CarriageReturn) {
            flush();
            m_xml.writeEmptyElement(QStringLiteral("w:br"));
        } else if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            run.append(c);
            run.append(text.at(++i));
        } else if (!c.isSurrogate() && c != QChar::ObjectReplacementCharacter && isXmlChar(c.unicode())) {
            run.append(c);
        }
    }
    flush();
}

QString DocxBodyWriter::hyperlinkId(const QString& href)
{
    // Empty ids are cached too, so an address that yields no relationship is looked at only once
    // in the whole document.
    const auto known = m_hyperlinks.constFind(href);
    if (known != m_hyperlinks.constEnd())
        return *known;
    // Only addresses that lead somewhere outside: a link to a place inside
    // the card has no target in the joined document.
    const QUrl url(href, QUrl::TolerantMode);
    QString id;
    if (url.isValid() && !url.scheme().isEmpty())
        id = m_relations.add(kHyperlinkType, url.toString(QUrl::FullyEncoded), true);
    m_hyperlinks.insert(href, id);
    return id;
}

DocxBodyWriter::Picture DocxBodyWriter::pictureFor(const QString& name)
{
    // Results are cached by name within the part, including failures, which have an empty
    // relationId.
    const auto known = m_pictures.constFind(name);
    if (known != m_pictures.constEnd())
        return *known;

    // The pictures' original bytes, so a photo stays the JPEG it was.
    if (!m_partPictures)
        m_partPictures = CardDocument::picturesOf(*m_part);
    QByteArray bytes;
    QString format;
    for (const CardPicture& picture : *m_partPictures) {
        if (picture.name != name)
            continue;
        // For an embedded file, the icon is chosen by the file name taken from the picture's name
        // and is written as PNG.
        if (CardAttachment::isAttachment(picture)) {
            // An embedded file shows as its icon, in the document as on screen.
            bytes = pngOf(CardAttachment::iconFor(CardAttachment::fileNameOf(name)));
            format = QStringLiteral("png");
        } else {
            bytes = picture.bytes;
            format = picture.format;
        }
        break;
    }

    Picture result;
    if (!bytes.isEmpty()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The size is read from the image header without decoding. An unreadable image leaves it
        // invalid, and writeImage then assumes 96 by 96.
        result.size = QImageReader(&buffer).size();
        const QString target = m_media.add(bytes, format);
        // The media store may refuse the bytes, and then the picture gets no relationship and is
        // not written.
        if (!target.isEmpty())
            result.relationId = m_relations.add(kImageType, target);
    }
    m_pictures.insert(name, result);
    return result;
}

void DocxBodyWriter::writeImage(const QTextImageFormat& format)
{
    const Picture picture = pictureFor(format.name());
    if (picture.relationId.isEmpty())
        return;
    // The size the picture is shown at; a side left open keeps the picture's
    // proportions.
    qreal width = format.width();
    qreal height = format.height();
    const QSize natural = picture.size.isValid() ? picture.size : QSize(96, 96);
    // For example, with a natural size of 200 by 100, a width of 50 and no height gives a height
    // of 50*100/200 = 25. With neither side set, the picture is 200 by 100. qMax(1, …) keeps a
    // zero natural side from dividing by zero.
    if (width <= 0 && height <= 0) {
        width = natural.width();
        height = natural.height();
    } else if (width <= 0) {
        width = height * natural.width() / qMax(1, natural.height());
    } else if (height <= 0) {
        height = width * natural.height() / qMax(1, natural.width());
    }
    // The counter is bumped before use, so the first drawing is 1, and it runs on across parts.
    ++m_drawingId;
    m_xml.writeStartElement(QStringLiteral("w:r"));
    writeInlinePicture(m_xml, picture.relationId, m_drawingId, emuFromPixels(qMax<qreal>(width, 1)),
                       emuFromPixels(qMax<qreal>(height, 1)));
    m_xml.writeEndElement();
}

void DocxBodyWriter::writeTable(const QTextTable* table)
{
    const QTextTableFormat format = table->format();
    // A break held over, or one the table asks for before itself, goes out as a page-break
    // paragraph ahead of the table. The flag is cleared either way.
    if (m_breakBeforeNext || (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        writePageBreakParagraph();
    m_breakBeforeNext = false;
    m_wroteContent = true;
    const QList<int> grid = gridWidths(format, table->columns());

    m_xml.writeStartElement(QStringLiteral("w:tbl"));
    writeTableProperties(m_xml, format, grid);
    m_xml.writeStartElement(QStringLiteral("w:tblGrid"));
    for (int width : grid) {
        m_xml.writeEmptyElement(QStringLiteral("w:gridCol"));
        m_xml.writeAttribute(QStringLiteral("w:w"), QString::number(width));
    }
    m_xml.writeEndElement();

    for (int row = 0; row < table->rows(); ++row) {
        m_xml.writeStartElement(QStringLiteral("w:tr"));
        int column = 0;
        // cellAt returns the spanning cell for any position it covers. For example, a cell at row
        // 0, column 1 that spans two rows and two columns is met again on row 1 as a continued
        // cell as wide as columns 1 and 2, and column then jumps to 3.
        while (column < table->columns()) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (!cell.isValid()) {
                ++column;
                continue;
            }
            const int first = cell.column();
            // The span is clamped to the columns left and to at least 1, so the width sum never
            // reads past grid.
            const int span = qMax(1, qMin(cell.columnSpan(), table->columns() - first));
            int width = 0;
            for (int c = first; c < first + span; ++c)
                width += grid.at(c);
            writeCell(cell, width, cell.row() != row);
            column = first + span;
        }
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();

    // As for blocks, a break after the table is held over for whatever follows.
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        m_breakBeforeNext = true;
}

void DocxBodyWriter::writeCell(const QTextTableCell& cell, int gridWidth, bool continued)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    m_xml.writeStartElement(QStringLiteral("w:tc"));
    writeCellProperties(m_xml, format, gridWidth, cell.columnSpan(), cell.rowSpan(), continued);
    // A cell covered by the one above shows nothing of its own, but every
    // cell must end with a paragraph.
    const bool endsWithParagraph = !continued && writeFlow(cell.begin());
    if (!endsWithParagraph)
        writeEmptyParagraph();
    m_xml.writeEndElement();
}

}  // namespace brevann::docx
