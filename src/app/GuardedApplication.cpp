/*
 * Wraps event delivery in a try block and turns what escapes it into text for a modal box. That
 * box runs an event loop of its own, so delivery re-enters notify() while report() is still on the
 * stack.
 */
#include "app/GuardedApplication.h"

#include <QMessageBox>
#include <exception>
#include <new>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, so that running out of memory gets its
        // own text.
        report(errorText({}));
    } catch (const std::exception& e) {
        report(errorText(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        report(errorText(QStringLiteral("?")));
    }
    // The receiver did not finish, so the event counts as not handled.
    return false;
}

QString GuardedApplication::errorText(const QString& what) {
    if (what.isEmpty())
        return QStringLiteral("Na tuto činnost nestačí paměť počítače.\nProgram pokračuje dál.");
    return QStringLiteral("Nastala neočekávaná chyba: %1\nProgram pokračuje dál.").arg(what);
}

void GuardedApplication::report(const QString& text) {
    // A fault while the box itself is up is not shown again: one box at a time.
    if (m_reporting)
        return;
    m_reporting = true;
    QMessageBox box(QMessageBox::Critical, m_title, text, QMessageBox::Ok, activeWindow());
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
    m_reporting = false;
}
