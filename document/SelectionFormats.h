#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <functional>

namespace brevann {

// The format changes every text and paragraph command makes go through
// here, so they agree on what a selection covers.

// format with change's properties set over it; a colour set to an empty
// brush removes that colour.
QTextCharFormat mergedFormat(QTextCharFormat format, const QTextCharFormat& change);

// Gives each run of equally formatted selected text the format newFormat
// makes of the run's own, as one undo step; without a selection the caret's
// typing format. With leaveObjects, pictures, rules and embedded files
// (characters whose format is the object itself) are left as they are.
void changeSelectedRuns(QTextCursor& cursor, const std::function<QTextCharFormat(const QTextCharFormat&)>& newFormat,
                        bool leaveObjects);

// Changes the paragraph format of every paragraph the selection touches
// (the caret's paragraph without a selection), as one undo step. A
// paragraph selected whole (a triple click) ends at the start of the next
// one, which the user did not pick: that one is left alone.
void changeSelectedParagraphs(QTextCursor& cursor, const std::function<void(QTextBlockFormat&)>& change);

}  // namespace brevann
