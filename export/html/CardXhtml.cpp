/*
 * Turns a card's rich text document into XHTML, either as a whole page with a title or as the
 * content of body alone, with pictures embedded as base64 data URIs unless the caller gives its
 * own picture source. XhtmlWriter walks the root frame block by block and goes down into child
 * frames and table cells recursively. It keeps a stack of open lists across neighbouring list
 * blocks and appends everything to one output string. Paragraph attributes, span tags and picture
 * URIs are each worked out once, cached by format index or picture name. Styling goes out either
 * as CSS style attributes or as plain HTML attributes and tags such as font, b and align, chosen
 * once per writer. The public render functions turn a std::exception into an empty result and a
 * fixed error text.
 */
#include "export/html/CardXhtml.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <exception>
#include <optional>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "document/DocumentChars.h"
#include "document/FontSize.h"
#include "document/TextLook.h"

namespace brevann {

namespace {

// Maps a lower-case format name from webPictureOf to its MIME type; names not listed get
// application/octet-stream.
QString mediaTypeOf(const QString& format)
{
    if (format == "bmp")
        return QStringLiteral("image/bmp");
    if (format == "ico")
        return QStringLiteral("image/vnd.microsoft.icon");
    if (format == "jpeg" || format == "jpg")
        return QStringLiteral("image/jpeg");
    if (format == "png")
        return QStringLiteral("image/png");
    return QStringLiteral("application/octet-stream");
}

// Encodes into bytes through an in-memory buffer; bytes is cleared first so an earlier failed
// attempt leaves nothing behind. False when the buffer cannot open or the writer refuses the
// image.
bool saveImage(const QImage& image, const char* format, QByteArray& bytes)
{
    bytes.clear();
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format);
}

}  // namespace

// Web pages show JPEG, PNG and GIF, so those go out untouched; everything else
// (icons, bitmaps, ...) becomes PNG.
std::optional<WebPicture> webPictureOf(const CardPicture& picture)
{
    // The format sniffed from the bytes wins, and the stored name is used only when sniffing finds
    // nothing, so bytes sniffed as png but stored as bmp still go out untouched.
    QString format = CardDocument::imageFormatOf(picture.bytes);
    if (format.isEmpty())
        format = picture.format.toLower();
    // Both spellings are one format; folding them keeps the check below and mediaTypeOf to a
    // single name.
    if (format == "jpg")
        format = QStringLiteral("jpeg");
    if (format == "jpeg" || format == "png" || format == "gif")
        return WebPicture{format, picture.bytes};

    QImage image;
    // The stored format is tried first as a hint, then Qt guesses from the bytes alone; a null
    // image after a reported success is rejected too.
    if (!image.loadFromData(picture.bytes, picture.format.isEmpty() ? nullptr : picture.format.toLatin1().constData())
        && !image.loadFromData(picture.bytes))
        return std::nullopt;
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    // PNG of the image as it is comes first, keeping its transparency.
    if (saveImage(image, "PNG", bytes))
        return WebPicture{QStringLiteral("png"), bytes};
    // Some pixel formats have no direct way into the writers: flatten first.
    QImage flat(image.size(), QImage::Format_RGB32);
    // RGB32 has no alpha, so transparent parts of the source end up white on this filled
    // background.
    flat.fill(Qt::white);
    {
        // The inner scope ends the painter, finishing the drawing, before flat is encoded.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    if (saveImage(flat, "PNG", bytes))
        return WebPicture{QStringLiteral("png"), bytes};
    // JPEG of the flattened copy is the last try; nullopt when neither writer accepts it.
    if (saveImage(flat, "JPEG", bytes))
        return WebPicture{QStringLiteral("jpeg"), bytes};
    return std::nullopt;
}

namespace {

// An empty string means the picture cannot be shown and writeImage leaves the img out; bytes "abc"
// taken as PNG would become data:image/png;base64,YWJj.
QString dataUriOf(const CardPicture& picture)
{
    const std::optional<WebPicture> web = webPictureOf(picture);
    if (!web)
        return {};
    return "data:" + mediaTypeOf(web->format) + ";base64," + QString::fromLatin1(web->bytes.toBase64());
}

// ---- XHTML ---------------------------------------------------------------------

void appendAttributeText(QString& out, QStringView text)
{
    // Escapes text for a double-quoted attribute value or the title. Markup characters become
    // entities, a tab becomes &#9; so attribute value normalisation does not turn it into a space,
    // and a line separator becomes a space. Characters XML forbids and the marks Qt uses for
    // frames and objects are dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A complete surrogate pair is copied as it is; a high half without its low half is
        // dropped, as is a stray low half below.
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            }
            continue;
        }
        if (c.isLowSurrogate() || (u < 0x20 && u != u'\t') || u == 0xFFFE || u == 0xFFFF || u == kFrameStart
            || u == kFrameEnd || u == kObjectReplacement)
            continue;
        switch (u) {
        case u'&':
            out += "&amp;";
            break;
        case u'<':
            out += "&lt;";
            break;
        case u'>':
            out += "&gt;";
            break;
        case u'"':
            out += "&quot;";
            break;
        case u'\t':
            out += "&#9;";
            break;
        case kLineSeparator:
            out += u' ';
            break;
        default:
            out += c;
        }
    }
}

