#pragma once

#include <QColor>
#include <QTextCursor>
#include <QTextListFormat>
#include <functional>

namespace brevann {

// Character properties the Format menu switches on and off.
enum class CharToggle { Bold, Italic, Underline, StrikeOut, Overline, AllCapitals, Subscript, Superscript, Hidden };

// Paragraph line spacings offered as commands.
enum class LineSpacing { Single, OneAndHalf, Double };

// The editor's text and paragraph operations, on a cursor of any document:
// nothing here needs a window. A cursor with a selection changes the
// selected text (or every paragraph it touches); one without changes the
// format the next typed text gets (or the caret's paragraph).
class TextFormatting {
public:
    // On when every selected character has it (the caret's format without a
    // selection); a toggle turns it on unless it already is.
    static bool isOn(const QTextCursor& cursor, CharToggle what);
    static void setOn(QTextCursor& cursor, CharToggle what, bool on);
    static void toggle(QTextCursor& cursor, CharToggle what);

    // The next size of the usual list of sizes (8, 9, 10, 11, 12, 14, 16,
    // 18, 20, 22, 24, 26, 28, 36, 48, 72) up or down; by one point. Each
    // piece of a mixed selection grows from its own size.
    static void growFont(QTextCursor& cursor, bool larger);
    static void growFontByPoint(QTextCursor& cursor, int points);
    static void setFont(QTextCursor& cursor, const QFont& font);
    static QFont font(const QTextCursor& cursor);

    // An invalid colour removes the property.
    static void setTextColor(QTextCursor& cursor, const QColor& color);
    static void setTextBackground(QTextCursor& cursor, const QColor& color);

    static void setAlignment(QTextCursor& cursor, Qt::Alignment alignment);
    static Qt::Alignment alignment(const QTextCursor& cursor);
    // One step is one indent unit; never below zero.
    static void indent(QTextCursor& cursor, int steps);
    static void setLineSpacing(QTextCursor& cursor, LineSpacing spacing);
    static LineSpacing lineSpacing(const QTextCursor& cursor);
    static void setDirection(QTextCursor& cursor, Qt::LayoutDirection direction);
    static void setParagraphBackground(QTextCursor& cursor, const QColor& color);
    // Runs change on the format of every paragraph the cursor touches.
    static void changeParagraphs(QTextCursor& cursor, const std::function<void(QTextBlockFormat&)>& change);

    // Makes the touched paragraphs a list of this style, or plain paragraphs
    // again when they already are one of it.
    static void toggleList(QTextCursor& cursor, QTextListFormat::Style style);
    // ListStyleUndefined makes them plain paragraphs.
    static void setList(QTextCursor& cursor, QTextListFormat::Style style);
    static QTextListFormat::Style listStyle(const QTextCursor& cursor);

    // A paragraph of its own holding only a rule.
    static void insertHorizontalLine(QTextCursor& cursor);
    // What follows the caret starts on a new page when printed.
    static void insertPageBreak(QTextCursor& cursor);
    // A paragraph begun with Enter copies the one before it; a page break
    // must not be copied with it, or every new paragraph starts a page.
    static void dropCopiedPageBreak(QTextCursor& cursor);
    // The selection becomes the link text; without one, text (or the
    // target itself) is inserted.
    static void insertHyperlink(QTextCursor& cursor, const QString& target, const QString& text);

    // A place the printout fills with the page's number or the number of
    // pages; on screen it shows its name. It is a link to "field:page" or
    // "field:pages", which the card body keeps like any link.
    enum class Field { PageNumber, PageCount };
    static void insertField(QTextCursor& cursor, Field field);
    static QString fieldTarget(Field field);
};

}  // namespace brevann
