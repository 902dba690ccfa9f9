/*
 * Moves a list view's current row by key. moveFor() turns the key into a target row and a
 * direction, and moveTo() looks from there for a row whose flags allow selection.
 */
#include "itemlist/ListNavigation.h"

#include <QKeyEvent>
#include <QListView>
#include <algorithm>

namespace ListNavigation {

bool moveFor(QListView* view, const QKeyEvent* key) {
    // With no current row, -1 makes the Down key aim at row 0.
    const int current = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    switch (key->key()) {
    case Qt::Key_Up:
        moveTo(view, current - 1, -1);
        return true;
    case Qt::Key_Down:
        moveTo(view, current + 1, 1);
        return true;
    case Qt::Key_PageUp:
        moveTo(view, current - Page, -1);
        return true;
    case Qt::Key_PageDown:
        moveTo(view, current + Page, 1);
        return true;
    default:
        return false;
    }
}

void moveTo(QListView* view, int to, int step) {
    QAbstractItemModel* model = view->model();
    const int count = model->rowCount();
    if (count == 0)
        return;
    to = std::clamp(to, 0, count - 1);
    // If row 0 is a heading, Up from row 1 finds nothing at 0, turns round and settles on row 1
    // again.
    for (int direction : {step, -step}) {
        for (int row = to; row >= 0 && row < count; row += direction) {
            if (model->flags(model->index(row, 0)) & Qt::ItemIsSelectable) {
                view->setCurrentIndex(model->index(row, 0));
                return;
            }
        }
    }
}

} // namespace ListNavigation
