/*
 * Splits the given path into folder and file name, lets UpdateApplier work in that folder, and
 * turns its outcome into messages and an exit status.
 */
#include "ApplyCommand.h"

#include "Failure.h"
#include "update/DirectoryFiles.h"
#include "update/UpdateApplier.h"

#include <QFile>
#include <QFileInfo>

int applyCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1)
        return usage(err, "apply FILE.upd");
    const QFileInfo file(QString::fromStdString(args[0]));
    DirectoryFiles folder(QFile::encodeName(file.absolutePath()).toStdString());
    const UpdateOutcome o =
        UpdateApplier(folder).apply(QFile::encodeName(file.fileName()).toStdString());
    if (!o.applied())
        return report(err, {args[0], -1, describe(o)});
    // A failed flush is only reported: the library is already replaced by then, so the status
    // stays 0.
    if (!o.warning.empty())
        report(err,
               {args[0], -1,
                "warning: the library was replaced, but flushing its folder failed: " + o.warning});
    out << describe(o) << '\n';
    return 0;
}
