#pragma once

#include <QString>
#include <QTextCursor>

#include "document/StyleTemplate.h"

class QTextDocument;

namespace brevann {

// Style templates on a cursor of any document. With a selection the text
// style changes the selected text and the paragraph style every paragraph
// the selection touches; without one the text style changes what the next
// typed text gets and the paragraph style the caret's paragraph. Pictures
// and other objects in the text keep their own format, and links stay links.
class StyleFormatting {
public:
    // Applies whatever parts the template has.
    static void apply(QTextCursor& cursor, const StyleTemplate& style);
    static void applyText(QTextCursor& cursor, const StyleTemplate& style);
    static void applyParagraph(QTextCursor& cursor, const StyleTemplate& style);

    // The text back to the normal style's text alone: every other character
    // property (colour, sub- and superscript, hiding...) goes.
    static void clearTextFormat(QTextCursor& cursor, const StyleTemplate& normal);
    // The text and its paragraphs back to the normal style; list items stay
    // in their list.
    static void clearFormat(QTextCursor& cursor, const StyleTemplate& normal);

    // A new card's document in the normal style, empty or holding text.
    static void formatNewDocument(QTextDocument& document, const StyleTemplate& normal);

    // The style of the caret's text and paragraph; with a selection, of its
    // first character (the caret's own side may already be the next
    // paragraph).
    static StyleTemplate styleAt(const QTextCursor& cursor, const QString& name);

    // The caret's font and paragraph settings, one "name: value" a line.
    static QString describe(const QTextCursor& cursor);
};

}  // namespace brevann
