/*
 * Writes the joined cards as one RTF file. begin() opens a partial file beside the target to hold
 * the body. Each addPart() walks the part's frames, tables and blocks and appends RTF to m_buffer,
 * which is written to that file once it passes kChunk bytes and again at the end of the part.
 * m_tables numbers the fonts, colours and lists met along the way. finish() writes their header
 * first, copies the stored body after it in chunks and closes the group. Every write error throws
 * FileError through fail().
 */
#include "export/rtf/RtfWriter.h"

#include "services/FileHelpers.h"

#include "document/CardAttachment.h"
#include "document/CardDocument.h"
#include "document/FontSize.h"
#include "export/rtf/RtfPicture.h"
#include "export/rtf/RtfText.h"
#include "services/FileError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace brevann {

namespace {

// This is both the buffer size that triggers a flush and the read size when the body is copied to
// the output.
constexpr qsizetype kChunk = 64 * 1024;
// Text width of a table whose columns ask for no width: 6.5 inches in twips,
// the text width of a letter or A4 page with common margins.
constexpr int kTableTwips = 9360;
// A list's indentation step in document pixels (Qt's own) and the hanging
// indent of its markers; the reader takes both off again.
constexpr double kListIndent = 40;
constexpr double kMarkerHang = 24;

// Converts document pixels to twips at 15 per pixel: 10 px becomes 150.
QByteArray twips(double pixels)
{
    return QByteArray::number(qRound(pixels * 15));
}

// A field instruction holds the address in quotes; a quote or a backslash in
// it would end the address or start a field switch, so they go percent-encoded,
// which leaves the address the same.
QString fieldSafeAddress(const QString& href)
{
    // Control characters are dropped and the two field-breaking characters are encoded: a"b
    // becomes a%22b.
    QString safe;
    safe.reserve(href.size());
    for (const QChar ch : href) {
        if (ch == u'"')
            safe += u"%22";
        else if (ch == u'\\')
            safe += u"%5C";
        else if (ch.unicode() >= 0x20)
            safe += ch;
    }
    return safe;
}

// The family list takes precedence and the single FontFamily property is the fallback. The result
// is empty when neither is set, and writeCharFormat then uses the part's default.
QString familyOf(const QTextCharFormat& format)
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return format.property(QTextFormat::FontFamily).toString();
}

}  // namespace

RtfWriter::RtfWriter() = default;
RtfWriter::~RtfWriter() = default;

void RtfWriter::begin(QIODevice& out, const QString& target)
{
    m_out = &out;
    m_target = target;
    // The body waits beside the target, never in the shared temporary
    // folder: it holds the cards' text.
    m_textPart = std::make_unique<PartialFile>(target, "text");
    // fail() throws, so nothing below runs when the partial file could not be made.
    if (!m_textPart->isOpen())
        fail(m_textPart->errorString());
    m_text = std::make_unique<QFile>(m_textPart->path());
    // Truncate empties anything already at that path, and ReadWrite lets finish() seek back and
    // read the body.
    if (!m_text->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(m_text->errorString());
}

void RtfWriter::addPart(const QTextDocument& part)
{
    m_part = &part;
    // Lists are keyed by pointer, so each part starts a fresh map and every list in it gets a new
    // \ls. Pictures are loaded only when the part's first picture is reached.
    m_lists.clear();
    m_pictures.clear();
    m_picturesLoaded = false;
    const QFont font = part.defaultFont();
    m_defaultFamily = font.families().value(0, font.family());
    // A pixel size converts at 0.75 points per pixel, so 16 px gives 12 pt; with neither size set,
    // 12 pt is used.
    m_defaultPoints = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 12;
    writeFrame(part.rootFrame());
    // The part's text is stored before the call returns; m_part points at the caller's document
    // only during this call.
    flushText();
    m_part = nullptr;
    m_pictures.clear();
}

void RtfWriter::finish()
{
    // The header can only be built now, after every part has registered its fonts, colours and
    // lists, so it goes to the output ahead of the stored body.
    flushText();
    const QByteArray header = m_tables.header();
    if (m_out->write(header) != header.size())
        fail(m_out->errorString());
    if (!m_text->seek(0))
        fail(m_text->errorString());
    while (!m_text->atEnd()) {
        const QByteArray chunk = m_text->read(kChunk);
        // An empty read before the end means a read error.
        if (chunk.isEmpty())
            fail(m_text->errorString());
        if (m_out->write(chunk) != chunk.size())
            fail(m_out->errorString());
    }
    // This closes the \rtf1 group that the header opens.
    if (m_out->write("}\n") != 2)
        fail(m_out->errorString());
    m_text.reset();
    m_textPart.reset();
}

void RtfWriter::writeFrame(const QTextFrame* frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        // A frame iterates its blocks and child frames in document order; a null child frame means
        // the position is a block.
        const QTextFrame* child = it.currentFrame();
        if (!child) {
            writeBlock(it.currentBlock(), false, "\\par");
            continue;
        }
        // A frame's page breaks only set m_breakBeforeNext, which the next written paragraph turns
        // into \pagebb, so a break after the last frame writes nothing.
        const auto policy = child->frameFormat().pageBreakPolicy();
        if (policy & QTextFormat::PageBreak_AlwaysBefore)
            m_breakBeforeNext = true;
        if (const auto* table = qobject_cast<const QTextTable*>(child))
            writeTable(table);
        else
            writeFrame(child);
        if (policy & QTextFormat::PageBreak_AlwaysAfter)
            m_breakBeforeNext = true;
    }
}

