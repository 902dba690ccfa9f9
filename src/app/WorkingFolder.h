#pragma once

#include "app/CommandLine.h"

#include <QString>

// The folder a run works in, as the command line chose it.
namespace WorkingFolder {

struct Environment {
    QString current;     // the process's current folder
    QString xdgDataHome; // $XDG_DATA_HOME and $HOME, for the user's library folder
    QString home;
    QString demoFolder; // the installed demo libraries, skins and update
};

struct Choice {
    QString path;  // absolute; empty when there is no folder to work in
    QString error; // what went wrong, for the user; the run may go on when path is set
};

Choice choose(const CommandLine& commandLine, const Environment& environment);

} // namespace WorkingFolder
