// `vexlib search` over the catalogue libraries of a folder, through the kept indexes.
#include "SearchCommand.h"

#include "VexlibRun.h"
#include "support/FaultyFolders.h"
#include "textsearch/IndexHolders.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchFixture.h"

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

using fixture::cp;
using fixture::Library;
using searchfixture::plain;
using vexlibtest::run;
using vexlibtest::Scratch;

namespace {

// XDG_CACHE_HOME pointed at a folder of the test's own while it lasts.
class CacheHome {
public:
    CacheHome() : m_old(qgetenv("XDG_CACHE_HOME")) { use(m_dir.path()); }
    ~CacheHome() { qputenv("XDG_CACHE_HOME", m_old); }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

    static void use(const QString& path) { qputenv("XDG_CACHE_HOME", QFile::encodeName(path)); }
    QString path() const { return m_dir.path(); }
    // Where the index of a library is kept under this cache home.
    std::string indexOf(const std::string& library) const {
        return SearchCache::fileFor(m_dir.path() + QStringLiteral("/brindlemar"),
                                    QFileInfo(QString::fromStdString(library)).absoluteFilePath())
            .toStdString();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

Library guides() {
    Library lib;
    lib.src.libraryName = cp("Návody");
    lib.entry("Nekonečné životy", "N001")
        .entry("Mapa", "N002")
        .text("N001", plain("Životy se doplní samy, životy navíc.").c_str())
        .text("N002", plain("Červený klíč leží na mapě.").c_str());
    return lib;
}

// cheaty.vex and navody.vex, and a file the catalogue does not name.
void writeFolder(const Scratch& dir) {
    dir.write("cheaty.vex", searchfixture::library().bytes());
    dir.write("navody.vex", guides().bytes());
    dir.write("jine.vex", guides().bytes());
}

std::filesystem::file_time_type modified(const std::string& path) {
    return std::filesystem::last_write_time(path);
}

// Set a day back, so that any write, however soon, shows.
std::filesystem::file_time_type backdate(const std::string& path) {
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(path, past);
    return modified(path);
}

TEST(SearchCommand, BestFirstOneLinePerItemAcrossTheLibraries) {
    CacheHome cache;
    Scratch dir;
    writeFolder(dir);
    const std::string d = dir.path();
    const struct {
        Args words;
        int status;
        std::string out;
    } cases[] = {
        // Name matches first, then by relevance; accents and case folded.
        {{"ŽIVOTY"},
         0,
         "navody.vex\tN001\t2\tNekonečné životy\ncheaty.vex\tH001\t1\tHexen\n"
         "cheaty.vex\tT001\t1\tTop tip\ncheaty.vex\tD001\t1\tDoom\n"},
        {{"nesmrt"}, 0, "cheaty.vex\tH001\t1\tHexen\ncheaty.vex\tD001\t1\tDoom\n"}, // prefix
        {{"idkfa", "iddqd"}, 0, "cheaty.vex\tD001\t2\tDoom\n"},                     // all words
        {{"cerveny", "klic"},
         0,
         "cheaty.vex\tK001\t2\tKlíče\nnavody.vex\tN002\t2\tMapa\ncheaty.vex\tQ001\t2\tQuake\n"},
        // A phrase: quoted, or one argument with a space.
        // The shorter text first.
        {{"\"cerveny klic\""}, 0, "navody.vex\tN002\t1\tMapa\ncheaty.vex\tQ001\t1\tQuake\n"},
        {{"cerveny klic"}, 0, "navody.vex\tN002\t1\tMapa\ncheaty.vex\tQ001\t1\tQuake\n"},
        {{"\"klic cerveny"}, 1, ""}, // the words in another order
        // A quote left open closes at its argument's end: two words, not one phrase.
        {{"\"drak", "cerveny"}, 0, "cheaty.vex\tK001\t2\tKlíče\n"},
        {{"jenskokem"}, 0, "cheaty.vex\tJ001\t1\tSkok na skryté\n"}, // under its jump entry
        {{"tajemstvi"}, 1, ""},                                      // a hidden item
        {{"neexistuje"}, 1, ""},
    };
    for (const auto& c : cases) {
        Args args{"-C", d};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const auto r = run(searchCommand, args);
        EXPECT_EQ(r.status, c.status) << c.words[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.words[0];
        EXPECT_EQ(r.err, "") << c.words[0];
    }
}

// A mistyped word that no library holds is corrected as the program corrects it: the note
// goes to standard error and the corrected words' results are printed; --exact searches the
// words as typed.
TEST(SearchCommand, CorrectsMistypedWordsUnlessToldNotTo) {
    CacheHome cache;
    Scratch dir;
    writeFolder(dir);
    const std::string d = dir.path();
    const std::string zivoty = "navody.vex\tN001\t2\tNekonečné životy\ncheaty.vex\tH001\t1\tHexen\n"
                               "cheaty.vex\tT001\t1\tTop tip\ncheaty.vex\tD001\t1\tDoom\n";
    const struct {
        Args args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"zivtoy"}, 0, zivoty, "Výsledky pro: zivoty (hledáno: zivtoy)\n"},
        {{"ŽIVTOY"}, 0, zivoty, "Výsledky pro: zivoty (hledáno: ŽIVTOY)\n"},
        {{"--exact", "zivtoy"}, 1, "", ""},
        {{"cervney", "klic"},
         0,
         "cheaty.vex\tK001\t2\tKlíče\nnavody.vex\tN002\t2\tMapa\ncheaty.vex\tQ001\t2\tQuake\n",
         "Výsledky pro: cerveny klic (hledáno: cervney klic)\n"},
        {{"cervney klic"},
         0,
         "navody.vex\tN002\t1\tMapa\ncheaty.vex\tQ001\t1\tQuake\n",
         "Výsledky pro: \"cerveny klic\" (hledáno: \"cervney klic\")\n"},
        // Found as typed: told nothing, whatever a near word might find.
        {{"mapa"}, 0, "navody.vex\tN002\t0\tMapa\n", ""},
        {{"--exact", "mapa"}, 0, "navody.vex\tN002\t0\tMapa\n", ""},
        {{"xyzzyx"}, 0, "cheaty.vex\tP001\t1\tHesla\n", "Výsledky pro: xyzzy (hledáno: xyzzyx)\n"},
        {{"qwertz"}, 1, "", ""},
    };
    for (const auto& c : cases) {
        Args args{"-C", d};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run(searchCommand, args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.err, c.err) << c.args.back();
    }
}

TEST(SearchCommand, RefusesWhatItCannotSearch) {
    CacheHome cache;
    Scratch dir;
    dir.write("empty/jine.vex", guides().bytes());
    dir.write("short/cheaty.vex", QByteArray("VEX-DATA\x03"));
    // A header the catalogue reads, then nothing: listed, but no index can be built.
    const QByteArray whole = guides().bytes();
    dir.write("cut/cheaty.vex", whole.left(whole.indexOf('\x04') + 1));
    const struct {
        Args args;
        int status;
        std::string err;
    } cases[] = {
        {{}, 2, "usage: vexlib search [-C DIR] [--exact] WORDS..."},
        {{"-C"}, 2, "usage: vexlib search"},
        {{"-C", dir.path("empty")}, 2, "usage: vexlib search"},
        {{"-C", dir.path("empty"), "--"}, 2, "usage: vexlib search"},
        {{"-C", dir.path("empty"), " - \"\""}, 2, "usage: vexlib search"},
        {{"-C", dir.path("empty"), "x"}, 2, "empty: holds no library of the catalogue"},
        {{"-C", dir.path("short"), "x"}, 2, "short: holds no library of the catalogue"},
        {{"-C", dir.path("missing"), "x"}, 2, "missing: no such folder"},
        {{"-C", dir.path("cut"), "x"}, 2, "vexlib: cheaty.vex: cannot be searched"},
    };
    for (const auto& c : cases) {
        const auto r = run(searchCommand, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// One library that cannot be searched is reported, and the others still answer.
TEST(SearchCommand, SearchesTheLibrariesThatCanBe) {
    CacheHome cache;
    Scratch dir;
    const QByteArray whole = searchfixture::library().bytes();
    dir.write("cheaty.vex", whole.left(whole.indexOf('\x04') + 1));
    dir.write("navody.vex", guides().bytes());
    const auto r = run(searchCommand, {"-C", dir.path(), "mapa"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "navody.vex\tN002\t0\tMapa\n"); // by its name alone
    EXPECT_EQ(r.err, "vexlib: cheaty.vex: cannot be searched: it cannot be read as a library\n");
}

// A second run answers from the indexes the first one kept, untouched; a changed library has
// its index made again.
TEST(SearchCommand, KeepsItsIndexesUnderTheCacheHome) {
    CacheHome cache;
    Scratch dir;
    writeFolder(dir);
    const std::string cheaty = cache.indexOf(dir.path("cheaty.vex"));
    const std::string navody = cache.indexOf(dir.path("navody.vex"));
    const Args args{"-C", dir.path(), "mapa"};
    const std::string found = "navody.vex\tN002\t0\tMapa\n";

    ASSERT_EQ(run(searchCommand, args).out, found);
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(cheaty)));
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(navody)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(cache.indexOf(dir.path("jine.vex")))));
    const auto cheatyTime = backdate(cheaty);
    const auto navodyTime = backdate(navody);

    EXPECT_EQ(run(searchCommand, args).out, found);
    EXPECT_EQ(modified(cheaty), cheatyTime);
    EXPECT_EQ(modified(navody), navodyTime);

    Library changed = guides();
    changed.src.libraryVersion = "1.1";
    changed.entry("Mapa sklepa", "N003").text("N003", plain("Sklep a mapa.").c_str());
    dir.write("navody.vex", changed.bytes());
    EXPECT_EQ(run(searchCommand, args).out, "navody.vex\tN003\t1\tMapa sklepa\n" + found);
    EXPECT_EQ(modified(cheaty), cheatyTime);
    EXPECT_NE(modified(navody), navodyTime);

    // Another cache home gets indexes of its own.
    QTemporaryDir other;
    CacheHome::use(other.path());
    EXPECT_EQ(run(searchCommand, args).out, "navody.vex\tN003\t1\tMapa sklepa\n" + found);
    const QString otherIndexes = other.path() + QStringLiteral("/brindlemar");
    EXPECT_EQ(QDir(otherIndexes).entryList({QStringLiteral("*.search")}, QDir::Files).size(), 2);
}

// A cache that fills up while an index is built: the index is made in memory for the run, and
// the search answers, run after run.
TEST(SearchCommand, ACacheWithoutRoomIsSearchedFromMemory) {
    CacheHome cache;
    TinyDisk disk(cache.path() + QStringLiteral("/brindlemar"), 2 << 20);
    if (!disk.active())
        GTEST_SKIP() << TinyDisk::whyNot;
    Scratch dir;
    dir.write("cheaty.vex", searchfixture::wordy(2000).bytes());
    ASSERT_TRUE(disk.fill(128 << 10));
    for (int run = 0; run < 2; ++run) {
        const auto r = vexlibtest::run(searchCommand, {"-C", dir.path(), "posledni"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "cheaty.vex\tWJJ1\t1\tHra 1999\n");
        EXPECT_EQ(r.err, "");
    }
}

// Another process holds a library's index for writing and does not go on (a search stopped
// with Ctrl+Z mid-build): the others are searched after a few seconds, and the one left out
// is named.
TEST(SearchCommand, AnIndexAnotherProcessHoldsIsLeftOutAndNamed) {
    CacheHome cache;
    Scratch dir;
    writeFolder(dir);
    ASSERT_EQ(run(searchCommand, {"-C", dir.path(), "mapa"}).status, 0);
    Library changed = guides();
    changed.src.libraryVersion = "1.1";
    dir.write("navody.vex", changed.bytes());
    const std::string index = cache.indexOf(dir.path("navody.vex"));
    backdate(index); // its holder showed no progress for a day
    WritingConnection holder(QString::fromStdString(index));
    ASSERT_TRUE(holder.held());

    QProcess p;
    p.start(VEXLIB_PROGRAM, {QStringLiteral("search"), QStringLiteral("-C"),
                             QString::fromStdString(dir.path()), QStringLiteral("idkfa")});
    const bool ended = p.waitForFinished(60000);
    holder.letGo();
    ASSERT_TRUE(ended) << "it waited for the held index without end";
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "cheaty.vex\tD001\t1\tDoom\n");
    // Only what the command says itself (Qt may add its own notes).
    std::string said;
    for (const QByteArray& line : p.readAllStandardError().split('\n')) {
        if (line.startsWith("vexlib:"))
            said += line.toStdString() + '\n';
    }
    EXPECT_EQ(said, "vexlib: navody.vex: left out: another process keeps its index locked\n");
}

// The real program searches the current folder unless told another, and prints UTF-8.
TEST(SearchCommand, TheProgramSearchesTheCurrentFolder) {
    CacheHome cache;
    Scratch dir;
    writeFolder(dir);
    Scratch elsewhere;
    const std::string klice = "cheaty.vex\tK001\t2\tKlíče\n";
    const struct {
        QStringList args;
        std::string cwd;
        int status;
        std::string out;
    } cases[] = {
        {{QStringLiteral("drak"), QStringLiteral("KLÍČ")}, dir.path(), 0, klice},
        {{QStringLiteral("-C"), QString::fromStdString(dir.path()), QStringLiteral("drak"),
          QStringLiteral("KLÍČ")},
         elsewhere.path(),
         0,
         klice},
        {{QStringLiteral("drak")}, elsewhere.path(), 2, ""},
        {{QStringLiteral("drak"), QStringLiteral("KLÍČE"), QStringLiteral("hlídaa")},
         dir.path(),
         0,
         klice},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(c.cwd));
        p.start(VEXLIB_PROGRAM, QStringList{QStringLiteral("search")} + c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), c.status) << err;
        EXPECT_EQ(p.readAllStandardOutput().toStdString(), c.out);
        // A correction's note in UTF-8, the words as typed.
        if (c.args.size() == 3) {
            EXPECT_NE(err.find("\nVýsledky pro: drak KLÍČE hlida (hledáno: drak KLÍČE hlídaa)\n"),
                      std::string::npos)
                << err;
        }
    }
    // Its indexes went to the cache home it was given.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(cache.indexOf(dir.path("cheaty.vex")))));
}

} // namespace
