/*
 * Turns the parsed command line and a snapshot of the environment into a path, an error text, or
 * both. Only the user-library case may create folders or files.
 */
#include "app/WorkingFolder.h"

#include "app/UserLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace WorkingFolder {

Choice choose(const CommandLine& commandLine, const Environment& environment) {
    switch (commandLine.folder) {
    case CommandLine::Folder::Current:
        return {environment.current, {}};
    case CommandLine::Folder::Given: {
        // A relative argument is resolved against environment.current; an absolute one ignores it.
        const QFileInfo folder(QDir(environment.current), commandLine.folderArgument);
        if (!folder.isDir())
            return {{}, QStringLiteral("%1: no such folder").arg(commandLine.folderArgument)};
        return {QDir::cleanPath(folder.absoluteFilePath()), {}};
    }
    case CommandLine::Folder::UserLibrary: {
        const QString path = UserLibrary::location(environment.xdgDataHome, environment.home);
        const UserLibrary::Prepared prepared = UserLibrary::prepare(path, environment.demoFolder);
        // A failed demo copy still returns the usable folder alongside its error.
        return {QFileInfo(path).isDir() ? path : QString(), prepared.error};
    }
    }
    return {environment.current, {}};
}

} // namespace WorkingFolder
