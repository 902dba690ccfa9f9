// The floor of starting a program: a bare Qt window of the main menu's size, marking the
// moment its first paint is on screen the way the program's own trace does; and of a key's
// way to a window, marking each key as it arrives.

#include "runtime/Trace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        if (!m_marked)
            QTimer::singleShot(0, [] { Trace::mark("painted", "Bare/window"); });
        m_marked = true;
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!event->isAutoRepeat())
            Trace::mark("key", QKeySequence(event->key()).toString().toLatin1().constData());
    }

private:
    bool m_marked = false;
};

} // namespace

int main(int argc, char** argv) {
    Trace::mark("main");
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(285, 401);
    window.show();
    return app.exec();
}
