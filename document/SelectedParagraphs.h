#pragma once

#include <QTextBlockFormat>
#include <QTextCursor>

#include <functional>

namespace brevann {

// Changes the paragraph format of every paragraph the cursor's selection
// touches (the caret's paragraph without a selection), as one undo step. A
// paragraph selected whole (a triple click) ends at the start of the next
// one, which the user did not pick: that one is left alone.
void changeSelectedParagraphs(QTextCursor& cursor, const std::function<void(QTextBlockFormat&)>& change);

}  // namespace brevann
