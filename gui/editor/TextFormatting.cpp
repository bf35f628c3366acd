/*
 * Applies character and paragraph formatting through a QTextCursor. Character changes go through
 * forEachRun: its lambda gets each run's current format and returns only the properties to change,
 * which mergedFormat folds into the run via changeSelectedRuns. Paragraph changes hand
 * changeSelectedParagraphs a lambda that edits each touched block format in place. Lists, rules,
 * page breaks, links and fields are built with direct cursor edits, most wrapped in one edit block
 * so they undo in one step. Hidden text is a tiny point size plus a transparent colour, recognised
 * by the size alone.
 */
#include "gui/editor/TextFormatting.h"

#include "document/SelectionFormats.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <functional>

namespace brevann {

namespace {

// Hidden text keeps its characters (search and export still see them) but
// is drawn invisibly and takes almost no room. Its size marks it: Qt keeps
// no "hidden" property through HTML, but it keeps a size no one types.
constexpr qreal kHiddenPointSize = 0.1;

// Must stay ascending: growFont scans it forwards for the next larger size and backwards for the
// next smaller.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A format with no size, or a non-positive one, takes the document's default font size, or 10
// points without a document; hidden text reports 0.1.
qreal pointSizeOf(const QTextCharFormat& format, const QTextDocument* document)
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    return document ? document->defaultFont().pointSizeF() : 10.0;
}

bool has(const QTextCharFormat& f, CharToggle what)
{
    switch (what) {
    case CharToggle::Bold:
        // Any weight from Bold up counts, so a heavier weight reads as bold too.
        return f.fontWeight() >= QFont::Bold;
    case CharToggle::Italic:
        return f.fontItalic();
    case CharToggle::Underline:
        return f.fontUnderline();
    case CharToggle::StrikeOut:
        return f.fontStrikeOut();
    case CharToggle::Overline:
        return f.fontOverline();
    case CharToggle::AllCapitals:
        return f.fontCapitalization() == QFont::AllUppercase;
    case CharToggle::Subscript:
        return f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    case CharToggle::Superscript:
        return f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    case CharToggle::Hidden:
        // Only an explicit size at or below 0.1 points counts as hidden.
        return f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() <= kHiddenPointSize;
    }
    return false;
}

QTextCharFormat change(CharToggle what, bool on, const QTextCharFormat& current, const QTextDocument* document)
{
    // Starts empty and gets only the one property, so merging it into a run leaves every other
    // property of that run as it was.
    QTextCharFormat f;
    switch (what) {
    case CharToggle::Bold:
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case CharToggle::Italic:
        f.setFontItalic(on);
        break;
    case CharToggle::Underline:
        f.setFontUnderline(on);
        break;
    case CharToggle::StrikeOut:
        f.setFontStrikeOut(on);
        break;
    case CharToggle::Overline:
        f.setFontOverline(on);
        break;
    case CharToggle::AllCapitals:
        f.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase);
        break;
    case CharToggle::Subscript:
        f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        break;
    case CharToggle::Superscript:
        f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        break;
    case CharToggle::Hidden:
        if (on) {
            f.setFontPointSize(kHiddenPointSize);
            f.setForeground(QColor(Qt::transparent));
        } else if (has(current, CharToggle::Hidden)) {
            // Reached only when turning Hidden off on text that is hidden; on other text nothing
            // is set and the run keeps its own size. The text gets the document's default size,
            // not the size it had before hiding, which is not kept, and an empty brush in place of
            // the transparent colour.
            f.setFontPointSize(document ? document->defaultFont().pointSizeF() : 10.0);
            f.setForeground(QBrush());
        }
        break;
    }
    return f;
}

// Calls change once per run of equally formatted selected text with that
// run's format; the returned properties are merged into the run. Without a
// selection the caret's typing format is changed.
void forEachRun(QTextCursor& cursor, const std::function<QTextCharFormat(const QTextCharFormat&)>& change)
{
    changeSelectedRuns(
        cursor, [&](const QTextCharFormat& old) { return mergedFormat(old, change(old)); }, false);
}

}  // namespace

bool TextFormatting::isOn(const QTextCursor& cursor, CharToggle what)
{
    if (!cursor.hasSelection())
        return has(cursor.charFormat(), what);
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* document = cursor.document();
    // Every fragment overlapping the selection must have the property, and one without it makes
    // the answer false. The overlap test is half-open: with a selection from 5 to 8, a fragment
    // from 0 to 5 is not counted. A selection covering only a paragraph break overlaps no fragment
    // and reads as on.
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() < end && f.position() + f.length() > start && !has(f.charFormat(), what))
                return false;
        }
    }
    return true;
}

void TextFormatting::setOn(QTextCursor& cursor, CharToggle what, bool on)
{
    const QTextDocument* document = cursor.document();
    forEachRun(cursor, [&](const QTextCharFormat& current) { return change(what, on, current, document); });
}

void TextFormatting::toggle(QTextCursor& cursor, CharToggle what)
{
    // A mixed selection is not on, so toggling turns the property on everywhere.
    setOn(cursor, what, !isOn(cursor, what));
}

