#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextCursor;

namespace brevann {

// The format painter's own styles: one text style and one paragraph style,
// held apart from the document so that painting never changes the source.
class FormatPainter {
public:
    bool hasStyle() const { return m_has; }

    // Takes the text and paragraph style at the cursor.
    void copyTextStyle(const QTextCursor& cursor);
    // Gives the selection the text style and the selected paragraphs the
    // paragraph style; without a selection only the paragraph changes.
    // False when nothing was copied yet.
    bool pasteTextStyle(QTextCursor& cursor) const;

private:
    QTextCharFormat m_text;
    QTextBlockFormat m_block;
    bool m_has = false;
};

}  // namespace brevann
