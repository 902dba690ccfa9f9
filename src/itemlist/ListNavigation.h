#pragma once

// Moving through a list from the keys typed into the box above it, which keeps the focus: the
// arrows and page keys move the current row, over the rows that cannot be chosen (headings).

class QKeyEvent;
class QListView;

namespace ListNavigation {

// Rows a page key moves.
constexpr int Page = 7;

// Moves the current row of `view` as the key asks: true when it is one of the keys that do.
bool moveFor(QListView* view, const QKeyEvent* key);
// To the row `to`, or the nearest one that can be chosen beyond it in the direction of `step`,
// else back against it.
void moveTo(QListView* view, int to, int step);

} // namespace ListNavigation