void RtfWriter::writeTable(const QTextTable* table)
{
    const int rows = table->rows();
    const int columns = table->columns();
    const QTextTableFormat format = table->format();

    // Fixed and percentage widths as asked; the other columns share the rest.
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    QList<int> widths(columns, 0);
    int fixed = 0;
    int open = 0;
    // Widths are in twips: a fixed length at 15 per pixel, a percentage as a share of kTableTwips,
    // so 25% gives 2340.
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = constraints.value(c);
        if (length.type() == QTextLength::FixedLength)
            widths[c] = qRound(length.rawValue() * 15);
        else if (length.type() == QTextLength::PercentageLength)
            widths[c] = qRound(length.rawValue() * kTableTwips / 100);
        if (widths[c] > 0)
            fixed += widths[c];
        else
            ++open;
    }
    // Columns with no width share what is left, with at least 300 twips each. For example, one
    // fixed 3360-twip column and two open ones give each open column (9360 - 3360) / 2 = 3000.
    for (int& width : widths) {
        if (width <= 0)
            width = std::max((kTableTwips - fixed) / std::max(open, 1), 300);
    }
    const bool border = format.border() > 0;
    QByteArray alignment;
    if (format.alignment() & Qt::AlignHCenter)
        alignment = "\\trqc";
    else if (format.alignment() & Qt::AlignRight)
        alignment = "\\trqr";

    for (int r = 0; r < rows; ++r) {
        // Every row repeats its own definition: merges, shading, borders and cell edges.
        m_buffer += "\\trowd\\trgaph108\\trleft0" + alignment;
        int edge = 0;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Merged cells: the first cell of a merge opens it, every cell it
            // covers continues it, across and down.
            if (cell.row() == r && cell.rowSpan() > 1)
                m_buffer += "\\clvmgf";
            else if (cell.row() < r)
                m_buffer += "\\clvmrg";
            if (cell.column() == c && cell.columnSpan() > 1)
                m_buffer += "\\clmgf";
            else if (cell.column() < c)
                m_buffer += "\\clmrg";
            const QBrush background = cell.format().background();
            if (background.style() != Qt::NoBrush)
                m_buffer += "\\clcbpat" + QByteArray::number(m_tables.color(background.color()));
            if (border)
                m_buffer += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                            "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            // \cellx gives a cell's right edge measured from the row's left, so the widths
            // accumulate: 2000 and 3000 give 2000, then 5000.
            edge += widths.at(c);
            m_buffer += "\\cellx" + QByteArray::number(edge);
        }
        m_buffer += '\n';
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A position covered by a merge still writes an empty cell, so the row keeps one \cell
            // for each \cellx.
            if (cell.row() != r || cell.column() != c) {
                m_buffer += "\\pard\\plain\\intbl\\cell\n";
                continue;
            }
            // A table inside the cell comes out as its paragraphs.
            const QTextBlock last = cell.lastCursorPosition().block();
            // The last block of the cell ends with \cell instead of \par, and the loop stops
            // there.
            for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
                const bool isLast = block == last;
                writeBlock(block, true, isLast ? "\\cell" : "\\par");
                if (isLast)
                    break;
            }
        }
        m_buffer += "\\row\n";
    }
}

