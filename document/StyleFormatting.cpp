/*
 * Turns a StyleTemplate into direct formatting on a cursor's text, and reads one back. Text
 * changes go through changeSelectedRuns with a lambda that maps each old character format to its
 * new one. Paragraph changes go through changeSelectedParagraphs with a lambda that edits a block
 * format in place. normalText and keepAnchor build the replacement formats used when clearing.
 * apply, clearFormat and formatNewDocument wrap their steps in one edit block, so each is a single
 * undo step, and styleAt and describe both read the formats at firstOf's position.
 */
#include "document/StyleFormatting.h"

#include "document/SelectionFormats.h"

#include <QFont>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace brevann {

namespace {

// Keeps a link a link when the rest of the text format is replaced.
void keepAnchor(const QTextCharFormat& from, QTextCharFormat& to)
{
    // A format with no anchor leaves the target untouched, so a plain run gains no link
    // properties.
    if (!from.isAnchor())
        return;
    to.setAnchor(true);
    to.setAnchorHref(from.anchorHref());
    to.setAnchorNames(from.anchorNames());
}

// Builds a whole replacement format rather than a merge: it starts from the normal style's
// properties alone, so anything else the old run had (sub- or superscript, hiding, a colour the
// normal style lacks) is gone, and only the link is carried over.
QTextCharFormat normalText(const QTextCharFormat& old, const StyleTemplate& normal)
{
    QTextCharFormat f = normal.charFormat();
    // An empty brush in a fresh format means "none" already.
    f.clearProperty(QTextFormat::ForegroundBrush);
    // Removing both brushes and setting them back only for valid colours means a normal style
    // without colours leaves no brush property at all.
    f.clearProperty(QTextFormat::BackgroundBrush);
    if (normal.textColor.isValid())
        f.setForeground(normal.textColor);
    if (normal.backColor.isValid())
        f.setBackground(normal.backColor);
    keepAnchor(old, f);
    return f;
}

// Only the horizontal bits count: Leading, Absolute or no bits at all (alignment 0) read as
// "left", and Trailing reads as "right" whatever the layout direction.
QString alignmentName(Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignJustify)
        return QStringLiteral("justified");
    if (h & Qt::AlignHCenter)
        return QStringLiteral("centred");
    if (h & (Qt::AlignRight | Qt::AlignTrailing))
        return QStringLiteral("right");
    return QStringLiteral("left");
}

}  // namespace

void StyleFormatting::apply(QTextCursor& cursor, const StyleTemplate& style)
{
    // A template with neither part still opens and closes an empty edit block.
    cursor.beginEditBlock();
    if (style.hasText)
        applyText(cursor, style);
    if (style.hasParagraph)
        applyParagraph(cursor, style);
    cursor.endEditBlock();
}

void StyleFormatting::applyText(QTextCursor& cursor, const StyleTemplate& style)
{
    const QTextCharFormat change = style.charFormat();
    changeSelectedRuns(
        cursor, [&](const QTextCharFormat& old) { return mergedFormat(old, change); }, true);
}

void StyleFormatting::applyParagraph(QTextCursor& cursor, const StyleTemplate& style)
{
    const QTextBlockFormat change = style.blockFormat();
    // QTextFormat::merge lets the template's properties win where both set one, so alignment,
    // margins, indent and line height are replaced while properties the template never sets, such
    // as the block's object index, stay.
    changeSelectedParagraphs(cursor, [&](QTextBlockFormat& f) { f.merge(change); });
}

void StyleFormatting::clearTextFormat(QTextCursor& cursor, const StyleTemplate& normal)
{
    changeSelectedRuns(
        cursor, [&](const QTextCharFormat& old) { return normalText(old, normal); }, true);
}

void StyleFormatting::clearFormat(QTextCursor& cursor, const StyleTemplate& normal)
{
    cursor.beginEditBlock();
    clearTextFormat(cursor, normal);
    const QTextBlockFormat paragraph = normal.blockFormat();
    // Unlike applyParagraph, this replaces the block format outright, so every property except the
    // two restored below is lost.
    changeSelectedParagraphs(cursor, [&](QTextBlockFormat& f) {
        const QTextBlockFormat old = f;
        f = paragraph;
        // The list (or table cell) a paragraph belongs to is kept by index.
        if (old.objectIndex() >= 0)
            f.setObjectIndex(old.objectIndex());
        // The indent level is copied only when the old format set one, so an unindented paragraph
        // gains no explicit indent property.
        if (old.hasProperty(QTextFormat::BlockIndent))
            f.setIndent(old.indent());
    });
    cursor.endEditBlock();
}

