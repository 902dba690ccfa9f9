#pragma once

#include <QApplication>

// The application object of a run: an exception that escapes an event handler is shown in an
// error box and the run goes on, instead of ending the program with the user's work.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The program's title, the error box's caption.
    void setTitle(const QString& title) { m_title = title; }

    // The text the error box shows for an exception's message; empty for running out of memory.
    static QString errorText(const QString& what);

private:
    void report(const QString& text);
    QString m_title;
    bool m_reporting = false;
};