void RtfWriter::writeBlock(const QTextBlock& block, bool inTable, const char* ending)
{
    writeParagraphFormat(block, inTable);
    QString href;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        const QString fragmentHref = format.isAnchor() ? format.anchorHref() : QString();
        // A link is a field group. It opens when the href changes and is closed with "}}}" at the
        // next change or at the block's end, so adjacent fragments with the same href share one
        // field and no field spans paragraphs.
        if (fragmentHref != href) {
            if (!href.isEmpty())
                m_buffer += "}}}";
            href = fragmentHref;
            if (!href.isEmpty()) {
                m_buffer += "{\\field{\\*\\fldinst{HYPERLINK \"";
                appendRtfText(m_buffer, fieldSafeAddress(href));
                m_buffer += "\"}}{\\fldrslt{";
            }
        }
        if (format.isImageFormat()) {
            // Adjacent images with the same format form one fragment that holds one replacement
            // character per picture, so each picture is written.
            writePictures(format, fragment.text().count(QChar::ObjectReplacementCharacter));
            continue;
        }
        // Each text run sits in its own group, so its formatting ends with it; the space ends the
        // last control word before the text.
        m_buffer += '{';
        writeCharFormat(format);
        m_buffer += ' ';
        appendRtfText(m_buffer, fragment.text());
        m_buffer += '}';
    }
    if (!href.isEmpty())
        m_buffer += "}}}";
    m_buffer += ending;
    m_buffer += '\n';
    // A break after this block is written as \pagebb on the next paragraph, so a trailing break
    // adds no empty page.
    if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        m_breakBeforeNext = true;
    if (m_buffer.size() > kChunk)
        flushText();
}

void RtfWriter::writeParagraphFormat(const QTextBlock& block, bool inTable)
{
    const QTextBlockFormat format = block.blockFormat();
    m_buffer += "\\pard\\plain";
    if (inTable)
        m_buffer += "\\intbl";
    // A break after a paragraph is a break before the next one: the last
    // card's break would only add an empty page.
    if (m_breakBeforeNext || (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
        m_buffer += "\\pagebb";
        m_breakBeforeNext = false;
    }
    const Qt::Alignment alignment = format.alignment();
    if (alignment & Qt::AlignJustify)
        m_buffer += "\\qj";
    else if (alignment & Qt::AlignHCenter)
        m_buffer += "\\qc";
    else if (alignment & Qt::AlignRight)
        m_buffer += "\\qr";
    else
        m_buffer += "\\ql";

    double left = format.leftMargin();
    double first = format.textIndent();
    // List paragraphs add the list's indentation to their own. The level is the list indent minus
    // 1, clamped to 0–8. An indent of 2 gives level 1, 80 px more left margin, and a first line
    // starting 24 px further left for the marker.
    if (const QTextList* list = block.textList()) {
        auto found = m_lists.constFind(list);
        // The first block of each list registers it with m_tables, so each list numbers from 1.
        if (found == m_lists.constEnd())
            found = m_lists.insert(list, m_tables.newList(list->format().style()));
        const int level = std::clamp(list->format().indent() - 1, 0, 8);
        left += kListIndent * (level + 1);
        first -= kMarkerHang;
        m_buffer += "\\ls" + QByteArray::number(*found) + "\\ilvl" + QByteArray::number(level);
    }
    // A paragraph's own background: the band behind a card's title.
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        m_buffer += "\\cbpat" + QByteArray::number(m_tables.color(format.background().color()));
    m_buffer += "\\li" + twips(left) + "\\ri" + twips(format.rightMargin()) + "\\fi" + twips(first) + "\\sb"
        + twips(format.topMargin()) + "\\sa" + twips(format.bottomMargin());
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Proportional heights are percentages, and RTF counts 240 as single spacing under
        // \slmult1, so 150% becomes \sl360.
        m_buffer += "\\sl" + QByteArray::number(qRound(format.lineHeight() * 240 / 100)) + "\\slmult1";
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl asks for exactly that line height, while a positive one asks for at least
        // that height.
        m_buffer += "\\sl-" + twips(format.lineHeight()) + "\\slmult0";
        break;
    case QTextBlockFormat::MinimumHeight:
        m_buffer += "\\sl" + twips(format.lineHeight()) + "\\slmult0";
        break;
    default:
        break;
    }
}

