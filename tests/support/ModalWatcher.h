#pragma once

// Modal windows block the caller inside exec(); these helpers act on the next one that opens,
// from a timer, so a test can read it and close it without hanging.

#include "support/WindowScreenshot.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Calls `action` with the next modal window to appear (polled every 5 ms, for at most 5 s).
// Deleting the returned timer stops watching.
inline QPointer<QTimer> whenModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    auto deadline = std::make_shared<int>(1000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && --*deadline > 0)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            action(modal);
    });
    timer->start(5);
    return timer;
}

// Closes the next modal window as a user would, with Esc, remembering its object name and, for
// a message box, its text. A window that Esc does not close is closed from outside so the test
// cannot hang, and `closedByEsc` says so.
struct ModalSeen {
    QString objectName;
    QString text;
    QString title;
    bool seen = false;
    bool closedByEsc = false;
    QPointer<QTimer> watcher;

    // Stops waiting for a window that should not come.
    void stopWatching() { delete watcher.data(); }
};

// Sends one key press to the modal window where a user's key would go: its focus widget.
inline void pressKeyOn(QWidget* modal, Qt::Key key) {
    QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(target, key);
}

inline std::shared_ptr<ModalSeen> closeNextModal() {
    auto seen = std::make_shared<ModalSeen>();
    seen->watcher = whenModal([seen](QWidget* w) {
        seen->seen = true;
        seen->objectName = w->objectName();
        seen->title = w->windowTitle();
        saveScreenshot(w, QStringLiteral("modal-") + (w->objectName().isEmpty()
                                                          ? QStringLiteral("message-box")
                                                          : w->objectName()));
        if (auto* box = qobject_cast<QMessageBox*>(w))
            seen->text = box->text();
        QPointer<QWidget> guard(w);
        pressKeyOn(w, Qt::Key_Escape);
        seen->closedByEsc = !guard || !guard->isVisible();
        if (seen->closedByEsc)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    });
    return seen;
}

// For as long as it lives, closes every modal window that opens with Esc and counts them: for
// tests that expect none, where a watcher for "the next one" would outlive the test.
class ModalCounter {
public:
    ModalCounter() {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++m_count;
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    m_texts << box->text();
                QPointer<QWidget> guard(modal);
                pressKeyOn(modal, Qt::Key_Escape);
                if (guard && guard->isVisible())
                    guard->close();
            }
        });
        m_timer.start(5);
    }
    int count() const { return m_count; }
    // The texts of the message boxes among them.
    const QStringList& texts() const { return m_texts; }

private:
    QTimer m_timer;
    int m_count = 0;
    QStringList m_texts;
};
