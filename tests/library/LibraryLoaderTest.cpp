/*
 * Writes small library files into a temporary folder, loads them as a pair and checks what is left
 * in the shared LoadedLibrary: the merged index, the counters, the help and item texts, and the
 * progress steps. The help file's entries come first in the index, then those of the chosen
 * library. Tests that load twice do so on the same object, so they also show what a new load
 * replaces and what it keeps. Later cases feed it missing, cut or oversized files and named pipes,
 * and expect the help part to survive trouble in the other file.
 */
#include "library/LibraryLoader.h"

#include "support/ChildAddressSpace.h"
#include "support/LibraryFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using fixture::cp;
using fixture::Library;

namespace {

struct LoaderWorld {
    QTemporaryDir dir;
    LoadedLibrary lib;
    std::vector<int> progress; // the bar's position after each step
    int bar = 0;

    QString path(const char* name) const { return dir.filePath(name); }
    // The loader reports increments, not positions, so the callback sums them: steps of 10, 30 and
    // 10 are recorded as 10, 40, 50. Just the bar is reset here; lib keeps its state from the
    // previous load, which the tests with a second load depend on.
    void load(int readOnChoice = 1, const char* library = "cheaty.vex") {
        progress.clear();
        bar = 0;
        lib.loadLibraries(path("texty.vex"), path(library), readOnChoice, [this](int step) {
            bar += step;
            progress.push_back(bar);
        });
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int i = 0; i < lib.index.count(); ++i)
            out.emplace_back(lib.index.name(i));
        return out;
    }
};

// Three entries, of which the one flagged 'N' is hidden: a load adds two names to the index, yet
// helpEntryCount becomes 3.
Library helpLibrary() {
    Library h;
    h.entry("- Nápověda", "R001", ' ')
        .entry("- Skrytá", "R002", 'N')
        .entry("- Novinky", "R003", '*')
        .text("R001", "help one")
        .text("R003", "help three");
    return h;
}

TEST(LibraryLoader, OrdersHelpThenTopsThenTheRestAndCounts) {
    LoaderWorld w;
    helpLibrary().writeTo(w.path("texty.vex"));
    Library()
        .entry("Alfa", "A001", '*')
        .entry("Top jedna", "T001", 'T')
        .entry("Beta", "B001", '+')
        .entry("Skok na Alfu", "A001", '!')
        .entry("Top dva", "T002", 't')
        .entry("Schovaná", "H001", 'n')
        .entry("Gama", "G001", ' ')
        .text("A001", "alfa")
        .writeTo(w.path("cheaty.vex"));
    w.load();
    // Both 'T' and 't' entries move ahead of the rest and keep their file order between
    // themselves. The 'n' entry is dropped, and what remains follows in file order, the '!' jump
    // included.
    EXPECT_EQ(w.names(),
              (std::vector<std::string>{cp("- Nápověda"), "- Novinky", "Top jedna", "Top dva",
                                        "Alfa", "Beta", "Skok na Alfu", "Gama"}));
    EXPECT_EQ(std::string(w.lib.index.code(3)), "T002");
    EXPECT_EQ(w.lib.index.flag(3), 't');
    const LoadCounters& c = w.lib.counters;
    // Eight names are listed; less the two help entries and the jump, that makes 5.
    EXPECT_EQ(c.itemTotal, 5) << "two tops, new, supplemented, ordinary; not the jump entry";
    EXPECT_EQ(c.newCount, 1) << "help entries are not counted";
    EXPECT_EQ(c.supplementedCount, 1);
    EXPECT_EQ(c.jumpCount, 1);
    EXPECT_EQ(c.helpEntryCount, 3) << "hidden help entries count too";
    EXPECT_EQ(w.progress, (std::vector<int>{10, 40, 50, 80, 100}));
    EXPECT_EQ(w.lib.helpText.decodedBody(), " [R001]help one\xFA[R003]help three\xFA");
    EXPECT_EQ(w.lib.libraryText.decodedBody(), " [A001]alfa\xFA");
}

TEST(LibraryLoader, AllHiddenLeavesOnlyHelpEntries) {
    LoaderWorld w;
    helpLibrary().writeTo(w.path("texty.vex"));
    // Either case of the letter hides an entry.
    Library().entry("A", "A001", 'N').entry("B", "B001", 'n').writeTo(w.path("cheaty.vex"));
    w.load();
    EXPECT_EQ(w.names(), (std::vector<std::string>{cp("- Nápověda"), "- Novinky"}));
    EXPECT_EQ(w.lib.counters.itemTotal, 0);
}

