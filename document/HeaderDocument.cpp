/*
 * Builds a card title as one paragraph in a header style's look. prepare clears the document and
 * sets font, padding, alignment, direction and wrapping on both the default text option and the
 * one block, then inserts the title in the template's text colour. prepareJoined runs prepare and
 * then paints the band colour onto that block. background and textColor fall back to the palette
 * when the template has no colour.
 */
#include "document/HeaderDocument.h"

#include <QTextCursor>
#include <QTextDocument>

#include "document/ColorConvert.h"

namespace brevann {

void HeaderDocument::prepare(QTextDocument& document, const QString& text, const HeaderStyle& style,
                             Qt::LayoutDirection direction, const QPalette& palette)
{
    document.clear();
    const QFont font = style.font();
    document.setDefaultFont(font);
    // The padding becomes the document margin, so it surrounds the text on every side.
    document.setDocumentMargin(style.padding);
    QTextOption option = document.defaultTextOption();
    option.setAlignment(style.qtAlignment());
    option.setTextDirection(direction);
    // Wrapping anywhere lets a long word without a break still fit the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);

    QTextCursor cursor(&document);
    QTextBlockFormat block;
    block.setAlignment(style.qtAlignment());
    block.setLayoutDirection(direction);
    // Zero block margins keep the layout height at the text plus the padding.
    block.setTopMargin(0);
    block.setBottomMargin(0);
    cursor.setBlockFormat(block);
    QTextCharFormat chars;
    chars.setFont(font);
    chars.setForeground(textColor(style, palette));
    // The block char format also covers the empty block, so an empty title's line takes the
    // template's font.
    cursor.setBlockCharFormat(chars);
    // A title is one paragraph: line breaks that slipped in are shown as blanks.
    QString line = text;
    // A "\r\n" pair becomes two blanks.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    cursor.insertText(line, chars);
}

void HeaderDocument::prepareJoined(QTextDocument& document, const QString& text, const HeaderStyle& style,
                                   Qt::LayoutDirection direction, const QPalette& palette)
{
    prepare(document, text, style, direction, palette);
    const QColor band = colorFromWindows(style.backColor);
    // With "no colour" the paragraph stays unpainted, unlike background(), which falls back to
    // Base.
    if (!band.isValid())
        return;
    QTextCursor cursor(&document);
    QTextBlockFormat format;
    format.setBackground(band);
    // mergeBlockFormat adds only the background and keeps the alignment, direction and margins
    // that prepare set on the document's only block.
    cursor.mergeBlockFormat(format);
}

QColor HeaderDocument::background(const HeaderStyle& style, const QPalette& palette)
{
    const QColor c = colorFromWindows(style.backColor);
    return c.isValid() ? c : palette.color(QPalette::Base);
}

QColor HeaderDocument::textColor(const HeaderStyle& style, const QPalette& palette)
{
    const QColor c = colorFromWindows(style.textColor);
    return c.isValid() ? c : palette.color(QPalette::Text);
}

}  // namespace brevann
