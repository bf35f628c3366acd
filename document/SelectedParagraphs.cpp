/*
 * Applies a caller's paragraph-format change to each block from the selection's first to its last.
 * All of it is wrapped in one edit block, so it undoes as a single step; without a selection,
 * start and end give the same block.
 */
#include "document/SelectedParagraphs.h"

#include <QTextBlock>
#include <QTextDocument>

namespace brevann {

void changeSelectedParagraphs(QTextCursor& cursor, const std::function<void(QTextBlockFormat&)>& change)
{
    QTextDocument* document = cursor.document();
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    QTextBlock last = document->findBlock(cursor.selectionEnd());
    // A selection that ends exactly at a block's start, as after a triple click, would otherwise
    // pull in that next block.
    if (cursor.hasSelection() && last != first && last.position() == cursor.selectionEnd())
        last = last.previous();
    cursor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        QTextCursor c(block);
        QTextBlockFormat format = block.blockFormat();
        change(format);
        c.setBlockFormat(format);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
}

}  // namespace brevann
