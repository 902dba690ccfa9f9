// The kept full-text index over the libraries of a folder: what a query finds and in which
// order, and that a changed library, a damaged or unwritable cache never give a wrong answer.
#include "SearchFixture.h"
#include "SearchFolder.h"
#include "library/Cp1250.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchQuery.h"
#include "textsearch/TextHits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

using fixture::Library;

namespace {

using Names = std::vector<std::string>;

Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(KeptIndex, QueriesAgainstASmallLibrary) {
    Folder folder;
    folder.add(QStringLiteral("cheaty.vex"), searchfixture::library());
    Searching s(folder, {QStringLiteral("cheaty.vex")});
    ASSERT_EQ(s.search.readiness(0), CatalogueSearch::Readiness::Ready);
    const struct {
        const char* query;
        Names found; // in any order
    } cases[] = {
        {"zivot", {"Doom", "Hexen", "Top tip"}}, // accents and case folded
        {"ŽIVOTY", {"Doom", "Hexen", "Top tip"}},
        {"IDDQD", {"Doom", "Top tip"}},
        {"nesmrt", {"Doom", "Hexen"}},        // a word's beginning
        {"smrtelnost", {}},                   // not a piece inside a word
        {"cerveny klic", {"Klíče", "Quake"}}, // every word, anywhere
        {"\"cerveny klic\"", {"Quake"}},      // together, in this order
        {"\"klic cerveny\"", {}},
        {"\"nekonecna mu\"", {"Quake"}},   // the phrase's last word begun
        {"nekonecna munice", {"Quake"}},   // a line end in the source
        {"xyzzy uroven", {"Hesla"}},       // table cells
        {"tajemstvi", {}},                 // a hidden item
        {"jenskokem", {"Skok na skryté"}}, // listed only by a jump entry
        {"bonusy", {"Duke"}},              // the newest text of a code
        {"tajnostmi", {}},                 // ... and not an older one
        {"viz", {"Doom"}},                 // the names of jump entries
        {"napoveda", {}},                  // help texts are not searched
        {"doom", {"Doom"}},                // one item, however listed
        {"s", {"Duke"}},                   // one letter is a whole word, not a beginning
        {"", {}},
        {"\"\"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        Names expected;
        for (const std::string& n : c.found)
            expected.push_back("cheaty.vex:" + n);
        EXPECT_EQ(sorted(s.find(c.query)), sorted(expected));
    }
}

// A word in nearly every item is ranked among its first matches in list order, yet an item
// whose name holds it comes first wherever it stands, and a word that few items hold is found
// anywhere.
TEST(KeptIndex, AWordInNearlyEveryItemKeepsNameMatchesFirst) {
    Folder folder;
    Library lib;
    constexpr int kItems = 2600;
    std::vector<std::string> codes, names, texts;
    for (int i = 0; i < kItems; ++i) {
        codes.push_back(std::string(1, char('A' + i / 1000)) +
                        std::to_string(1000 + i % 1000).substr(1));
        names.push_back(i == kItems - 3 ? "Bonus na konci" : "Položka " + std::to_string(i));
        texts.push_back(searchfixture::plain(i == kItems - 2 ? "každá má bonus, tahle vzácný"
                                                             : "každá položka má bonus"));
    }
    for (int i = 0; i < kItems; ++i)
        lib.entry(names[std::size_t(i)].c_str(), codes[std::size_t(i)].c_str());
    for (int i = 0; i < kItems; ++i)
        lib.text(codes[std::size_t(i)].c_str(), texts[std::size_t(i)].c_str());
    folder.add(QStringLiteral("cheaty.vex"), lib);
    Searching s(folder, {QStringLiteral("cheaty.vex")});
    ASSERT_EQ(s.search.readiness(0), CatalogueSearch::Readiness::Ready);
    const Names bonus = s.find("bonus");
    ASSERT_EQ(bonus.size(), 1000u);
    EXPECT_EQ(bonus.front(), "cheaty.vex:Bonus na konci");
    EXPECT_EQ(s.find("vzacny"), Names{"cheaty.vex:Položka " + std::to_string(kItems - 2)});
}

TEST(KeptIndex, NameMatchesComeFirstThenRelevanceThenCatalogueOrder) {
    Folder folder;
    // Two libraries alike, so their relevance is alike too, and a third with a name match.
    Library same;
    same.entry("Zbraně", "A001").text("A001", searchfixture::plain("klíč a dveře").c_str());
    same.entry("Bedna", "A002").text("A002", searchfixture::plain("klíč klíč klíč").c_str());
    for (int i = 0; i < 6; ++i) {
        const std::string code = "F00" + std::to_string(i);
        same.entry(("Jiná " + std::to_string(i)).c_str(), code.c_str())
            .text(code.c_str(), searchfixture::plain("nic tu není").c_str());
    }
    Library names;
    names.entry("Klíčník", "B001").text("B001", searchfixture::plain("nic").c_str());
    folder.add(QStringLiteral("cheaty.vex"), same);
    folder.add(QStringLiteral("navody.vex"), same);
    folder.add(QStringLiteral("eggy.vex"), names);
    Searching s(folder, {QStringLiteral("cheaty.vex"), QStringLiteral("navody.vex"),
                         QStringLiteral("eggy.vex")});
    EXPECT_EQ(s.find("klic"), (Names{"eggy.vex:Klíčník", "cheaty.vex:Bedna", "navody.vex:Bedna",
                                     "cheaty.vex:Zbraně", "navody.vex:Zbraně"}));
}

TEST(KeptIndex, HitsAreWhereTheIndexFoundTheTerms) {
    const SearchQuery query(QStringLiteral("zivot \"cerveny kl\""));
    const QString text = QStringLiteral("Životy navíc; přežívoty ne. Červený klíč, červený drak.");
    std::vector<std::pair<int, int>> hits;
    for (const TextHit& h : TextHits::in(text, query))
        hits.emplace_back(int(h.start), int(h.length));
    EXPECT_EQ(hits, (std::vector<std::pair<int, int>>{{0, 5}, {28, 10}}));
}

// The file's path, device, inode, size, times and header tell states apart; a library replaced
// by another of the same size, at the same time, is still noticed by its inode.
TEST(KeptIndex, AChangedLibraryIsIndexedAgainNeverAnsweredFromTheOldIndex) {
    Folder folder;
    const QString file = QStringLiteral("cheaty.vex");
    Library before;
    before.entry("Hra", "A001").text("A001", searchfixture::plain("alfa bravo").c_str());
    Library sameSize;
    sameSize.entry("Hra", "A001").text("A001", searchfixture::plain("beta bravo").c_str());
    Library updated;
    updated.src.libraryVersion = "1.1";
    updated.entry("Hra", "A001").text("A001", searchfixture::plain("charlie").c_str());
    folder.add(file, before);
    {
        Searching s(folder, {file});
        EXPECT_EQ(s.find("alfa"), Names{"cheaty.vex:Hra"});
    }
    // Replaced by a new file of the same size and modification time.
    const QDateTime time = QFileInfo(folder.path(file)).lastModified();
    ASSERT_EQ(sameSize.bytes().size(), before.bytes().size());
    folder.add(QStringLiteral("new.tmp"), sameSize);
    {
        QFile f(folder.path(QStringLiteral("new.tmp")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QFile::remove(folder.path(file)));
    ASSERT_TRUE(QFile::rename(folder.path(QStringLiteral("new.tmp")), folder.path(file)));
    {
        Searching s(folder, {file});
        EXPECT_EQ(s.find("alfa"), Names{});
        EXPECT_EQ(s.find("beta"), Names{"cheaty.vex:Hra"});
    }
    // An update applied while the program runs: the rescan hands the libraries over again.
    Searching s(folder, {file});
    folder.add(file, updated);
    s.search.setLibraries({{folder.path(file), file}});
    s.search.waitUntilSettled();
    EXPECT_EQ(s.find("beta"), Names{});
    EXPECT_EQ(s.find("charlie"), Names{"cheaty.vex:Hra"});
}

TEST(KeptIndex, ADamagedOrUnwritableCacheNeverGivesAWrongAnswer) {
    Folder folder;
    const QString file = QStringLiteral("cheaty.vex");
    folder.add(file, searchfixture::library());
    const QString kept = SearchCache::fileFor(folder.cache(), folder.path(file));
    { Searching s(folder, {file}); }
    ASSERT_TRUE(QFileInfo(kept).size() > 0);
    const struct {
        const char* what;
        std::function<QString()> setUp; // the cache folder to use
    } cases[] = {
        {"a damaged index file",
         [&] {
             QFile f(kept);
             f.open(QIODevice::ReadWrite);
             f.seek(0);
             f.write(QByteArray(4096, '\x5a'));
             return folder.cache();
         }},
        {"an index file cut short",
         [&] {
             QFile f(kept);
             f.resize(f.size() / 3);
             QFile::remove(kept + QStringLiteral("-wal"));
             return folder.cache();
         }},
        {"an index an earlier version laid out otherwise, holding a stale item",
         [&] {
             KeptIndex::remove(kept);
             sqlite3* db = nullptr;
             sqlite3_open(QFile::encodeName(kept).constData(), &db);
             sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL;"
                          "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
                          "INSERT INTO meta VALUES('format', '3'), ('complete', '1');"
                          "CREATE TABLE items(id INTEGER PRIMARY KEY, code BLOB, name BLOB, "
                          "flag INTEGER);"
                          "INSERT INTO items VALUES(1, 'Z999', 'Stale', 32);"
                          "CREATE VIRTUAL TABLE texts USING fts5(name, body, content='', "
                          "tokenize='ascii');"
                          "INSERT INTO texts(rowid, name, body) VALUES(1, 'stale', 'zivot');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return folder.cache();
         }},
        {"a cache folder that cannot be made",
         [&] {
             Library::writeFile(folder.path(QStringLiteral("a file")), "x");
             return folder.path(QStringLiteral("a file/cache"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString cache = c.setUp();
        Searching s(folder, {file}, cache);
        EXPECT_EQ(sorted(s.find("zivot")),
                  sorted({"cheaty.vex:Doom", "cheaty.vex:Hexen", "cheaty.vex:Top tip"}));
        EXPECT_EQ(s.find("\"cerveny klic\""), Names{"cheaty.vex:Quake"});
    }
}

TEST(KeptIndex, AnIndexBuiltOnceServesTheNextRun) {
    Folder folder;
    const QString file = QStringLiteral("cheaty.vex");
    folder.add(file, searchfixture::library());
    { Searching s(folder, {file}); }
    CatalogueSearch next(folder.cache());
    next.setLibraries({{folder.path(file), file}});
    next.start();
    next.waitUntilSettled();
    EXPECT_EQ(next.readiness(0), CatalogueSearch::Readiness::Ready);
    EXPECT_EQ(next.permille(0), 0) << "found current, not built again";
}

} // namespace
