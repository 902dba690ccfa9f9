/*
 * Turns the program's arguments into one CommandLine value and supplies the help and version
 * texts. parse() makes up to three passes: for help, for the version, then for the folder choice,
 * which is the only pass that can fail. Nothing is printed and no folder is looked at here; the
 * caller acts on the result.
 */
#include "app/CommandLine.h"

namespace {

const QString kUserLibraryOption = QStringLiteral("--user-library");

CommandLine answer(CommandLine::Action action, const QString& error = {}) {
    CommandLine c;
    c.action = action;
    c.error = error;
    return c;
}

CommandLine failed(const QString& error) {
    return answer(CommandLine::Action::Error, error);
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    const QStringList args = arguments.mid(1);
    for (const QString& a : args) {
        if (a == u"--")
            break;
        if (a == u"--help" || a == u"-h")
            return answer(Action::Help);
    }
    // A pass of its own after the one for help, so help wins in either order: "--version --help"
    // gives Action::Help. Both passes stop at "--", because what follows it is a folder name even
    // when it looks like an option.
    for (const QString& a : args) {
        if (a == u"--")
            break;
        if (a == u"--version")
            return answer(Action::Version);
    }
    CommandLine c;
    bool optionsEnded = false;
    for (const QString& a : args) {
        if (!optionsEnded && a == u"--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == kUserLibraryOption) {
            if (c.folder != Folder::Current)
                return failed(QStringLiteral("give one folder or --user-library, not both"));
            c.folder = Folder::UserLibrary;
        } else if (!optionsEnded && a.startsWith(u'-') && a.size() > 1) {
            return failed(QStringLiteral("unknown option '%1'").arg(a));
        } else if (a.isEmpty()) {
            return failed(QStringLiteral("an empty folder name"));
        } else {
            // Folder::Current means that nothing was chosen yet, so it doubles as the test for a
            // second choice: "games jokes" fails at "jokes".
            if (c.folder != Folder::Current)
                return failed(QStringLiteral("give one folder or --user-library, not both"));
            c.folder = Folder::Given;
            c.folderArgument = a;
        }
    }
    return c;
}

QString CommandLine::helpText(const QString& programName) {
    return QStringLiteral(
               "Usage: %1 [FOLDER]\n"
               "       %1 --user-library\n"
               "Browse offline libraries of game cheats, walkthroughs, easter eggs and jokes.\n"
               "\n"
               "Without arguments the program works in the current folder: it lists the\n"
               "libraries (*.vex), skins (*.vsk) and updates (*.upd) found there.\n"
               "\n"
               "  FOLDER           work in FOLDER instead of the current folder\n"
               "  --user-library   work in your own library folder, $XDG_DATA_HOME/brindlemar\n"
               "                   (~/.local/share/brindlemar); the first start makes it and\n"
               "                   copies the installed demo libraries, skins and update into\n"
               "                   it, never over a file that is already there\n"
               "  -h, --help       show this help and exit\n"
               "      --version    show the version and exit\n"
               "\n"
               "Settings are kept in $XDG_CONFIG_HOME/brindlemar.ini (~/.config/brindlemar.ini).\n")
        .arg(programName);
}

QString CommandLine::versionText() {
    // The literals are joined at compile time, so BRINDLEMAR_VERSION has to be defined as a quoted
    // string.
    return QStringLiteral("Vantrel's Brindlemar " BRINDLEMAR_VERSION "\n");
}
