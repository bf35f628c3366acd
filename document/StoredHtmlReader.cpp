#include "document/StoredHtmlReader.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>

#include <initializer_list>
#include <optional>
#include <vector>

namespace brevann {

namespace {

// The pieces of the HTML Qt writes for a document (as of Qt 6), in the
// order they come. Only paragraphs in the default layout are taken: any
// alignment, indent or margin of their own is written otherwise and left to
// Qt's reader, which may fold margins together.
constexpr QStringView kHead =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
    u"<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /><style type=\"text/css\">\n"
    u"p, li { white-space: pre-wrap; }\n"
    u"hr { height: 1px; border-width: 0; }\n"
    u"li.unchecked::marker { content: \"\\2610\"; }\n"
    u"li.checked::marker { content: \"\\2612\"; }\n"
    u"</style></head><body style=\"";
constexpr QStringView kBodyTagEnd = u"\">\n";
// A paragraph's style starts with these; what follows (the paragraph's own
// character look, a background) is read per style like a run's.
constexpr QStringView kParagraph =
    u"<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
    u"text-indent:0px;";
constexpr QStringView kEmptyParagraph =
    u"<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
    u"-qt-block-indent:0; text-indent:0px;";
constexpr QStringView kParagraphEnd = u"</p>";
constexpr QStringView kDocumentEnd = u"</body></html>";
constexpr QStringView kSpanStart = u"<span style=\"";
constexpr QStringView kSpanEnd = u"</span>";
constexpr QStringView kTagEnd = u"\">";
constexpr QStringView kBreak = u"<br />";
constexpr QStringView kImageStart = u"<img src=\"";
constexpr QStringView kImageEnd = u"\" />";

// ---- the HTML taken apart -------------------------------------------------

struct Piece {
    enum Kind { Text, Break, Image };
    Kind kind = Text;
    QString text;  // the text, or the picture's name
    int run = 0;   // index into Parsed::runStyles
};

struct Paragraph {
    bool empty = false;
    QStringView style;  // what follows the fixed start of its style
    std::vector<Piece> pieces;
};

struct Parsed {
    QStringView bodyStyle;
    // A run's style: null outside any span.
    std::vector<QStringView> runStyles;
    std::vector<Paragraph> paragraphs;
};

// True for a character Qt's writer puts into text as it is.
bool isLiteral(char16_t c)
{
    if (c < 0x20)
        return c == u'\t';
    switch (c) {
    case u'<':
    case u'>':
    case u'&':
    case u'"':
    case 0x2028:
    case 0x2029:
    case 0xFFFC:
    case 0xFDD0:
    case 0xFDD1:
    case 0xFEFF:
        return false;
    default:
        return true;
    }
}

// An attribute value as Qt writes styles and picture names here: up to the
// next quote, with nothing that would need decoding.
bool isPlainAttribute(QStringView value)
{
    for (const QChar c : value) {
        if (c == u'<' || c == u'&' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

class Parser {
public:
    explicit Parser(QStringView html) : m_html(html) { }

    bool parse(Parsed& out)
    {
        if (!take(kHead) || !attribute(out.bodyStyle) || !take(kBodyTagEnd))
            return false;
        m_out = &out;
        out.runStyles.push_back(QStringView());
        for (;;) {
            const bool empty = take(kEmptyParagraph);
            if (!empty && !take(kParagraph))
                return false;
            Paragraph& paragraph = out.paragraphs.emplace_back();
            paragraph.empty = empty;
            // Margins of its own may fold into the next paragraph's.
            if (!attribute(paragraph.style) || paragraph.style.contains(u"margin") || !take(kTagEnd))
                return false;
            if (empty ? !take(kBreak) : !content(paragraph, 0))
                return false;
            if (!take(kParagraphEnd))
                return false;
            if (take(kDocumentEnd))
                return m_pos == m_html.size();
            if (!take(u"\n"))
                return false;
        }
    }

private:
    bool startsWith(QStringView piece) const { return m_html.sliced(m_pos).startsWith(piece); }

    bool take(QStringView piece)
    {
        if (!startsWith(piece))
            return false;
        m_pos += piece.size();
        return true;
    }

    // The value up to the next quote (which is left to the caller).
    bool attribute(QStringView& value)
    {
        const qsizetype end = m_html.indexOf(u'"', m_pos);
        if (end < 0)
            return false;
        value = m_html.sliced(m_pos, end - m_pos);
        m_pos = end;
        return isPlainAttribute(value);
    }

    int runIndex(QStringView style)
    {
        for (size_t i = 1; i < m_out->runStyles.size(); ++i) {
            if (m_out->runStyles[i] == style)
                return int(i);
        }
        m_out->runStyles.push_back(style);
        return int(m_out->runStyles.size() - 1);
    }

    // A paragraph's or a span's content, up to its end tag (not taken).
    bool content(Paragraph& paragraph, int run)
    {
        QString text;
        const auto flushText = [&] {
            if (!text.isEmpty())
                paragraph.pieces.push_back({Piece::Text, std::move(text), run});
            text.clear();
        };
        while (m_pos < m_html.size()) {
            const char16_t c = m_html[m_pos].unicode();
            if (c == u'<') {
                if (startsWith(kParagraphEnd) || startsWith(kSpanEnd))
                    break;
                flushText();
                if (take(kBreak)) {
                    paragraph.pieces.push_back({Piece::Break, QString(), run});
                } else if (take(kImageStart)) {
                    QStringView name;
                    if (!attribute(name) || name.isEmpty() || !take(kImageEnd))
                        return false;
                    paragraph.pieces.push_back({Piece::Image, name.toString(), run});
                } else if (run == 0 && take(kSpanStart)) {
                    QStringView style;
                    if (!attribute(style) || !take(kTagEnd))
                        return false;
                    if (!content(paragraph, runIndex(style)) || !take(kSpanEnd))
                        return false;
                } else {
                    return false;
                }
            } else if (c == u'&') {
                if (take(u"&lt;"))
                    text += u'<';
                else if (take(u"&gt;"))
                    text += u'>';
                else if (take(u"&amp;"))
                    text += u'&';
                else if (take(u"&quot;"))
                    text += u'"';
                else
                    return false;
            } else if (QChar::isHighSurrogate(c)) {
                if (m_pos + 1 >= m_html.size() || !m_html[m_pos + 1].isLowSurrogate())
                    return false;
                text += m_html.sliced(m_pos, 2);
                m_pos += 2;
            } else if (isLiteral(c) && !QChar::isLowSurrogate(c)) {
                // A run of ordinary characters goes in at once.
                qsizetype end = m_pos + 1;
                while (end < m_html.size()) {
                    const char16_t next = m_html[end].unicode();
                    if (!isLiteral(next) || QChar::isSurrogate(next))
                        break;
                    ++end;
                }
                text += m_html.sliced(m_pos, end - m_pos);
                m_pos = end;
            } else {
                return false;
            }
        }
        flushText();
        return true;
    }

    QStringView m_html;
    qsizetype m_pos = 0;
    Parsed* m_out = nullptr;
};

// ---- what Qt's reader makes of each style -----------------------------------

// The formats of a paragraph of one style under a body style.
struct BlockLook {
    bool ok = false;
    QTextBlockFormat block;
    QTextCharFormat chars;
};

// The formats of one run style under a body style: its text (line breaks
// take the same) and its pictures (the name is set per picture).
struct RunLook {
    bool ok = false;
    QTextCharFormat text;
    QTextImageFormat image;
};

// Qt's reader over one sample paragraph, made of the pieces given, under a
// body style.
void readSample(QTextDocument& sample, QStringView bodyStyle, std::initializer_list<QStringView> paragraph)
{
    QString html;
    html += kHead;
    html += bodyStyle;
    html += kBodyTagEnd;
    for (const QStringView piece : paragraph)
        html += piece;
    html += kParagraphEnd;
    html += kDocumentEnd;
    sample.setHtml(html);
}

BlockLook learnBlock(QStringView bodyStyle, bool empty, QStringView paragraphStyle)
{
    QTextDocument sample;
    readSample(sample, bodyStyle,
               {empty ? kEmptyParagraph : kParagraph, paragraphStyle, kTagEnd, empty ? kBreak : QStringView(u"x")});
    BlockLook look;
    const QTextBlock block = sample.begin();
    if (sample.blockCount() != 1 || block.text() != (empty ? QStringView() : QStringView(u"x")))
        return look;
    look.block = block.blockFormat();
    look.chars = block.charFormat();
    look.ok = true;
    return look;
}

// The document's own format under a body style.
std::optional<QTextFrameFormat> learnRoot(QStringView bodyStyle)
{
    QTextDocument sample;
    readSample(sample, bodyStyle, {kParagraph, kTagEnd, u"x"});
    return sample.rootFrame()->frameFormat();
}

RunLook learnRun(QStringView bodyStyle, QStringView runStyle)
{
    const bool span = !runStyle.isNull();
    QTextDocument sample;
    readSample(sample, bodyStyle,
               {kParagraph, kTagEnd, span ? kSpanStart : QStringView(), runStyle, span ? kTagEnd : QStringView(), u"x",
                kBreak, u"x", kImageStart, u"n", kImageEnd, span ? kSpanEnd : QStringView()});
    RunLook look;
    const QTextBlock block = sample.begin();
    if (sample.blockCount() != 1 || block.text() != QStringView(u"x\u2028x\uFFFC"))
        return look;
    std::vector<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.push_back(it.fragment());
    // One fragment for the text and the break: they share a format.
    if (fragments.size() != 2 || fragments[0].text() != QStringView(u"x\u2028x"))
        return look;
    const QTextCharFormat image = fragments[1].charFormat();
    if (!image.isImageFormat() || image.toImageFormat().name() != u"n")
        return look;
    look.text = fragments[0].charFormat();
    look.image = image.toImageFormat();
    // Each picture is an object of the document it is in.
    look.image.clearProperty(QTextFormat::ObjectIndex);
    look.ok = true;
    return look;
}

// Learned looks, per thread (the pool reads cards side by side), and never
// more than a few hundred: a file full of distinct styles only costs the
// learning again.
constexpr qsizetype kMaxLooks = 512;

template <typename Look, typename Learn>
const Look& cachedLook(QHash<QString, Look>& cache, const QString& key, Learn learn)
{
    auto known = cache.constFind(key);
    if (known != cache.constEnd())
        return *known;
    if (cache.size() >= kMaxLooks)
        cache.clear();
    return *cache.insert(key, learn());
}

const std::optional<QTextFrameFormat>& rootLook(QStringView bodyStyle)
{
    thread_local QHash<QString, std::optional<QTextFrameFormat>> cache;
    return cachedLook(cache, bodyStyle.toString(), [&] { return learnRoot(bodyStyle); });
}

const BlockLook& blockLook(QStringView bodyStyle, bool empty, QStringView paragraphStyle)
{
    thread_local QHash<QString, BlockLook> cache;
    QString key = bodyStyle.toString();
    key += empty ? u'\x01' : u'\x02';
    key += paragraphStyle;
    return cachedLook(cache, key, [&] { return learnBlock(bodyStyle, empty, paragraphStyle); });
}

const RunLook& runLook(QStringView bodyStyle, QStringView runStyle)
{
    thread_local QHash<QString, RunLook> cache;
    // Outside a span and a span without a style are told apart.
    QString key = bodyStyle.toString();
    key += runStyle.isNull() ? u'\x01' : u'\x02';
    key += runStyle;
    return cachedLook(cache, key, [&] { return learnRun(bodyStyle, runStyle); });
}

}  // namespace

bool StoredHtmlReader::read(const QString& html, QTextDocument& document)
{
    if (!html.startsWith(kHead))
        return false;
    Parsed parsed;
    if (!Parser(html).parse(parsed) || parsed.paragraphs.empty())
        return false;
    std::vector<const BlockLook*> blocks;
    for (const Paragraph& paragraph : parsed.paragraphs) {
        const BlockLook& block = blockLook(parsed.bodyStyle, paragraph.empty, paragraph.style);
        if (!block.ok)
            return false;
        blocks.push_back(&block);
    }
    std::vector<const RunLook*> runs;
    for (const QStringView style : parsed.runStyles) {
        const RunLook& run = runLook(parsed.bodyStyle, style);
        if (!run.ok)
            return false;
        runs.push_back(&run);
    }
    const std::optional<QTextFrameFormat>& root = rootLook(parsed.bodyStyle);

    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (size_t i = 0; i < parsed.paragraphs.size(); ++i) {
        const BlockLook& block = *blocks[i];
        if (i == 0) {
            cursor.setBlockFormat(block.block);
            cursor.setBlockCharFormat(block.chars);
        } else {
            cursor.insertBlock(block.block, block.chars);
        }
        for (const Piece& piece : parsed.paragraphs[i].pieces) {
            const RunLook& run = *runs[size_t(piece.run)];
            switch (piece.kind) {
            case Piece::Text:
                cursor.insertText(piece.text, run.text);
                break;
            case Piece::Break:
                cursor.insertText(QString(QChar::LineSeparator), run.text);
                break;
            case Piece::Image: {
                QTextImageFormat image = run.image;
                image.setName(piece.text);
                cursor.insertImage(image, QTextFrameFormat::InFlow);
                // Qt's reader has the document make its frame right after
                // the first picture; so the pictures' object numbers come
                // out the same.
                document.rootFrame();
                break;
            }
            }
        }
    }
    cursor.endEditBlock();
    // Only now: the document's frame is made when it is first asked for.
    if (root && document.rootFrame()->frameFormat() != *root)
        document.rootFrame()->setFrameFormat(*root);
    document.setUndoRedoEnabled(undo);
    return true;
}

}  // namespace brevann