QString attributeText(QStringView text)
{
    QString out;
    appendAttributeText(out, text);
    return out;
}

// Rounds to whole pixels: 12.5 gives "13px" and -3.4 gives "-3px".
QString px(qreal value)
{
    return QString::number(qRound(value)) + "px";
}

QString colourName(const QColor& colour)
{
    // Always #rrggbb; any alpha is dropped.
    return colour.name(QColor::HexRgb);
}

QString alignmentName(Qt::Alignment alignment)
{
    // Only horizontal bits count and AlignAbsolute is masked off, so absolute right reads like
    // right. Left, or no horizontal bit, gives an empty string and no alignment is written.
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (h & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (h & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (h & Qt::AlignRight)
        return QStringLiteral("right");
    return {};
}

bool isBulletStyle(QTextListFormat::Style style)
{
    // Only these three styles are bullets and go into ul; every other style is numbered and goes
    // into ol.
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

QString cssListType(QTextListFormat::Style style)
{
    // Styles not listed, disc included, fall back to disc.
    switch (style) {
    case QTextListFormat::ListCircle:
        return QStringLiteral("circle");
    case QTextListFormat::ListSquare:
        return QStringLiteral("square");
    case QTextListFormat::ListDecimal:
        return QStringLiteral("decimal");
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("lower-alpha");
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("upper-alpha");
    case QTextListFormat::ListLowerRoman:
        return QStringLiteral("lower-roman");
    case QTextListFormat::ListUpperRoman:
        return QStringLiteral("upper-roman");
    default:
        return QStringLiteral("disc");
    }
}

// The type="..." attribute of plain HTML lists.
QString htmlListType(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return QStringLiteral("circle");
    case QTextListFormat::ListSquare:
        return QStringLiteral("square");
    case QTextListFormat::ListDecimal:
        return QStringLiteral("1");
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("a");
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("A");
    case QTextListFormat::ListLowerRoman:
        return QStringLiteral("i");
    case QTextListFormat::ListUpperRoman:
        return QStringLiteral("I");
    default:
        return QStringLiteral("disc");
    }
}

// The marker a list item shows, as text.
QString listMarker(QTextList* list, const QTextBlock& block)
{
    // Bullet styles get a fixed bullet character; every other style takes the item text QTextList
    // gives for this block.
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("\u2022");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    default:
        return list->itemText(block);
    }
}

// Classic <font size> steps for a point size.
int htmlFontSize(qreal points)
{
    // Bands of point sizes: 12pt lies in the third band and gives 3, and anything above 30pt gives
    // 7.
    if (points <= 8.5)
        return 1;
    if (points <= 11)
        return 2;
    if (points <= 13)
        return 3;
    if (points <= 16)
        return 4;
    if (points <= 21)
        return 5;
    if (points <= 30)
        return 6;
    return 7;
}

QString cssFamilies(const QStringList& families)
{
    QStringList quoted;
    // Single quotes and backslashes are removed rather than escaped, so a name cannot end its
    // quotes early: Bob's Font becomes 'Bobs Font'.
    for (QString family : families) {
        family.remove(u'\'');
        family.remove(u'\\');
        quoted.append(u'\'' + family + u'\'');
    }
    return quoted.join(u',');
}

// Holds references to the document and the picture table, so both must outlive it; its caches are
// keyed by format indexes and picture names of that one document.
class XhtmlWriter {
public:
    // The document's default font is the base that the body style and each character look are
    // worked out against.
    XhtmlWriter(const QTextDocument& document, bool useCss, bool markersAsText,
                const QHash<QString, CardPicture>& pictures, HtmlPictureSource pictureSource = dataUriOf)
        : m_document(document),
          m_useCss(useCss),
          m_markersAsText(markersAsText),
          m_pictures(pictures),
          m_pictureSource(std::move(pictureSource)),
          m_base(document.defaultFont())
    {
    }

    // The content of <body> alone.
    QString writeFlow()
    {
        m_out.clear();
        // Room for about two output characters per document character, which cuts reallocations
        // for mostly plain text.
        m_out.reserve(m_document.characterCount() * 2 + 256);
        writeFlow(m_document.rootFrame()->begin());
        // Moving out leaves m_out empty; this path skips the &apos; replacement that write does.
        return std::move(m_out);
    }

    static QString bodyStyleOf(const QFont& base)
    {
        // The same declarations as the body element's style, escaped for an attribute value but
        // without the style="..." wrapper.
        const QStringList css = bodyStyle(base);
        return attributeText(css.join(u' '));
    }

    QString write(const QString& title)
    {
        m_out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                               "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n<title>");
        // The attribute escaping also suits element text, so the title uses it.
        appendAttributeText(m_out, title);
        m_out += "</title>\n</head>\n<body";
        if (m_useCss)
            m_out += styleAttribute(bodyStyle(m_base));
        m_out += ">\n";
        writeFlow(m_document.rootFrame()->begin());
        m_out += "</body>\n</html>\n";
        // Done once over the whole output, so apostrophes in text, attribute values and the
        // single-quoted CSS font names all become &apos;.
        m_out.replace(u'\'', QStringLiteral("&apos;"));
        return m_out;
    }

private:
    // One list element still open in the output, with its format's indent so deeper and shallower
    // items can be told apart.
    struct OpenList {
        QTextList* list;
        int indent;
    };

    static QString styleAttribute(const QStringList& declarations)
    {
        // No declarations give no attribute at all.
        if (declarations.isEmpty())
            return {};
        return " style=\"" + attributeText(declarations.join(u' ')) + u'"';
    }

    static QStringList bodyStyle(const QFont& base)
    {
        QStringList css;
        // Point size wins over pixel size and a font with neither gets no size; weight is written
        // only when it differs from Normal.
        if (!base.family().isEmpty())
            css << "font-family:" + cssFamilies({base.family()}) + u';';
        if (base.pointSizeF() > 0)
            css << "font-size:" + QString::number(base.pointSizeF()) + "pt;";
        else if (base.pixelSize() > 0)
            css << "font-size:" + QString::number(base.pixelSize()) + "px;";
        if (base.weight() != QFont::Normal)
            css << "font-weight:" + QString::number(base.weight()) + u';';
        if (base.italic())
            css << QStringLiteral("font-style:italic;");
        return css;
    }

    // One frame's (or table cell's) content, from it to its end.
    void writeFlow(QTextFrame::iterator it)
    {
        // The list stack is local to one flow, so no list stays open across a frame or cell
        // boundary.
        QList<OpenList> lists;
        bool afterFrame = false;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                // A frame or table ends any open lists before it starts.
                closeLists(lists);
                if (auto* table = qobject_cast<QTextTable*>(child)) {
                    writeTable(table);
                } else {
                    // Frames other than tables become plain divs with their content written
                    // recursively.
                    m_out += "<div>\n";
                    writeFlow(child->begin());
                    m_out += "</div>\n";
                }
                afterFrame = true;
                continue;
            }
            const QTextBlock block = it.currentBlock();
            // Qt always keeps a paragraph after a table; left empty it is no
            // content (Qt's own HTML leaves it out too).
            if (afterFrame && block.length() <= 1) {
                afterFrame = false;
                continue;
            }
            afterFrame = false;
            writeBlock(block, lists);
        }
        // Lists still open at the end of the flow are closed here.
        closeLists(lists);
    }

    void closeLists(QList<OpenList>& lists)
    {
        while (!lists.isEmpty())
            closeList(lists);
    }

    void closeList(QList<OpenList>& lists)
    {
        // Each open list has an item still open, so its li is closed with it.
        m_out += "</li>\n</" + listTag(lists.last().list) + ">\n";
        lists.removeLast();
    }

    static QString listTag(QTextList* list)
    {
        return isBulletStyle(list->format().style()) ? QStringLiteral("ul") : QStringLiteral("ol");
    }

    void openListItem(QTextList* list, const QTextBlock& block, QList<OpenList>& lists)
    {
        const int indent = list->format().indent();
        // Lists deeper than this item, or at the same indent but a different list, are closed
        // first: with lists at indents 1 and 2 open, an item of the indent-1 list closes the
        // indent-2 list and continues its own.
        while (!lists.isEmpty()
               && (lists.last().indent > indent || (lists.last().indent == indent && lists.last().list != list)))
            closeList(lists);
        // The same list as the innermost open one only needs the previous item closed.
        if (!lists.isEmpty() && lists.last().list == list) {
            m_out += "</li>\n";
        } else {
            const QTextListFormat format = list->format();
            const QString tag = listTag(list);
            // A nested list goes inside the open item, on a line of its own.
            if (!lists.isEmpty())
                m_out += u'\n';
            m_out += u'<' + tag;
            if (m_useCss)
                m_out += styleAttribute({"list-style-type:" + cssListType(format.style()) + u';'});
            else
                m_out += " type=\"" + htmlListType(format.style()) + u'"';
            m_out += ">\n";
            // A list at a greater indent stays inside the parent's open li, since that item is not
            // closed here.
            lists.append({list, indent});
        }
        // List items get no margins; the list element gives their indentation.
        m_out += "<li" + blockAttributes(block.blockFormat(), 0, true) + u'>';
        writeInlines(block);
    }

    void writeBlock(const QTextBlock& block, QList<OpenList>& lists)
    {
        const QTextBlockFormat format = block.blockFormat();
        // A horizontal rule block becomes hr alone, its text dropped, and ends any open lists.
        if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            closeLists(lists);
            m_out += "<hr />\n";
            return;
        }
        QTextList* list = block.textList();
        // With markersAsText, list blocks become paragraphs that carry the marker as text and the
        // list's indent as margin.
        if (list && !m_markersAsText) {
            openListItem(list, block, lists);
            return;
        }
        closeLists(lists);
        const int level = format.headingLevel();
        // Heading levels 1 to 6 map to h1 to h6; any other level gives a paragraph.
        const QString tag = (level >= 1 && level <= 6) ? u'h' + QString::number(level) : QStringLiteral("p");
        qreal extraIndent = 0;
        if (list)
            extraIndent = list->format().indent() * m_document.indentWidth();
        m_out += u'<';
        m_out += tag;
        if (extraIndent == 0)
            m_out += cachedBlockAttributes(block.blockFormatIndex(), format);
        else
            m_out += blockAttributes(format, extraIndent, false);
        m_out += u'>';
        if (list) {
            appendText(listMarker(list, block));
            appendText(QStringLiteral(" "));
        }
        // An empty paragraph gets a br so it keeps its height in a browser.
        if (!writeInlines(block))
            m_out += "<br />";
        m_out += "</" + tag + ">\n";
    }

    // The attributes of a paragraph outside a list, worked out once per
    // format of the document: most paragraphs share one.
    const QString& cachedBlockAttributes(int formatIndex, const QTextBlockFormat& format)
    {
        auto known = m_blockAttributes.constFind(formatIndex);
        if (known == m_blockAttributes.constEnd())
            known = m_blockAttributes.insert(formatIndex, blockAttributes(format, 0, false));
        // The reference points into the hash; the caller appends it at once, before any later
        // insertion can move it.
        return *known;
    }

    QString blockAttributes(const QTextBlockFormat& format, qreal extraIndent, bool listItem) const
    {
        QString attributes;
        // Direction is written in both modes.
        if (format.layoutDirection() == Qt::RightToLeft)
            attributes += " dir=\"rtl\"";
        const QString align =
            format.hasProperty(QTextFormat::BlockAlignment) ? alignmentName(format.alignment()) : QString();
        // Without CSS only alignment survives, as align; margins, colours, line height and page
        // breaks are left out.
        if (!m_useCss) {
            if (!align.isEmpty())
                attributes += " align=\"" + align + u'"';
            return attributes;
        }
        QStringList css;
        if (!listItem) {
            // The left margin adds the format's own indent steps, times the document's indent
            // width, to any marker indent.
            css << "margin-top:" + px(format.topMargin()) + u';' << "margin-bottom:" + px(format.bottomMargin()) + u';'
                << "margin-left:" + px(format.leftMargin() + format.indent() * m_document.indentWidth() + extraIndent)
                    + u';'
                << "margin-right:" + px(format.rightMargin()) + u';';
            if (format.textIndent() != 0)
                css << "text-indent:" + px(format.textIndent()) + u';';
        }
        if (!align.isEmpty())
            css << "text-align:" + align + u';';
        if (format.hasProperty(QTextFormat::BackgroundBrush) && visibleBrush(format.background()))
            css << "background-color:" + colourName(format.background().color()) + u';';
        // Only proportional line height maps to a percentage, 150 giving line-height:150%; other
        // types are left out.
        if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() > 0)
            css << "line-height:" + QString::number(qRound(format.lineHeight())) + "%;";
        // Page breaks matter when the page is printed from a browser.
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            css << QStringLiteral("page-break-before:always;");
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            css << QStringLiteral("page-break-after:always;");
        return attributes + styleAttribute(css);
    }

    // The block's text and pictures; false when nothing was written.
    bool writeInlines(const QTextBlock& block)
    {
        // The output size before the block shows, by size alone, whether the block wrote anything.
        const qsizetype start = m_out.size();
        m_lastWasSpace = true;  // a leading blank would vanish in a browser
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                writeFragment(fragment);
        }
        return m_out.size() != start;
    }

    void writeFragment(const QTextFragment& fragment)
    {
        const QTextCharFormat format = fragment.charFormat();
        // Anchor names go out ahead of the fragment and stay even when the fragment itself writes
        // nothing.
        for (const QString& name : format.anchorNames()) {
            if (!name.isEmpty())
                m_out += "<a name=\"" + attributeText(name) + "\"></a>";
        }
        const bool picture = format.isImageFormat();
        const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
        // Written in place and taken back when the fragment gives nothing.
        const qsizetype start = m_out.size();
        if (link)
            m_out += "<a href=\"" + attributeText(format.anchorHref()) + "\">";
        // Pictures get no span tags; text takes its tags from the per-format cache.
        const SpanTags* tags = picture ? nullptr : &spanTagsFor(fragment.charFormatIndex(), format);
        if (tags)
            m_out += tags->open;
        const qsizetype contentStart = m_out.size();
        if (picture) {
            const QTextImageFormat image = format.toImageFormat();
            // Each object replacement character in the fragment is one showing of the picture.
            for (const QChar c : fragment.text()) {
                if (c == QChar(kObjectReplacement))
                    writeImage(image);
            }
        } else {
            appendText(fragment.text());
        }
        // A picture with no URI inside a link, for one, leaves no empty a or span behind.
        if (m_out.size() == contentStart) {
            m_out.truncate(start);
            return;
        }
        if (tags)
            m_out += tags->close;
        if (link)
            m_out += "</a>";
    }

    // What goes around a run of text of one character format.
    struct SpanTags {
        QString open;
        QString close;
    };

    const SpanTags& spanTagsFor(int formatIndex, const QTextCharFormat& format)
    {
        // Built once per character format index; the returned reference is still used after the
        // text is written, which is sound because nothing in between inserts into this cache.
        auto known = m_spanTags.constFind(formatIndex);
        if (known == m_spanTags.constEnd()) {
            const TextLook look = lookOf(format, m_base);
            known = m_spanTags.insert(formatIndex, m_useCss ? cssSpanTags(look) : htmlTags(look));
        }
        return *known;
    }

    static SpanTags cssSpanTags(const TextLook& look)
    {
        // A format that sets nothing here gives empty tags, so its text goes out bare.
        QStringList css;
        if (!look.families.isEmpty())
            css << "font-family:" + cssFamilies(look.families) + u';';
        if (look.pointSize > 0)
            css << "font-size:" + QString::number(look.pointSize) + "pt;";
        else if (look.pixelSize > 0)
            css << "font-size:" + QString::number(look.pixelSize) + "px;";
        if (look.weight >= 0)
            css << "font-weight:" + QString::number(look.weight) + u';';
        if (look.italic)
            css << QStringLiteral("font-style:italic;");
        QStringList decorations;
        if (look.underline)
            decorations << QStringLiteral("underline");
        if (look.strikeOut)
            decorations << QStringLiteral("line-through");
        if (look.overline)
            decorations << QStringLiteral("overline");
        if (!decorations.isEmpty())
            css << "text-decoration:" + decorations.join(u' ') + u';';
        if (look.foreground)
            css << "color:" + colourName(*look.foreground) + u';';
        if (look.background)
            css << "background-color:" + colourName(*look.background) + u';';
        if (look.verticalAlignment == QTextCharFormat::AlignSuperScript)
            css << QStringLiteral("vertical-align:super;");
        else if (look.verticalAlignment == QTextCharFormat::AlignSubScript)
            css << QStringLiteral("vertical-align:sub;");
        if (css.isEmpty())
            return {};
        return {"<span" + styleAttribute(css) + u'>', QStringLiteral("</span>")};
    }

    static SpanTags htmlTags(const TextLook& look)
    {
        // Closing tags are prepended, so they close in reverse order: red bold italic text opens
        // font, b, i and closes i, b, font.
        SpanTags tags;
        QStringList closing;
        QString font;
        if (!look.families.isEmpty())
            font += " face=\"" + attributeText(look.families.join(u',')) + u'"';
        if (look.pointSize > 0)
            font += " size=\"" + QString::number(htmlFontSize(look.pointSize)) + u'"';
        if (look.foreground)
            font += " color=\"" + colourName(*look.foreground) + u'"';
        if (!font.isEmpty()) {
            tags.open += "<font" + font + u'>';
            closing.prepend(QStringLiteral("</font>"));
        }
        auto tag = [&](bool on, const char* name) {
            if (!on)
                return;
            tags.open += u'<' + QString::fromLatin1(name) + u'>';
            closing.prepend("</" + QString::fromLatin1(name) + u'>');
        };
        tag(look.bold, "b");
        tag(look.italic, "i");
        tag(look.underline, "u");
        tag(look.strikeOut, "strike");
        tag(look.verticalAlignment == QTextCharFormat::AlignSuperScript, "sup");
        tag(look.verticalAlignment == QTextCharFormat::AlignSubScript, "sub");
        tags.close = closing.join(QString());
        return tags;
    }

    // Text content: markup characters escaped, characters XML forbids dropped,
    // runs of blanks kept (a browser would fold them into one). Characters
    // that stand for themselves go out in runs.
    void appendText(QStringView text)
    {
        const qsizetype size = text.size();
        // run is where the current stretch of characters that need no change began; flush copies
        // it in one append.
        qsizetype run = 0;
        auto flush = [&](qsizetype end) {
            if (end > run)
                m_out.append(text.constData() + run, end - run);
        };
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = text[i];
            const char16_t u = c.unicode();
            // Fast path: characters above '>' and below the surrogates stay in the run, except the
            // two separators.
            if (u > u'>' && u < 0xD800 && u != kLineSeparator && u != QChar::ParagraphSeparator) {
                m_lastWasSpace = false;
                continue;
            }
            // A complete surrogate pair stays in the run; a lone half falls through and is
            // dropped.
            if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
                ++i;
                m_lastWasSpace = false;
                continue;
            }
            // Characters from the private use area upward stay, except the two XML forbids and
            // Qt's frame and object marks.
            if (u >= 0xE000 && u != 0xFFFE && u != 0xFFFF && u != kFrameStart && u != kFrameEnd
                && u != kObjectReplacement) {
                m_lastWasSpace = false;
                continue;
            }
            // A single space after visible text stays plain; a space at the start or after another
            // blank becomes &#160; so a browser neither drops nor folds it: "a   b" gives "a
            // &#160;&#160;b".
            if (u == u' ' && !m_lastWasSpace) {
                m_lastWasSpace = true;
                continue;
            }
            // Printable ASCII other than the markup characters stays in the run.
            if (u > u' ' && u < 0xD800 && u != u'&' && u != u'<' && u != u'>' && u != u'"' && u != kLineSeparator
                && u != QChar::ParagraphSeparator) {
                m_lastWasSpace = false;
                continue;
            }
            if (u == u'\t') {
                m_lastWasSpace = false;
                continue;
            }
            // Every other character ends the run, which is copied, and is then replaced or
            // dropped.
            flush(i);
            run = i + 1;
            switch (u) {
            case u'&':
                m_out += "&amp;";
                break;
            case u'<':
                m_out += "&lt;";
                break;
            case u'>':
                m_out += "&gt;";
                break;
            case u'"':
                m_out += "&quot;";
                break;
            case kLineSeparator:
            case QChar::ParagraphSeparator:
                // A separator becomes br and counts as a blank, so a space right after it becomes
                // &#160;.
                m_out += "<br />";
                m_lastWasSpace = true;
                continue;
            case u' ':
                m_out += QStringLiteral("&#160;");
                m_lastWasSpace = true;
                continue;
            default:
                // Dropped: a lone surrogate half, a control character, or a
                // character XML forbids or Qt uses for its own marks.
                continue;
            }
            // Entities are visible text, so a space after one stays plain.
            m_lastWasSpace = false;
        }
        // The run left at the end of the text.
        flush(size);
    }

    void writeImage(const QTextImageFormat& format)
    {
        const QString name = format.name();
        // URIs are cached per picture name, failures as empty strings, so a picture shown many
        // times is encoded once.
        auto cached = m_dataUris.constFind(name);
        if (cached == m_dataUris.constEnd()) {
            QString uri;
            const auto picture = m_pictures.constFind(name);
            if (picture != m_pictures.constEnd())
                uri = m_pictureSource(*picture);
            cached = m_dataUris.insert(name, uri);
        }
        // A name missing from the picture table, or a picture the source cannot turn into a URI,
        // gives no img.
        if (cached->isEmpty())
            return;
        m_out += "<img src=\"" + attributeText(*cached) + "\" alt=\"\"";
        // Width and height are written only when the format sets them above zero, rounded to whole
        // pixels.
        if (format.width() > 0)
            m_out += " width=\"" + QString::number(qRound(format.width())) + u'"';
        if (format.height() > 0)
            m_out += " height=\"" + QString::number(qRound(format.height())) + u'"';
        m_out += " />";
        m_lastWasSpace = false;
    }

    void writeTable(QTextTable* table)
    {
        const QTextTableFormat format = table->format();
        m_out += "<table";
        // In CSS mode cell padding goes on each cell rather than on the table; plain mode uses the
        // table attributes border, cellspacing and cellpadding.
        if (m_useCss) {
            QStringList css;
            if (format.border() > 0)
                css << "border-style:solid;" + (" border-width:" + px(format.border()) + u';');
            else
                css << QStringLiteral("border-style:none;");
            if (visibleBrush(format.borderBrush()))
                css << "border-color:" + colourName(format.borderBrush().color()) + u';';
            css << "border-spacing:" + px(format.cellSpacing()) + u';';
            if (visibleBrush(format.background()))
                css << "background-color:" + colourName(format.background().color()) + u';';
            // Percentage widths keep their raw number, 50 giving width:50%; any other width type
            // writes nothing.
            if (format.width().type() == QTextLength::PercentageLength)
                css << "width:" + QString::number(format.width().rawValue()) + "%;";
            else if (format.width().type() == QTextLength::FixedLength)
                css << "width:" + px(format.width().rawValue()) + u';';
            m_out += styleAttribute(css);
        } else {
            m_out += " border=\"" + QString::number(qRound(format.border())) + u'"';
            m_out += " cellspacing=\"" + QString::number(qRound(format.cellSpacing())) + u'"';
            m_out += " cellpadding=\"" + QString::number(qRound(format.cellPadding())) + u'"';
            if (visibleBrush(format.background()))
                m_out += " bgcolor=\"" + colourName(format.background().color()) + u'"';
            if (format.width().type() == QTextLength::PercentageLength)
                m_out += " width=\"" + QString::number(format.width().rawValue()) + "%\"";
            else if (format.width().type() == QTextLength::FixedLength)
                m_out += " width=\"" + QString::number(qRound(format.width().rawValue())) + u'"';
        }
        m_out += ">\n";
        for (int row = 0; row < table->rows(); ++row) {
            m_out += "<tr>\n";
            // Columns covered by a span are visited but skipped, since the cell found there starts
            // elsewhere.
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // A spanned cell is written once, where it starts.
                if (!cell.isValid() || cell.row() != row || cell.column() != column)
                    continue;
                // Rows before headerRowCount become th cells.
                writeCell(cell, row < format.headerRowCount(), format);
            }
            m_out += "</tr>\n";
        }
        m_out += "</table>\n";
    }

    void writeCell(const QTextTableCell& cell, bool header, const QTextTableFormat& table)
    {
        const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
        m_out += u'<' + tag;
        if (cell.rowSpan() > 1)
            m_out += " rowspan=\"" + QString::number(cell.rowSpan()) + u'"';
        if (cell.columnSpan() > 1)
            m_out += " colspan=\"" + QString::number(cell.columnSpan()) + u'"';
        // The cell's background comes from its character format.
        const QTextCharFormat format = cell.format();
        if (m_useCss) {
            QStringList css;
            css << "padding:" + px(table.cellPadding()) + u';';
            if (table.border() > 0)
                css << "border:" + px(table.border()) + " solid;";
            if (visibleBrush(format.background()))
                css << "background-color:" + colourName(format.background().color()) + u';';
            m_out += styleAttribute(css);
        } else if (visibleBrush(format.background())) {
            m_out += " bgcolor=\"" + colourName(format.background().color()) + u'"';
        }
        m_out += u'>';
        // A cell nobody typed in stays empty rather than getting a blank line.
        const bool blank = cell.firstCursorPosition().block() == cell.lastCursorPosition().block()
            && cell.firstCursorPosition().block().length() <= 1;
        // A cell with content is a nested flow, so it may hold paragraphs, lists and tables of its
        // own.
        if (!blank) {
            m_out += u'\n';
            writeFlow(cell.begin());
        }
        m_out += "</" + tag + ">\n";
    }

    // A reference: the document must outlive the writer.
    const QTextDocument& m_document;
    const bool m_useCss;
    const bool m_markersAsText;
    // A reference: the picture table must outlive the writer.
    const QHash<QString, CardPicture>& m_pictures;
    const HtmlPictureSource m_pictureSource;
    const QFont m_base;
    QString m_out;
    // Carried across the fragments of a block so blanks are judged across format changes;
    // writeInlines resets it for each block.
    bool m_lastWasSpace = true;
    // Picture name to URI, empty for a picture that could not be given one.
    QHash<QString, QString> m_dataUris;
    // Block format index to its attribute text, filled only for blocks without extra indent.
    QHash<int, QString> m_blockAttributes;
    // Character format index to its span tags, built for the mode of this writer.
    QHash<int, SpanTags> m_spanTags;
};

