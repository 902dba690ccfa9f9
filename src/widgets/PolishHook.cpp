/*
 * Delays steps by catching the widget's Polish event: run() finds or creates the hook, add()
 * queues the step, and eventFilter() empties the queue once.
 */
#include "widgets/PolishHook.h"

#include <QEvent>
#include <QWidget>

void PolishHook::run(QWidget* widget, const QString& name, std::function<void()> step) {
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        step();
        return;
    }
    auto* hook = widget->findChild<PolishHook*>(QString(), Qt::FindDirectChildrenOnly);
    if (!hook)
        hook = new PolishHook(widget);
    hook->add(name, std::move(step));
}

PolishHook::PolishHook(QWidget* widget) : QObject(widget) {
    widget->installEventFilter(this);
}

void PolishHook::add(const QString& name, std::function<void()> step) {
    for (auto& [n, s] : m_steps) {
        if (n == name) {
            s = std::move(step);
            return;
        }
    }
    m_steps.emplace_back(name, std::move(step));
}

bool PolishHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Polish)
        return false;
    watched->removeEventFilter(this);
    // The widget's own polish (its style, font and palette) comes first.
    watched->event(event);
    // The steps are moved out first, so that one of them cannot change the list being walked.
    // Deletion waits for the event loop, as the hook is still running.
    const auto steps = std::move(m_steps);
    m_steps.clear();
    deleteLater();
    for (const auto& [name, step] : steps)
        step();
    return true;
}
