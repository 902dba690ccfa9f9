#pragma once

// The few places where the program reaches outside itself: handing a link to the desktop,
// asking the desktop whether a scheme has a handler, the print and save dialogs, and the seed of
// the random item. Each is a replaceable function so a test can stand in for the outside world.

#include <QString>
#include <QUrl>
#include <functional>

class QPrinter;
class QWidget;

struct Desktop {
    std::function<bool(const QUrl&)> openUrl;
    std::function<bool(const QString& scheme)> hasHandler;
    // Shows the print dialog for pages 1..pageCount; true when the user chose to print, with
    // the choice (range, copies, collate, output) left in the printer.
    std::function<bool(QPrinter&, int pageCount, QWidget* parent)> printDialog;
    std::function<void(QPrinter&, QWidget* parent)> pageSetupDialog;
    std::function<unsigned()> randomSeed;
    // The save dialog: starts in `directory` with `proposedName`, lists files by `filter` (Qt's
    // "name (*.ext)" form) and does not ask before replacing a file. The chosen path, or an
    // empty text when the user cancels.
    std::function<QString(QWidget* parent, const QString& directory, const QString& proposedName,
                          const QString& filter)>
        saveFileName;

    static Desktop system();
};