TEST(LibraryLoader, NameOf61StopsThatLoaderButKeepsWhatCameBefore) {
    LoaderWorld w;
    helpLibrary().writeTo(w.path("texty.vex"));
    // The writer refuses a 61-character name, so patch one in: replace a 60-character one.
    Library lib;
    lib.entry("Prvni", "A001", '*')
        .entry(std::string(60, 'x').c_str(), "A002", ' ')
        .entry(std::string(60, 'y').c_str(), "A003", 'T')
        .entry("Posledni", "A004", ' ')
        .text("A001", "text");
    // The name is lengthened in its stored form, because that is how it lies in the file: one more
    // stored "y" after the sixty makes 61. The entry is flagged 'T', so had it been accepted it
    // would show up ahead of "Prvni".
    QByteArray bytes = lib.bytes();
    const QByteArray y60 = fixture::stored(std::string(60, 'y').c_str());
    bytes.replace(bytes.indexOf(y60), y60.size(), y60 + fixture::stored("y"));
    Library::writeFile(w.path("cheaty.vex"), bytes);
    w.load();
    EXPECT_EQ(w.names(), (std::vector<std::string>{cp("- Nápověda"), "- Novinky", "Prvni",
                                                   std::string(60, 'x')}));
    // "Prvni" and the name of sixty x's, which is still within the limit; "Posledni" lies behind
    // the stop and is never reached.
    EXPECT_EQ(w.lib.counters.itemTotal, 2);
    EXPECT_EQ(w.lib.counters.newCount, 1);
    EXPECT_TRUE(w.lib.libraryText.isEmpty()) << "the body is not read";
    EXPECT_EQ(w.progress, (std::vector<int>{10, 40, 50, 70})) << "no body step";
}

TEST(LibraryLoader, ReadOnChoiceZeroGivesAnEmptyList) {
    LoaderWorld w;
    helpLibrary().writeTo(w.path("texty.vex"));
    Library().entry("A", "A001").writeTo(w.path("cheaty.vex"));
    // The item list window loads the help library once at its creation in this mode.
    w.lib.loadHelpLibrary(w.path("texty.vex"), {});
    // The list must hold something before the load, or finding it empty afterwards would prove
    // nothing.
    ASSERT_EQ(w.lib.index.count(), 2);
    w.load(0);
    EXPECT_TRUE(w.lib.index.isEmpty());
    EXPECT_EQ(w.lib.counters.itemTotal, 0);
    EXPECT_FALSE(w.lib.helpText.isEmpty()) << "the help text read at creation stays";
    EXPECT_EQ(w.progress, (std::vector<int>{10, 20, 40}));
}

TEST(LibraryLoader, ASecondChoiceReplacesTheFirst) {
    LoaderWorld w;
    helpLibrary().writeTo(w.path("texty.vex"));
    // The two libraries use different flags, so a counter carried over from the first load would
    // show: its new entry and its jump must both be back at 0 after the second.
    Library().entry("Cheat", "C001", '*').entry("Skok", "C001", '!').writeTo(w.path("cheaty.vex"));
    Library().entry("Vtip", "V001", '+').writeTo(w.path("vtipy.vex"));
    w.load(1, "cheaty.vex");
    w.load(1, "vtipy.vex");
    EXPECT_EQ(w.names(), (std::vector<std::string>{cp("- Nápověda"), "- Novinky", "Vtip"}));
    EXPECT_EQ(w.lib.counters.itemTotal, 1);
    EXPECT_EQ(w.lib.counters.newCount, 0);
    EXPECT_EQ(w.lib.counters.supplementedCount, 1);
    EXPECT_EQ(w.lib.counters.jumpCount, 0);
}

TEST(LibraryLoader, MissingOrTruncatedFilesLoadNothingOfThemselves) {
    LoaderWorld w;
    helpLibrary().writeTo(w.path("texty.vex"));
    w.load(1, "missing.vex");
    EXPECT_EQ(w.lib.index.count(), 2);
    EXPECT_EQ(w.lib.counters.itemTotal, 0);
    EXPECT_TRUE(w.lib.libraryText.isEmpty());
    // The bar stops at 70, as it does when a bad name ends the scan; a load that reads the body
    // goes on to 80 and 100.
    EXPECT_EQ(w.progress, (std::vector<int>{10, 40, 50, 70}));

    QByteArray whole = Library().entry("A", "A001", 'T').text("A001", "a").bytes();
    // Cutting just before the first 0xFE removes the mark that ends the index, so even the
    // complete 'T' entry in front of it is not taken.
    Library::writeFile(w.path("cheaty.vex"), whole.left(whole.indexOf('\xFE')));
    w.load();
    EXPECT_EQ(w.lib.index.count(), 2) << "a file that ends inside its index is refused";

    // Copied before the next load, so that the comparison below is with the text as it stood then.
    const std::string previousHelp(w.lib.helpText.decodedBody());
    QFile::remove(w.path("texty.vex"));
    Library().entry("Top", "A001", 'T').entry("B", "B001").writeTo(w.path("cheaty.vex"));
    w.load();
    EXPECT_EQ(w.names(), (std::vector<std::string>{"Top", "B"}));
    // Without a help file the index and the help count are rebuilt with no help entries, but the
    // help text of the earlier load stays.
    EXPECT_EQ(w.lib.helpText.decodedBody(), previousHelp);
    EXPECT_EQ(w.lib.counters.helpEntryCount, 0);
}