void TextFormatting::growFont(QTextCursor& cursor, bool larger)
{
    const QTextDocument* document = cursor.document();
    forEachRun(cursor, [&](const QTextCharFormat& current) {
        const qreal size = pointSizeOf(current, document);
        // When no list size lies beyond the current one, the result is 72 going up or 8 going
        // down. A 13-point run becomes 14 going up and 12 going down; a 0.1-point hidden run
        // becomes 8 going up.
        int next = larger ? kSizes[std::size(kSizes) - 1] : kSizes[0];
        if (larger) {
            for (int s : kSizes)
                if (s > size) {
                    next = s;
                    break;
                }
        } else {
            for (auto it = std::rbegin(kSizes); it != std::rend(kSizes); ++it)
                if (*it < size) {
                    next = *it;
                    break;
                }
        }
        QTextCharFormat f;
        f.setFontPointSize(next);
        return f;
    });
}

void TextFormatting::growFontByPoint(QTextCursor& cursor, int points)
{
    const QTextDocument* document = cursor.document();
    forEachRun(cursor, [&](const QTextCharFormat& current) {
        QTextCharFormat f;
        // The result stays within 1 and 1638 points: a 2-point run shrunk by 3 ends at 1.
        f.setFontPointSize(std::clamp(pointSizeOf(current, document) + points, 1.0, 1638.0));
        return f;
    });
}

void TextFormatting::setFont(QTextCursor& cursor, const QFont& font)
{
    QTextCharFormat f;
    // Only the properties the given font explicitly sets go into the format, so a font with just a
    // family changes each run's family and keeps its size.
    f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    forEachRun(cursor, [&](const QTextCharFormat&) { return f; });
}

QFont TextFormatting::font(const QTextCursor& cursor)
{
    QFont font = cursor.charFormat().font();
    // Without an explicit size in the caret's format, the reported size is the document default,
    // the size such text is drawn in.
    if (!cursor.charFormat().hasProperty(QTextFormat::FontPointSize) && cursor.document())
        font.setPointSizeF(cursor.document()->defaultFont().pointSizeF());
    return font;
}

void TextFormatting::setTextColor(QTextCursor& cursor, const QColor& color)
{
    forEachRun(cursor, [&](const QTextCharFormat&) {
        QTextCharFormat f;
        f.setForeground(color.isValid() ? QBrush(color) : QBrush());
        return f;
    });
}

void TextFormatting::setTextBackground(QTextCursor& cursor, const QColor& color)
{
    forEachRun(cursor, [&](const QTextCharFormat&) {
        QTextCharFormat f;
        f.setBackground(color.isValid() ? QBrush(color) : QBrush());
        return f;
    });
}

void TextFormatting::setAlignment(QTextCursor& cursor, Qt::Alignment alignment)
{
    // AlignAbsolute makes left and right mean the page's left and right even in right-to-left
    // paragraphs; alignment() strips it so callers compare plain flags.
    changeSelectedParagraphs(cursor, [&](QTextBlockFormat& f) { f.setAlignment(alignment | Qt::AlignAbsolute); });
}

Qt::Alignment TextFormatting::alignment(const QTextCursor& cursor)
{
    return cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
}

void TextFormatting::changeParagraphs(QTextCursor& cursor, const std::function<void(QTextBlockFormat&)>& change)
{
    changeSelectedParagraphs(cursor, change);
}

void TextFormatting::indent(QTextCursor& cursor, int steps)
{
    // Indent 1 with steps -3 ends at 0.
    changeSelectedParagraphs(cursor, [&](QTextBlockFormat& f) { f.setIndent(std::max(0, f.indent() + steps)); });
}

void TextFormatting::setLineSpacing(QTextCursor& cursor, LineSpacing spacing)
{
    // Single, and any other value, gives 100 per cent.
    const int percent = spacing == LineSpacing::Double ? 200 : spacing == LineSpacing::OneAndHalf ? 150 : 100;
    changeSelectedParagraphs(
        cursor, [&](QTextBlockFormat& f) { f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight); });
}

LineSpacing TextFormatting::lineSpacing(const QTextCursor& cursor)
{
    const QTextBlockFormat f = cursor.blockFormat();
    // Any kind of line height other than proportional reads as Single; a proportional 175 reads as
    // OneAndHalf and 120 as Single.
    if (f.lineHeightType() != QTextBlockFormat::ProportionalHeight)
        return LineSpacing::Single;
    if (f.lineHeight() >= 200)
        return LineSpacing::Double;
    return f.lineHeight() >= 150 ? LineSpacing::OneAndHalf : LineSpacing::Single;
}

void TextFormatting::setDirection(QTextCursor& cursor, Qt::LayoutDirection direction)
{
    changeSelectedParagraphs(cursor, [&](QTextBlockFormat& f) { f.setLayoutDirection(direction); });
}

void TextFormatting::setParagraphBackground(QTextCursor& cursor, const QColor& color)
{
    changeSelectedParagraphs(cursor, [&](QTextBlockFormat& f) {
        if (color.isValid())
            f.setBackground(color);
        else
            f.clearBackground();
    });
}

