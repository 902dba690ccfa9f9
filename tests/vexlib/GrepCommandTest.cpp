/*
 * Runs the grep command in process through run(), and once as the built program, and checks its
 * exit status and what it prints. Each test prepares its input in a Scratch folder and passes that
 * path with the words to look for. Status 0 means that items were printed, 1 that nothing matched,
 * and 2 that no search could be made.
 */
#include "GrepCommand.h"

#include "VexlibRun.h"
#include "textsearch/SearchFixture.h"

#include <QProcess>
#include <gtest/gtest.h>

using vexlibtest::run;
using vexlibtest::Scratch;

namespace {

// Accents and case are folded: zivoty here and ŽIVOTY in the program test below both begin with
// the T001 line.
TEST(GrepCommand, OneLinePerItemInListOrderAndExitStatus) {
    Scratch dir;
    dir.write("a.vex", searchfixture::library().bytes());
    const std::string file = dir.path("a.vex");
    const struct {
        Args args;
        int status;
        std::string out;
    } cases[] = {
        {{file, "zivoty"}, 0, "T001\t1\tTop tip\nD001\t1\tDoom\nH001\t1\tHexen\n"},
        {{file, "Klíč", "ČERVENÝ"}, 0, "Q001\t2\tQuake\nK001\t2\tKlíče\n"},
        {{file, "idkfa"}, 0, "D001\t1\tDoom\n"},
        {{file, "jenskokem"}, 0, "J001\t1\tSkok na skryté\n"},
        {{file, "tajemstvi"}, 1, ""},
        {{file, "neexistuje"}, 1, ""},
    };
    for (const auto& c : cases) {
        const auto r = run(grepCommand, c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[1];
    }
}

// a.vex is never written here, so the two cases that name it pass only if the words are checked
// before the file is opened.
TEST(GrepCommand, RefusesWhatItCannotSearch) {
    Scratch dir;
    dir.write("short.vex", QByteArray("VEX-DATA\x03"));
    const struct {
        Args args;
        int status;
        std::string err;
    } cases[] = {
        {{}, 2, "usage: vexlib grep FILE WORDS..."},
        {{dir.path("a.vex")}, 2, "usage: vexlib grep FILE WORDS..."},
        {{dir.path("a.vex"), " "}, 2, "usage: vexlib grep FILE WORDS..."},
        {{dir.path("missing.vex"), "x"}, 2, "missing.vex: cannot be opened"},
        {{dir.path("short.vex"), "x"}, 2, "short.vex: ends before its header or index"},
    };
    for (const auto& c : cases) {
        const auto r = run(grepCommand, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// The real program makes its own application for reading RTF and prints UTF-8.
TEST(GrepCommand, TheProgramPrintsUtf8) {
    Scratch dir;
    dir.write("a.vex", searchfixture::library().bytes());
    const QString file = QString::fromStdString(dir.path("a.vex"));
    for (const auto& [word, status, out] :
         {std::tuple{QStringLiteral("ŽIVOTY"), 0, std::string("T001\t1\tTop tip\n")},
          std::tuple{QStringLiteral("qwxz"), 1, std::string()}}) {
        QProcess p;
        p.start(VEXLIB_PROGRAM, {QStringLiteral("grep"), file, word});
        // Stop if the program takes longer than 30 seconds, since exitCode() means nothing while
        // the process still runs.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), status);
        EXPECT_EQ(p.readAllStandardOutput().toStdString().substr(0, out.size()), out);
    }
}

} // namespace