TEST(LibraryLoader, APipeUnderALibrarysNameIsAMissingFile) {
    LoaderWorld w;
    helpLibrary().writeTo(w.path("texty.vex"));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // loader that simply opened the path would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(w.path("cheaty.vex")).constData(), 0600), 0);
    w.load();
    EXPECT_EQ(w.lib.index.count(), 2) << "the help entries only";
    EXPECT_TRUE(w.lib.libraryText.isEmpty());

    QFile::remove(w.path("texty.vex"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(w.path("texty.vex")).constData(), 0600), 0);
    // The pipe has to go first, so that the library is written as an ordinary file.
    QFile::remove(w.path("cheaty.vex"));
    Library().entry("A", "A001").text("A001", "a").writeTo(w.path("cheaty.vex"));
    w.load();
    EXPECT_EQ(w.names(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(w.lib.counters.helpEntryCount, 0);
}

// What the loader is left with after running out of memory, in whichever way it ran out.
void expectOutOfMemoryLeftNothing(const LoaderWorld& w, LoadOutcome outcome) {
    EXPECT_EQ(outcome, LoadOutcome::OutOfMemory);
    EXPECT_EQ(w.names(), (std::vector<std::string>{cp("- Nápověda"), "- Novinky"}));
    EXPECT_EQ(w.lib.counters.itemTotal, 0);
    EXPECT_TRUE(w.lib.libraryText.isEmpty());
    EXPECT_FALSE(w.lib.helpText.isEmpty()) << "the help library loaded as usual";
}

void writeHugeLibrary(const LoaderWorld& w, int entries) {
    helpLibrary().writeTo(w.path("texty.vex"));
    Library lib;
    lib.entry("A", "A001").text("A001", "a");
    fixture::writeWithManyEntries(lib, w.path("cheaty.vex"), entries);
}

TEST(LibraryLoader, ALibraryOverItsListMemoryStopsItsLoaderAndSaysSo) {
    LoaderWorld w;
    writeHugeLibrary(w, 200000);
    // 1 MiB for 200000 entries is about 5 bytes apiece, too little for even a four-character code
    // and a name.
    w.lib.setListMemoryLimit(std::size_t(1) << 20);
    const LoadOutcome outcome =
        w.lib.loadLibraries(w.path("texty.vex"), w.path("cheaty.vex"), 1, {});
    expectOutOfMemoryLeftNothing(w, outcome);
    // The largest size_t value, which in practice lifts the limit. The same object is used again,
    // so this also shows that a refused load does not spoil the next one.
    w.lib.setListMemoryLimit(std::size_t(-1));
    EXPECT_EQ(w.lib.loadLibraries(w.path("texty.vex"), w.path("cheaty.vex"), 1, {}),
              LoadOutcome::Loaded)
        << "the same library loads where the memory is there";
    // The 200000 entries asked for and the two visible help entries.
    EXPECT_EQ(w.lib.index.count(), 200002);
}

// The machine itself runs out: the load runs in a child process that does nothing else, whose
// address space is held to a little more than it has, and tells its outcome by its exit status.
TEST(LibraryLoader, ALibraryTooLargeForTheMachineStopsItsLoaderAndSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps its shadow memory up front; no limit fits under it";
#else
    LoaderWorld w;
    // 3000000 entries against the 24 MiB of headroom given below leave about 8 bytes apiece. The
    // file is written before the fork, so the limit applies to loading it and not to making it.
    writeHugeLibrary(w, 3000000);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves through _exit on each path. A normal return would run the destructor of
        // its copy of the temporary folder, deleting files the parent still uses, and would carry
        // on with the test run in a second process.
        if (!limitChildAddressSpace(std::size_t(24) << 20))
            ::_exit(100);
        const LoadOutcome outcome =
            w.lib.loadLibraries(w.path("texty.vex"), w.path("cheaty.vex"), 1, {});
        // A failed expectation in the child would be recorded in the child's memory alone, so the
        // state is boiled down to an exit status: 101 if anything is left over, otherwise the
        // outcome's own number.
        const bool leftNothing = w.lib.counters.itemTotal == 0 && w.lib.libraryText.isEmpty() &&
                                 !w.lib.helpText.isEmpty() && w.lib.index.count() == 2;
        ::_exit(leftNothing ? int(outcome) : 101);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal, as after an uncaught bad_alloc, has no exit status to read, so
    // this comes before the status checks.
    ASSERT_TRUE(WIFEXITED(status)) << "the loading child died (status " << status << ")";
    ASSERT_NE(WEXITSTATUS(status), 100) << "no address-space limit could be set";
    EXPECT_NE(WEXITSTATUS(status), 101) << "the lists or texts were not left as after a refusal";
    EXPECT_EQ(WEXITSTATUS(status), int(LoadOutcome::OutOfMemory));
#endif
}

} // namespace
