/*
 * Checks how program arguments become the folder the program works in. The parser tests feed plain
 * lists built by run and need no files, while the library tests take their paths, and the XDG
 * value, as arguments. Tests that touch the disk do so inside the temporary directory of Folders,
 * which starts with demo files and no user library. The last test joins the steps: it parses
 * arguments and hands the result, with a made-up environment, to WorkingFolder::choose.
 */
#include "app/CommandLine.h"

#include "app/UserLibrary.h"
#include "app/WorkingFolder.h"
#include "support/LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;
using Folder = CommandLine::Folder;

// Puts the program name first, as in argv, so {"knihovny"} becomes {"brindlemar", "knihovny"}. The
// parser must not take element 0 for a folder: with no further arguments the result is
// Folder::Current.
QStringList run(std::initializer_list<const char*> args) {
    QStringList list{QStringLiteral("brindlemar")};
    for (const char* a : args)
        list << QString::fromUtf8(a);
    return list;
}

// The rows also fix which rule wins. After "--" a leading dash has no meaning, so "--help" is then
// a folder name. Help and version win over a faulty rest: {"a", "b", "--version"} gives Version,
// although two folders alone are refused.
TEST(CommandLine, ReadsWhatADesktopAndATerminalNeed) {
    const struct {
        std::initializer_list<const char*> args;
        Action action;
        Folder folder;
        const char* folderArgument;
    } cases[] = {
        {{}, Action::Run, Folder::Current, ""},
        {{"knihovny"}, Action::Run, Folder::Given, "knihovny"},
        {{"/srv/hry cheaty"}, Action::Run, Folder::Given, "/srv/hry cheaty"},
        {{"--user-library"}, Action::Run, Folder::UserLibrary, ""},
        {{"--", "-divna-slozka"}, Action::Run, Folder::Given, "-divna-slozka"},
        {{"-"}, Action::Run, Folder::Given, "-"},
        {{"--help"}, Action::Help, Folder::Current, ""},
        {{"-h"}, Action::Help, Folder::Current, ""},
        {{"--version"}, Action::Version, Folder::Current, ""},
        // Answered before Qt has taken its own options, which the parser does not know.
        {{"-platform", "offscreen", "--help"}, Action::Help, Folder::Current, ""},
        {{"a", "b", "--version"}, Action::Version, Folder::Current, ""},
        {{"--", "--help"}, Action::Run, Folder::Given, "--help"},
    };
    for (const auto& c : cases) {
        const QStringList args = run(c.args);
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CommandLine parsed = CommandLine::parse(args);
        EXPECT_EQ(parsed.action, c.action) << parsed.error.toStdString();
        EXPECT_EQ(parsed.folder, c.folder);
        // The argument is kept as typed and stays empty unless a folder was given. Making a path
        // of it is left to WorkingFolder::choose.
        EXPECT_EQ(parsed.folderArgument, QString::fromUtf8(c.folderArgument));
    }
}

// A folder and --user-library exclude each other in either order, and an empty argument is an
// error, not another way to name the current folder. Only a part of the message is compared, so
// the rest of its wording may change.
TEST(CommandLine, RefusesWhatItCannotDo) {
    const struct {
        std::initializer_list<const char*> args;
        const char* inError;
    } cases[] = {
        {{"--verbose"}, "--verbose"},
        {{"-x"}, "-x"},
        {{"one", "two"}, "not both"},
        {{"--user-library", "knihovny"}, "not both"},
        {{"knihovny", "--user-library"}, "not both"},
        {{""}, "empty"},
    };
    for (const auto& c : cases) {
        const QStringList args = run(c.args);
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CommandLine parsed = CommandLine::parse(args);
        EXPECT_EQ(parsed.action, Action::Error);
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.inError)))
            << parsed.error.toStdString();
    }
}

TEST(CommandLine, HelpAndVersionTellTheOptionsAndTheVersion) {
    const QString help = CommandLine::helpText(QStringLiteral("brindlemar"));
    for (const char* word : {"FOLDER", "--user-library", "--help", "--version", "XDG_DATA_HOME"})
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
    // Compared whole, with the final line break, so a new version number must be entered here as
    // well as in the main menu's title test.
    EXPECT_EQ(CommandLine::versionText(), QStringLiteral("Vantrel's Brindlemar 1.30\n"));
}

