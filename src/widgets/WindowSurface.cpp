/*
 * Fills the backing store of a hidden top-level window with black at the window's present size. A
 * null, child or visible window is left alone, and winId() comes first because it forces the
 * native window into being.
 */
#include "widgets/WindowSurface.h"

#include <QBackingStore>
#include <QPainter>
#include <QWidget>

namespace WindowSurface {

void prepare(QWidget* window) {
    if (!window || !window->isWindow() || window->isVisible())
        return;
    (void)window->winId();
    QBackingStore* const store = window->backingStore();
    if (!store)
        return;
    const QRect all(QPoint(), window->size());
    store->resize(all.size());
    store->beginPaint(all);
    if (QPaintDevice* const device = store->paintDevice()) {
        QPainter painter(device);
        painter.fillRect(all, Qt::black); // the first showing paints over all of it
    }
    store->endPaint();
}

} // namespace WindowSurface
