/*
 * Starts the built vexlib program as a process of its own and checks what a shell would see: the
 * exit status and the two output streams. A table pairs argument lists with a status and a piece
 * of each stream, and its cases share one small library and one source folder written beforehand.
 * Status 0 is success, 1 a failure on the named file, 2 a wrong command line.
 */
#include "VexlibRun.h"
#include "support/LibraryFixture.h"

#include <QProcess>
#include <gtest/gtest.h>

using vexlibtest::Scratch;

namespace {

// The -1 stays when the program crashes or does not end in time; no case expects it, so such a run
// fails.
struct Program {
    int status = -1;
    std::string out, err;
};

Program vexlib(const QStringList& args) {
    QProcess p;
    p.start(VEXLIB_PROGRAM, args);
    // Ends the child's standard input, so a command that reads it gets end of file instead of
    // waiting.
    p.closeWriteChannel();
    Program r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// The real program: commands dispatched, UTF-8 out, errors on stderr with their exit status.
TEST(VexlibProgram, ExitStatusAndStreams) {
    Scratch dir;
    fixture::Library lib;
    lib.src.libraryName = fixture::cp("Návody");
    lib.entry("Hra", "A001").text("A001", "text");
    dir.write("a.vex", lib.bytes());
    // There is no date here, which is what pack complains about in the last case.
    dir.write("src/library.toml", std::string("[library]\nversion = \"1\"\n"));
    const QString file = QString::fromStdString(dir.path("a.vex"));
    const struct {
        QStringList args;
        int status;
        std::string out, err; // parts of each stream
    } cases[] = {
        {{}, 2, "", "usage: vexlib info FILE"},
        {{"frobnicate"}, 2, "", "usage:"},
        {{"info"}, 2, "", "usage: vexlib info FILE"},
        {{"info", file}, 0, "name: Návody\n", ""},
        {{"list", file}, 0, " \tA001\tHra\n", ""},
        {{"show", file, "A001"}, 0, "{\\rtf1\\ansi\\ansicpg1250", ""},
        {{"show", file, "A002"},
         1,
         "",
         "vexlib: " + dir.path("a.vex") + ": no text has the code A002\n"},
        {{"info", file + ".missing"}, 1, "", "a.vex.missing: cannot open"},
        {{"pack", QString::fromStdString(dir.path("src"))}, 2, "", "usage: vexlib pack"},
        {{"pack", QString::fromStdString(dir.path("src")), "-o", file + ".new"},
         1,
         "",
         "library.toml: offset 0: [library]: date is missing"},
    };
    for (const auto& c : cases) {
        const Program r = vexlib(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << what << ": " << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << what << ": " << r.err;
    }
}

} // namespace
