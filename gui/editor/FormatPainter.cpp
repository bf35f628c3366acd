#include "gui/editor/FormatPainter.h"

#include <QTextCursor>

#include <algorithm>

namespace brevann {

void FormatPainter::copyTextStyle(const QTextCursor& cursor)
{
    // The style of the character the caret follows, or of the selection's
    // first character: what the user sees as "the style here".
    QTextCursor at(cursor);
    if (at.hasSelection()) {
        at.setPosition(std::min(cursor.position(), cursor.anchor()));
        at.movePosition(QTextCursor::NextCharacter);
    }
    m_text = at.charFormat();
    // A style is painted, never a link or a picture.
    m_text.setAnchor(false);
    m_text.setAnchorHref(QString());
    m_text.setAnchorNames({});
    m_text.setObjectType(QTextFormat::NoObject);
    m_block = cursor.blockFormat();
    m_has = true;
}

bool FormatPainter::pasteTextStyle(QTextCursor& cursor) const
{
    if (!m_has)
        return false;
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.setCharFormat(m_text);
    cursor.setBlockFormat(m_block);
    cursor.endEditBlock();
    return true;
}

}  // namespace brevann