// The value of XDG_DATA_HOME and the home folder are passed in, so the test does not depend on the
// real environment. A trailing slash must not be doubled: "/data/me/" gives "/data/me/brindlemar".
TEST(UserLibrary, LivesInTheXdgDataFolder) {
    const struct {
        const char* xdgDataHome;
        const char* expected;
    } cases[] = {
        {"/data/me", "/data/me/brindlemar"},
        {"/data/me/", "/data/me/brindlemar"},
        {"", "/home/jana/.local/share/brindlemar"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"data", "/home/jana/.local/share/brindlemar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome);
        EXPECT_EQ(
            UserLibrary::location(QString::fromUtf8(c.xdgDataHome), QStringLiteral("/home/jana")),
            QString::fromUtf8(c.expected));
    }
}

struct Folders {
    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in the order of their declaration.
    QTemporaryDir dir;
    QString demo = dir.filePath(QStringLiteral("share/brindlemar"));
    // Only a path, which the constructor does not create, so that prepare meets a first use. It
    // must match what the program derives from "home" when XDG_DATA_HOME is empty.
    QString library = dir.filePath(QStringLiteral("home/.local/share/brindlemar"));

    Folders() {
        QDir().mkpath(demo);
        // Each file holds "demo " and its own name, so a copy can be matched to its source and
        // told from a file of the user's.
        for (const char* name : {"cheaty.vex", "texty.vex", "ember.vsk", "lib01.upd"})
            write(QDir(demo).filePath(QString::fromLatin1(name)), QByteArray("demo ") + name);
    }
    static void write(const QString& path, const QByteArray& bytes) {
        fixture::Library::writeFile(path, bytes);
    }
    // A file that cannot be opened gives "(missing)", which keeps it apart from an empty one.
    QByteArray read(const char* name) const {
        QFile f(QDir(library).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
};

TEST(UserLibrary, FirstUseMakesTheFolderAndCopiesEveryDemoFile) {
    Folders f;
    const UserLibrary::Prepared p = UserLibrary::prepare(f.library, f.demo);
    EXPECT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    // The copied names are expected in alphabetical order, not in the order in which Folders wrote
    // them.
    EXPECT_EQ(p.copied, QStringList({"cheaty.vex", "ember.vsk", "lib01.upd", "texty.vex"}));
    EXPECT_EQ(f.read("cheaty.vex"), "demo cheaty.vex");
    EXPECT_EQ(f.read("lib01.upd"), "demo lib01.upd");
    EXPECT_TRUE(QFileInfo(QDir(f.library).filePath("cheaty.vex")).isWritable())
        << "updates rewrite the copies";
}

// A folder that already exists is still filled once, around the files in it, and a file that was
// kept is not listed as copied. After that fill, prepare leaves the folder alone.
TEST(UserLibrary, NeverOverwritesAndFillsOnlyOnce) {
    Folders f;
    QDir().mkpath(f.library);
    Folders::write(QDir(f.library).filePath("cheaty.vex"), "my own cheaty");
    // The user made the folder with a library of their own: the rest is still copied.
    EXPECT_EQ(UserLibrary::prepare(f.library, f.demo).copied,
              QStringList({"ember.vsk", "lib01.upd", "texty.vex"}));
    EXPECT_EQ(f.read("cheaty.vex"), "my own cheaty");

    // Later the user deletes a demo file, and a newer install brings another one.
    QFile::remove(QDir(f.library).filePath("ember.vsk"));
    Folders::write(QDir(f.demo).filePath("jade.vsk"), "demo jade.vsk");
    // Two files are now absent from the library, one deleted and one new. Neither may be copied,
    // or a file the user removed would come back at the next start.
    const UserLibrary::Prepared again = UserLibrary::prepare(f.library, f.demo);
    EXPECT_TRUE(again.error.isEmpty());
    EXPECT_TRUE(again.copied.isEmpty());
    EXPECT_EQ(f.read("ember.vsk"), "(missing)");
    EXPECT_EQ(f.read("jade.vsk"), "(missing)");
}

TEST(UserLibrary, WithoutInstalledDemoFilesTheFolderStaysEmptyAndUnmarked) {
    Folders f;
    const QString nowhere = f.dir.filePath(QStringLiteral("no/such/share"));
    EXPECT_TRUE(UserLibrary::prepare(f.library, nowhere).error.isEmpty());
    // Hidden entries count too, so a marker whose name begins with a dot would also fail here.
    // Such a marker would stop the later fill below.
    EXPECT_TRUE(QDir(f.library).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Installed later, the demo files still arrive.
    EXPECT_EQ(UserLibrary::prepare(f.library, f.demo).copied.size(), 4);
}

TEST(UserLibrary, AFolderThatCannotBeMadeIsReported) {
    Folders f;
    // A plain file in the place of the parent folder makes creation fail for a privileged user
    // too, which a permission change would not.
    const QString file = f.dir.filePath(QStringLiteral("plain-file"));
    Folders::write(file, "x");
    const UserLibrary::Prepared p =
        UserLibrary::prepare(file + QStringLiteral("/brindlemar"), f.demo);
    EXPECT_TRUE(p.error.contains(QStringLiteral("cannot be made"))) << p.error.toStdString();
}

TEST(WorkingFolder, FollowsTheCommandLine) {
    Folders f;
    QDir().mkpath(f.dir.filePath(QStringLiteral("cwd/knihovny")));
    // The empty second field stands for an unset XDG_DATA_HOME, so the user library falls under
    // "home" and equals f.library.
    const WorkingFolder::Environment env{f.dir.filePath(QStringLiteral("cwd")), QString(),
                                         f.dir.filePath(QStringLiteral("home")), f.demo};
    const auto choose = [&](std::initializer_list<const char*> args) {
        return WorkingFolder::choose(CommandLine::parse(run(args)), env);
    };
    EXPECT_EQ(choose({}).path, env.current);
    EXPECT_EQ(choose({"knihovny"}).path, QDir(env.current).filePath(QStringLiteral("knihovny")));
    // The path is cleaned: the step out and back and the trailing slash both disappear.
    EXPECT_EQ(choose({"knihovny/../knihovny/"}).path,
              QDir(env.current).filePath(QStringLiteral("knihovny")));
    EXPECT_EQ(choose({"--user-library"}).path, f.library);
    // Choosing the user library also prepares it, so the demo files are there once choose returns.
    EXPECT_EQ(f.read("texty.vex"), "demo texty.vex");

    const WorkingFolder::Choice missing = choose({"nic"});
    EXPECT_TRUE(missing.path.isEmpty());
    EXPECT_TRUE(missing.error.contains(QStringLiteral("nic: no such folder")));
    // From "cwd" the path goes into "cwd/knihovny", two levels up to the temporary directory and
    // down to a demo file that exists. It is refused for being a file, not for being absent.
    EXPECT_TRUE(choose({"../cwd/knihovny/../../share/brindlemar/cheaty.vex"}).path.isEmpty())
        << "a file is not a folder";
}

} // namespace
