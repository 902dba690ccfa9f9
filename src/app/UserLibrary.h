#pragma once

#include <QString>
#include <QStringList>

// The user's own library folder, where a program started from the desktop works: made and
// filled with copies of the installed demo files on its first use, so the first start shows
// the demo categories and updates rewrite the user's copies, never the installed files.
namespace UserLibrary {

// $XDG_DATA_HOME/brindlemar, or ~/.local/share/brindlemar when XDG_DATA_HOME is unset, empty or
// not an absolute path (the base directory rules say to ignore a relative one).
QString location(const QString& xdgDataHome, const QString& home);

// Left in the folder once it has been filled, so that a demo file the user deleted stays gone.
inline const QString filledMark = QStringLiteral(".brindlemar-demo-copied");

struct Prepared {
    QStringList copied; // file names copied this time
    QString error;      // empty when the folder is there and, if it had to be, filled
};

// Makes `folder` when it is missing and, unless it was filled before, copies every file of
// `demoFolder` into it. A file of the same name already in the folder is the user's and stays.
// A missing demo folder (a run from the build tree) leaves the folder empty and unmarked.
Prepared prepare(const QString& folder, const QString& demoFolder);

} // namespace UserLibrary
