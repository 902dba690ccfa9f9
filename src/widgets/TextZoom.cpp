/*
 * Turns the zoom keys and the view's Ctrl and wheel signal into calls of `change` with a new
 * percentage. A step larger or smaller starts from what `current` returns at that moment, so no
 * zoom level is kept here; the reset skips it and passes ZoomSteps::Normal. Setting the view's
 * zoom is left to `change`.
 */
#include "widgets/TextZoom.h"

#include "richtext/ZoomSteps.h"
#include "widgets/RichView.h"

#include <QKeySequence>
#include <QShortcut>

namespace TextZoom {

void install(QWidget* window, RichView* view, std::function<int()> current,
             std::function<void(int)> change) {
    const auto step = [current, change](int by) { change(ZoomSteps::from(current(), by)); };
    // "+" is a key of its own on Czech and keypads, Shift and "=" on others.
    const QKeySequence larger[] = {
        QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
        QKeySequence(Qt::CTRL | Qt::Key_Equal),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))};
    const QKeySequence smaller[] = {
        QKeySequence(Qt::CTRL | Qt::Key_Minus),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))};
    const QKeySequence normal[] = {
        QKeySequence(Qt::CTRL | Qt::Key_0),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))};
    for (const QKeySequence& keys : larger)
        QObject::connect(new QShortcut(keys, window), &QShortcut::activated, window,
                         [step] { step(1); });
    for (const QKeySequence& keys : smaller)
        QObject::connect(new QShortcut(keys, window), &QShortcut::activated, window,
                         [step] { step(-1); });
    for (const QKeySequence& keys : normal)
        QObject::connect(new QShortcut(keys, window), &QShortcut::activated, window,
                         [change] { change(ZoomSteps::Normal); });
    // The signal's +1 or -1 goes straight in as `by`, the same values the keys pass. With `window`
    // as the context object, the connection ends when the window is destroyed.
    QObject::connect(view, &RichView::zoomStepRequested, window, step);
}

} // namespace TextZoom