void StyleFormatting::formatNewDocument(QTextDocument& document, const StyleTemplate& normal)
{
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.beginEditBlock();
    // Nested inside the outer edit block; Qt merges nested edit blocks, so the clearing and the
    // block formats set below undo together.
    clearFormat(cursor, normal);
    // An empty paragraph keeps its typing format as the block's own
    // character format, which is what the card's first words are typed in.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor c(block);
        // Built from the block's old character format, so a link on it survives through
        // keepAnchor.
        c.setBlockCharFormat(normalText(block.charFormat(), normal));
    }
    cursor.endEditBlock();
}

namespace {

// The caret itself, or the start of the selection just after its first
// character.
QTextCursor firstOf(const QTextCursor& cursor)
{
    // Without a selection, charFormat() is already the format of the character before the caret,
    // which is what typing continues with.
    if (!cursor.hasSelection())
        return cursor;
    QTextCursor c(cursor);
    c.setPosition(cursor.selectionStart());
    // QTextCursor::charFormat() reports the character before the position, so one step forward
    // gives the first selected character's format.
    c.movePosition(QTextCursor::NextCharacter);
    // When the selection starts at the end of a paragraph, the step crosses into the next block,
    // and the start position is used unchanged. For example, with a five-character first block, a
    // selection from 5 steps to 6 in block two, so c goes back to 5.
    if (c.block() != cursor.document()->findBlock(cursor.selectionStart()))
        c.setPosition(cursor.selectionStart());
    return c;
}

}  // namespace

StyleTemplate StyleFormatting::styleAt(const QTextCursor& cursor, const QString& name)
{
    const QTextCursor c = firstOf(cursor);
    // A cursor with no document falls back to a default QFont, which fromFormats uses for a
    // missing family or size.
    const QFont documentFont = c.document() ? c.document()->defaultFont() : QFont();
    return StyleTemplate::fromFormats(name, c.charFormat(), c.blockFormat(), documentFont);
}

QString StyleFormatting::describe(const QTextCursor& cursor)
{
    // The link is read from this position's own format, because the template built by styleAt has
    // no field for one.
    const QTextCursor first = firstOf(cursor);
    const QTextCharFormat text = first.charFormat();
    const QTextBlockFormat paragraph = first.blockFormat();
    const StyleTemplate s = styleAt(cursor, QString());
    QStringList look;
    if (s.bold)
        look << QStringLiteral("bold");
    if (s.italic)
        look << QStringLiteral("italic");
    if (s.underline)
        look << QStringLiteral("underline");
    if (s.strikeOut)
        look << QStringLiteral("strike out");
    if (look.isEmpty())
        look << QStringLiteral("regular");
    QStringList lines;
    // For example "Font: Arial, 10 pt, bold, italic"; when none of the four flags is set, the list
    // reads "regular".
    lines << QStringLiteral("Font: %1, %2 pt, %3").arg(s.fontFamily).arg(s.pointSize).arg(look.join(", "));
    lines << QStringLiteral("Text colour: %1").arg(s.textColor.isValid() ? s.textColor.name() : "automatic");
    lines << QStringLiteral("Text background: %1").arg(s.backColor.isValid() ? s.backColor.name() : "none");
    if (text.isAnchor())
        lines << QStringLiteral("Link: %1").arg(text.anchorHref());
    lines << QStringLiteral("Alignment: %1").arg(alignmentName(paragraph.alignment()));
    lines << QStringLiteral("Indents: left %1, right %2, first line %3")
                 .arg(s.leftIndent)
                 .arg(s.rightIndent)
                 .arg(s.firstIndent);
    lines << QStringLiteral("Spacing: before %1, after %2").arg(s.spaceBefore).arg(s.spaceAfter);
    // A percentage: 100 for single spacing, which is also what a paragraph with a non-proportional
    // line height shows.
    lines << QStringLiteral("Line spacing: %1%").arg(s.lineSpacing);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace brevann
