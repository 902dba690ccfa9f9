/*
 * Supplies the real implementations behind the replaceable functions of Desktop, using Qt's
 * dialogs and services and the xdg-mime tool. system() puts them together into one value, which
 * the application holds and calls through.
 */
#include "app/Desktop.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

namespace {

bool schemeHasHandler(const QString& scheme) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/") + scheme});
    // Blocks the caller for up to three seconds. A tool that cannot be started or does not finish
    // in time counts as no handler.
    if (!query.waitForFinished(3000))
        return false;
    // An exit code of 0 is not enough: blank output means that no default program is named for the
    // scheme.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

bool showPrintDialog(QPrinter& printer, int pageCount, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    // The limits and the preselected range are both the whole document, so with 5 pages the dialog
    // opens at 1 to 5.
    dialog.setMinMax(1, pageCount);
    dialog.setFromTo(1, pageCount);
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    printer.setCollateCopies(true);
    return dialog.exec() == QDialog::Accepted;
}

QString askSaveFileName(QWidget* parent, const QString& directory, const QString& proposedName,
                        const QString& filter) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    dialog.setDirectory(directory);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

Desktop Desktop::system() {
    // Every member is assigned below. One left empty would throw std::bad_function_call when
    // called, so a new member of Desktop needs its line here too.
    Desktop d;
    d.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    d.hasHandler = schemeHasHandler;
    d.printDialog = showPrintDialog;
    d.pageSetupDialog = [](QPrinter& printer, QWidget* parent) {
        QPageSetupDialog dialog(&printer, parent);
        dialog.exec();
    };
    d.randomSeed = [] { return unsigned(QDateTime::currentSecsSinceEpoch()); };
    d.saveFileName = askSaveFileName;
    return d;
}