void TextFormatting::toggleList(QTextCursor& cursor, QTextListFormat::Style style)
{
    // The same style removes the list; another style, or no list yet, goes to setList, which
    // restyles the list the caret is in rather than making a second one.
    setList(cursor, listStyle(cursor) == style ? QTextListFormat::ListStyleUndefined : style);
}

void TextFormatting::setList(QTextCursor& cursor, QTextListFormat::Style style)
{
    cursor.beginEditBlock();
    // Walks from the paragraph holding the selection start through the one holding its end, taking
    // each out of its list and setting its own indent to 0; the isValid test stops the walk at the
    // document's end.
    if (style == QTextListFormat::ListStyleUndefined) {
        QTextDocument* document = cursor.document();
        const QTextBlock first = document->findBlock(cursor.selectionStart());
        const QTextBlock last = document->findBlock(cursor.selectionEnd());
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            if (QTextList* l = block.textList())
                l->remove(block);
            QTextCursor c(block);
            QTextBlockFormat f = block.blockFormat();
            f.setIndent(0);
            c.setBlockFormat(f);
            if (block == last)
                break;
        }
    } else if (QTextList* list = cursor.currentList()) {
        QTextListFormat f = list->format();
        f.setStyle(style);
        list->setFormat(f);
    } else {
        QTextListFormat f;
        f.setStyle(style);
        // The new list sits one indent step deeper than the caret's paragraph.
        f.setIndent(cursor.blockFormat().indent() + 1);
        cursor.createList(f);
    }
    cursor.endEditBlock();
}

QTextListFormat::Style TextFormatting::listStyle(const QTextCursor& cursor)
{
    const QTextList* list = cursor.currentList();
    return list ? list->format().style() : QTextListFormat::ListStyleUndefined;
}

void TextFormatting::insertHorizontalLine(QTextCursor& cursor)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Splitting mid-paragraph gives the rule a paragraph of its own. setBlockFormat then replaces,
    // not merges, the format, and insertBlock(plain) moves any text after the caret into a new
    // paragraph with the old format, so the rule's paragraph stays empty and the text continues
    // below it unchanged.
    if (cursor.positionInBlock() > 0)
        cursor.insertBlock();
    // Qt draws a rule for a paragraph that asks for one and keeps it as <hr>.
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    QTextBlockFormat plain = cursor.blockFormat();
    cursor.setBlockFormat(rule);
    cursor.insertBlock(plain);
    cursor.endEditBlock();
}

void TextFormatting::insertPageBreak(QTextCursor& cursor)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    QTextBlockFormat f = cursor.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // The new paragraph, holding the text after the caret, gets the forced break; the paragraph
    // before keeps its own format.
    cursor.insertBlock(f);
    cursor.endEditBlock();
}

void TextFormatting::dropCopiedPageBreak(QTextCursor& cursor)
{
    const QTextBlock block = cursor.block();
    const QTextBlock before = block.previous();
    // Only when both the caret's paragraph and the one before it force a break is the caret's
    // reset to Auto; the first paragraph of the document, with none before it, is left alone.
    if (!before.isValid() || !(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        || !(before.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        return;
    QTextBlockFormat f = block.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    QTextCursor(block).setBlockFormat(f);
}

void TextFormatting::insertHyperlink(QTextCursor& cursor, const QString& target, const QString& text)
{
    // Built on the caret's format, so the link keeps the surrounding font and only adds the
    // anchor, underline and blue.
    QTextCharFormat f = cursor.charFormat();
    f.setAnchor(true);
    f.setAnchorHref(target);
    f.setFontUnderline(true);
    f.setForeground(QColor(Qt::blue));
    cursor.beginEditBlock();
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(f);
    } else {
        // An empty text inserts the target itself as the visible link text.
        cursor.insertText(text.isEmpty() ? target : text, f);
    }
    // What is typed after the link is plain text again.
    QTextCharFormat after = f;
    after.setAnchor(false);
    after.setAnchorHref(QString());
    after.setFontUnderline(false);
    after.clearForeground();
    // The selection is cleared first so setCharFormat sets only the typing format at the caret,
    // leaving the link's own characters as they are.
    cursor.clearSelection();
    cursor.setCharFormat(after);
    cursor.endEditBlock();
}

QString TextFormatting::fieldTarget(Field field)
{
    // Any field other than PageNumber maps to the page-count target.
    return field == Field::PageNumber ? QStringLiteral("field:page") : QStringLiteral("field:pages");
}

void TextFormatting::insertField(QTextCursor& cursor, Field field)
{
    // Kept so the caret's typing format can be restored after the insert, and what is typed next
    // is not part of the field.
    const QTextCharFormat before = cursor.charFormat();
    QTextCharFormat f = before;
    f.setAnchor(true);
    f.setAnchorHref(fieldTarget(field));
    f.setBackground(QColor(0xE0, 0xE0, 0xE0));
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(field == Field::PageNumber ? QStringLiteral("[Page]") : QStringLiteral("[Pages]"), f);
    cursor.setCharFormat(before);
    cursor.endEditBlock();
}

}  // namespace brevann
