#pragma once

// Runs steps on a widget once it has been polished: at once when it already has been, or else
// right after its first polish, which comes when its window is first shown (or when the widget
// is first measured). The windows all exist from start-up but many are never opened; this way
// they do no styling or measuring of text until they are. One hook per widget, living as its
// child and going after the steps have run.

#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

class PolishHook : public QObject {
    Q_OBJECT
public:
    // A later step under the same name replaces one still waiting; steps run in the order
    // their names first came.
    static void run(QWidget* widget, const QString& name, std::function<void()> step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PolishHook(QWidget* widget);
    void add(const QString& name, std::function<void()> step);

    std::vector<std::pair<QString, std::function<void()>>> m_steps;
};
