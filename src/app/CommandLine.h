#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do by its arguments. A run without arguments works in the
// current folder, as it always has; the rest serves the desktop and the terminal.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    enum class Folder { Current, Given, UserLibrary };

    Action action = Action::Run;
    Folder folder = Folder::Current;
    QString folderArgument; // Folder::Given: as typed
    QString error;          // Action::Error: what is wrong, one line

    // `arguments` as main() gets them, the program's name first. --help and --version are
    // answered whatever stands beside them, so they work before Qt has taken its own options.
    static CommandLine parse(const QStringList& arguments);

    static QString helpText(const QString& programName);
    static QString versionText();
};
