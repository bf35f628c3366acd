#include "document/StyleFormatting.h"

#include "document/SelectedParagraphs.h"

#include <QFont>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace brevann {

namespace {

// Pictures, horizontal rules and embedded files are characters whose format
// is the object itself: giving them a text format would drop the object.
bool isObject(const QTextCharFormat& format)
{
    return format.isImageFormat() || format.objectType() != QTextFormat::NoObject;
}

// Keeps a link a link when the rest of the text format is replaced.
void keepAnchor(const QTextCharFormat& from, QTextCharFormat& to)
{
    if (!from.isAnchor())
        return;
    to.setAnchor(true);
    to.setAnchorHref(from.anchorHref());
    to.setAnchorNames(from.anchorNames());
}

// Properties set to an empty brush are removed.
QTextCharFormat merged(QTextCharFormat format, const QTextCharFormat& change)
{
    const auto properties = change.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const bool brush = it.key() == QTextFormat::ForegroundBrush || it.key() == QTextFormat::BackgroundBrush;
        if (brush && it.value().value<QBrush>().style() == Qt::NoBrush)
            format.clearProperty(it.key());
        else
            format.setProperty(it.key(), it.value());
    }
    return format;
}

using RunChange = std::function<QTextCharFormat(const QTextCharFormat&)>;

// Changes each run of equally formatted selected text, or the typing format
// when nothing is selected.
void changeRuns(QTextCursor& cursor, const RunChange& change)
{
    if (!cursor.hasSelection()) {
        cursor.setCharFormat(change(cursor.charFormat()));
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* document = cursor.document();
    struct Run {
        int from, to;
        QTextCharFormat format;
    };
    QList<Run> runs;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to && !isObject(fragment.charFormat()))
                runs.append({from, to, fragment.charFormat()});
        }
    }
    cursor.beginEditBlock();
    for (const Run& run : runs) {
        QTextCursor piece(document);
        piece.setPosition(run.from);
        piece.setPosition(run.to, QTextCursor::KeepAnchor);
        piece.setCharFormat(change(run.format));
    }
    cursor.endEditBlock();
}

QTextCharFormat normalText(const QTextCharFormat& old, const StyleTemplate& normal)
{
    QTextCharFormat f = normal.charFormat();
    // An empty brush in a fresh format means "none" already.
    f.clearProperty(QTextFormat::ForegroundBrush);
    f.clearProperty(QTextFormat::BackgroundBrush);
    if (normal.textColor.isValid())
        f.setForeground(normal.textColor);
    if (normal.backColor.isValid())
        f.setBackground(normal.backColor);
    keepAnchor(old, f);
    return f;
}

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
    changeRuns(cursor, [&](const QTextCharFormat& old) { return merged(old, change); });
}

void StyleFormatting::applyParagraph(QTextCursor& cursor, const StyleTemplate& style)
{
    const QTextBlockFormat change = style.blockFormat();
    changeSelectedParagraphs(cursor, [&](QTextBlockFormat& f) { f.merge(change); });
}

void StyleFormatting::clearTextFormat(QTextCursor& cursor, const StyleTemplate& normal)
{
    changeRuns(cursor, [&](const QTextCharFormat& old) { return normalText(old, normal); });
}

void StyleFormatting::clearFormat(QTextCursor& cursor, const StyleTemplate& normal)
{
    cursor.beginEditBlock();
    clearTextFormat(cursor, normal);
    const QTextBlockFormat paragraph = normal.blockFormat();
    changeSelectedParagraphs(cursor, [&](QTextBlockFormat& f) {
        const QTextBlockFormat old = f;
        f = paragraph;
        // The list (or table cell) a paragraph belongs to is kept by index.
        if (old.objectIndex() >= 0)
            f.setObjectIndex(old.objectIndex());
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
    clearFormat(cursor, normal);
    // An empty paragraph keeps its typing format as the block's own
    // character format, which is what the card's first words are typed in.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor c(block);
        c.setBlockCharFormat(normalText(block.charFormat(), normal));
    }
    cursor.endEditBlock();
}

namespace {

// The caret itself, or the start of the selection just after its first
// character.
QTextCursor firstOf(const QTextCursor& cursor)
{
    if (!cursor.hasSelection())
        return cursor;
    QTextCursor c(cursor);
    c.setPosition(cursor.selectionStart());
    c.movePosition(QTextCursor::NextCharacter);
    if (c.block() != cursor.document()->findBlock(cursor.selectionStart()))
        c.setPosition(cursor.selectionStart());
    return c;
}

}  // namespace

StyleTemplate StyleFormatting::styleAt(const QTextCursor& cursor, const QString& name)
{
    const QTextCursor c = firstOf(cursor);
    const QFont documentFont = c.document() ? c.document()->defaultFont() : QFont();
    return StyleTemplate::fromFormats(name, c.charFormat(), c.blockFormat(), documentFont);
}

QString StyleFormatting::describe(const QTextCursor& cursor)
{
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
    lines << QStringLiteral("Line spacing: %1%").arg(s.lineSpacing);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace brevann
