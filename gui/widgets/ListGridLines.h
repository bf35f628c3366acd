#pragma once

class QAbstractItemView;

namespace brevann {

// Lines under the entries of a list, as the view option "Grid" asks: the
// card list and the options' sample of it draw them alike. The view gets a
// delegate of its own that paints them; switching them off keeps it.
void setListGridLines(QAbstractItemView& view, bool on);
bool hasListGridLines(const QAbstractItemView& view);

}  // namespace brevann