QHash<QString, CardPicture> pictureTable(const QList<CardPicture>& pictures)
{
    QHash<QString, CardPicture> table;
    // A later picture with the same name replaces the earlier one.
    for (const CardPicture& picture : pictures)
        table.insert(picture.name, picture);
    return table;
}

}  // namespace

QString renderHtmlBody(const QTextDocument& document, const QList<CardPicture>& pictures,
                       const HtmlPictureSource& pictureSource)
{
    // Body content only, always in CSS mode with real list elements, using the caller's picture
    // source; there is no exception handling here.
    return XhtmlWriter(document, true, false, pictureTable(pictures), pictureSource).writeFlow();
}

QString htmlFontStyle(const QFont& font)
{
    // Escaped for an attribute value, with no style="..." around it.
    return XhtmlWriter::bodyStyleOf(font);
}

QString renderCardHtml(const QTextDocument& document, const QString& title, bool useCss, bool markersAsText,
                       QString* error)
{
    try {
        // Pictures come from the document itself; any std::exception while rendering gives an
        // empty result and the fixed error text in *error when error is given.
        const QHash<QString, CardPicture> pictures = pictureTable(CardDocument::picturesOf(document));
        return XhtmlWriter(document, useCss, markersAsText, pictures).write(title);
    } catch (const std::exception&) {
        if (error)
            *error = QString::fromLatin1(kCardHtmlRenderError);
        return {};
    }
}

QString renderCardHtml(const QByteArray& cardB, const QString& title, bool useCss, bool markersAsText, QString* error)
{
    try {
        // Decoding and rebuilding the text document are inside the try, so a std::exception from
        // either is reported like a rendering failure.
        const CardDocument card = CardDocument::decode(cardB);
        CardTextDocument document;
        card.toTextDocument(document);
        const QHash<QString, CardPicture> pictures = pictureTable(card.pictures);
        return XhtmlWriter(document, useCss, markersAsText, pictures).write(title);
    } catch (const std::exception&) {
        if (error)
            *error = QString::fromLatin1(kCardHtmlRenderError);
        return {};
    }
}

}  // namespace brevann
