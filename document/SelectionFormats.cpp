/*
 * Holds the helpers through which text and paragraph commands change formats. mergedFormat layers
 * one char format over another. changeSelectedRuns hands each differently formatted stretch of the
 * selection to a callback and applies what it returns, and changeSelectedParagraphs does the same
 * for block formats, each inside one edit block.
 */
#include "document/SelectionFormats.h"

#include <QBrush>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace brevann {

QTextCharFormat mergedFormat(QTextCharFormat format, const QTextCharFormat& change)
{
    const auto properties = change.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // Only the two brushes can be removed this way: a NoBrush colour in change clears the
        // existing one instead of being stored as an empty brush.
        const bool removes = (it.key() == QTextFormat::ForegroundBrush || it.key() == QTextFormat::BackgroundBrush)
            && it.value().value<QBrush>().style() == Qt::NoBrush;
        if (removes)
            format.clearProperty(it.key());
        else
            format.setProperty(it.key(), it.value());
    }
    return format;
}

void changeSelectedRuns(QTextCursor& cursor, const std::function<QTextCharFormat(const QTextCharFormat&)>& newFormat,
                        bool leaveObjects)
{
    // Without a selection, the cursor's char format changes, and that is the format the next typed
    // text gets.
    if (!cursor.hasSelection()) {
        cursor.setCharFormat(newFormat(cursor.charFormat()));
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* document = cursor.document();
    struct Run {
        int from, to;
        QTextCharFormat format;
    };
    // Collected first: changing a run splits and merges the fragments.
    QList<Run> runs;
    // Blocks that start at or after the selection's end are not visited.
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const bool object = format.isImageFormat() || format.objectType() != QTextFormat::NoObject;
            // Fragments are clipped to the selection: a fragment at 10..20 under a selection of
            // 15..30 gives the run 15..20.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to && !(leaveObjects && object))
                runs.append({from, to, format});
        }
    }
    cursor.beginEditBlock();
    for (const Run& run : runs) {
        QTextCursor piece(document);
        piece.setPosition(run.from);
        piece.setPosition(run.to, QTextCursor::KeepAnchor);
        // Each run gets newFormat of its own former format, so properties the callback leaves
        // alone stay as they were per run.
        piece.setCharFormat(newFormat(run.format));
    }
    cursor.endEditBlock();
}

void changeSelectedParagraphs(QTextCursor& cursor, const std::function<void(QTextBlockFormat&)>& change)
{
    QTextDocument* document = cursor.document();
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    QTextBlock last = document->findBlock(cursor.selectionEnd());
    // A selection that ends at a later block's very start leaves that block out.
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