void RtfWriter::writeCharFormat(const QTextCharFormat& format)
{
    QString family = familyOf(format);
    if (family.isEmpty())
        family = m_defaultFamily;
    m_buffer += "\\f" + QByteArray::number(m_tables.font(family));
    // A size of zero or less falls back to the part's default.
    double points = pointSizeOf(format, m_defaultPoints);
    if (points <= 0)
        points = m_defaultPoints;
    // \fs counts half-points and is at least 2: 10.5 pt gives \fs21.
    m_buffer += "\\fs" + QByteArray::number(std::max(qRound(points * 2), 2));
    // Any weight above Medium counts as bold.
    if (format.fontWeight() > QFont::Medium)
        m_buffer += "\\b";
    if (format.fontItalic())
        m_buffer += "\\i";
    if (format.fontUnderline() || format.underlineStyle() != QTextCharFormat::NoUnderline)
        m_buffer += "\\ul";
    if (format.fontStrikeOut())
        m_buffer += "\\strike";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_buffer += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_buffer += "\\sub";
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        m_buffer += "\\cf" + QByteArray::number(m_tables.color(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush) {
        const QByteArray index = QByteArray::number(m_tables.color(format.background().color()));
        // The background is written both as character shading and as highlight, with the same
        // colour number.
        m_buffer += "\\chcbpat" + index + "\\highlight" + index;
    }
}

void RtfWriter::writePictures(const QTextCharFormat& format, qsizetype count)
{
    const QTextImageFormat image = format.toImageFormat();
    const QString name = image.name();
    // The part's pictures are read once, at its first picture, and kept until the part is done.
    if (!m_picturesLoaded) {
        for (const CardPicture& picture : CardDocument::picturesOf(*m_part))
            m_pictures.insert(picture.name, picture.bytes);
        m_picturesLoaded = true;
    }
    const QSizeF shown(image.width(), image.height());
    // A name the part holds no picture for gives empty bytes, so rtfPicture returns an empty group
    // and nothing is written.
    QByteArray pict = rtfPicture(m_pictures.value(name), shown);
    if (pict.isEmpty() && m_pictures.contains(name) && CardAttachment::isAttachmentName(name)) {
        // An embedded file that is no picture shows as its icon, as on screen.
        // Nothing else is asked of the document: a name the card holds no
        // picture for is a missing picture, never a file to read.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        CardAttachment::iconFor(CardAttachment::fileNameOf(name)).save(&buffer, "PNG");
        pict = rtfPicture(png, shown);
    }
    // One copy of the same group is written per replacement character; an empty group writes
    // nothing.
    for (qsizetype i = 0; i < count; ++i)
        m_buffer += pict;
    if (m_buffer.size() > kChunk)
        flushText();
}

void RtfWriter::flushText()
{
    // With nothing buffered, the file is left untouched.
    if (m_buffer.isEmpty())
        return;
    if (!writeAll(*m_text, m_buffer))
        fail(m_text->errorString());
    m_buffer.clear();
}

void RtfWriter::fail(const QString& reason) const
{
    // This always throws, so callers continue only when the check before it passed.
    throw FileError::writeFailed(m_target, reason);
}

}  // namespace brevann
