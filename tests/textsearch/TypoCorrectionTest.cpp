// Mistyped words forgiven: the slips counted, the near words found through the index built for
// them, which words of a query are corrected and which never are, and that a query finding
// anything as typed is answered exactly as before.
#include "SearchFixture.h"
#include "SearchFolder.h"
#include "TypoFixture.h"
#include "textsearch/ForgivingSearch.h"
#include "textsearch/KeptIndex.h"
#include "textsearch/SearchCache.h"
#include "textsearch/WordSlips.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sqlite3.h>

using fixture::Library;
using searchfixture::plain;

namespace {

using Names = std::vector<std::string>;
constexpr auto kForgiven = ForgivingSearch::Words::Forgiven;

TEST(WordSlips, EachKindOfSlipCountsOnce) {
    const struct {
        const char* a;
        const char* b;
        int slips; // more than 3 as 4
    } cases[] = {
        {"poklad", "poklad", 0},
        {"poklad", "pokad", 1},   // a letter left out
        {"poklad", "pokllad", 1}, // one added
        {"poklad", "poklat", 1},  // one changed
        {"poklad", "poklda", 1},  // two neighbours swapped
        {"poklad", "opklad", 1},  // ... at the beginning
        {"klavesnice", "klavesncie", 1},
        {"nesmrtelnost", "nesmrtlenots", 2},
        {"poklad", "pkolda", 2},
        {"abc", "ca", 3}, // a swapped pair is not changed again
        {"poklad", "", 4},
        {"", "", 0},
        {"kouzlo", "xyzxyzxyz", 4},
        {"a", "b", 1},
        // However long the words.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaba", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(WordSlips::distance(c.a, c.b, 3), c.slips);
        EXPECT_EQ(WordSlips::distance(c.b, c.a, 3), c.slips);
        EXPECT_EQ(WordSlips::distance(c.a, c.b, 1), std::min(c.slips, 2));
    }
    EXPECT_EQ(WordSlips::allowedFor(3), 0);
    EXPECT_EQ(WordSlips::allowedFor(4), 1);
    EXPECT_EQ(WordSlips::allowedFor(7), 1);
    EXPECT_EQ(WordSlips::allowedFor(8), 2);
    EXPECT_EQ(WordSlips::allowedFor(WordSlips::LongestCorrected + 1), 0);
}

// The keys find every vocabulary word within the slips a typed word may carry, whatever the
// lengths on either side of where the keys' letters end: checked against comparing every word,
// over words of a small alphabet (many near neighbours) and their slips of every kind.
TEST(WordSlips, KeysFindEveryWordWithinTheSlipsAllowed) {
    std::mt19937 rng(7);
    const auto word = [&](std::size_t letters) {
        std::string w;
        for (std::size_t i = 0; i < letters; ++i)
            w.push_back(char('a' + rng() % 4));
        return w;
    };
    const auto slip = [&](std::string w) {
        const std::size_t at = rng() % (w.size() + 1);
        switch (rng() % 4) {
        case 0:
            if (at < w.size())
                w.erase(at, 1);
            break;
        case 1:
            w.insert(at, 1, char('a' + rng() % 4));
            break;
        case 2:
            if (at < w.size())
                w[at] = char('a' + rng() % 4);
            break;
        default:
            if (at + 1 < w.size())
                std::swap(w[at], w[at + 1]);
        }
        return w;
    };
    std::set<std::string> vocabulary;
    for (int i = 0; i < 3000; ++i)
        vocabulary.insert(word(3 + rng() % 12));
    std::multimap<std::string, std::string> byKey;
    for (const std::string& w : vocabulary) {
        std::string joined, text;
        for (const std::string& k : WordSlips::vocabularyKeys(w)) {
            byKey.emplace(k, w);
            joined += k + ' ';
        }
        WordSlips::appendVocabularyKeys(w, text);
        ASSERT_EQ(text, joined) << "the keys the index is given";
    }
    int compared = 0;
    for (int i = 0; i < 3000; ++i) {
        auto it = vocabulary.begin();
        std::advance(it, rng() % vocabulary.size());
        const std::string typed = slip(rng() % 2 ? slip(*it) : *it);
        const int allowed = WordSlips::allowedFor(typed.size());
        if (allowed == 0)
            continue;
        std::set<std::string> expected, found;
        for (const std::string& w : vocabulary) {
            if (WordSlips::distance(typed, w, allowed) <= allowed)
                expected.insert(w);
        }
        for (const std::string& k : WordSlips::typedKeys(typed)) {
            const auto [from, to] = byKey.equal_range(k);
            for (auto at = from; at != to; ++at) {
                if (WordSlips::distance(typed, at->second, allowed) <= allowed)
                    found.insert(at->second);
            }
        }
        ASSERT_EQ(found, expected) << typed;
        compared += int(expected.size());
    }
    EXPECT_GT(compared, 3000) << "the slips made reached too few words";
}

// The fixture's library as the program's search keeps it.
struct Typos {
    Folder folder;
    std::unique_ptr<Searching> s;
    explicit Typos(const Library& lib = typofixture::library()) {
        folder.add(QStringLiteral("cheaty.vex"), lib);
        s = std::make_unique<Searching>(folder, QStringList{QStringLiteral("cheaty.vex")});
    }
    CatalogueSearch& search() { return s->search; }
    std::unique_ptr<KeptIndex> index() {
        return KeptIndex::open(SearchCache::fileFor(folder.cache(), folder.path("cheaty.vex")))
            .index;
    }
    // The note shown, or "", and the names found.
    std::pair<std::string, Names> find(const char* utf8, int only = -1) {
        const QString typed = QString::fromUtf8(utf8);
        const auto answer = ForgivingSearch::search(search(), SearchQuery(typed), kForgiven, only);
        const std::string note =
            answer.correction ? answer.correction->note(typed).toStdString() : std::string();
        Names names = s->named(answer.results);
        std::sort(names.begin(), names.end());
        return {note, names};
    }
};

std::vector<std::string> words(const std::vector<SpellingIndex::Near>& near) {
    std::vector<std::string> out;
    for (const auto& n : near)
        out.push_back(n.word + ' ' + std::to_string(n.slips) + ' ' + std::to_string(n.items));
    return out;
}

TEST(SpellingIndex, NearWordsComeFromTheIndexedTextsBestFirst) {
    Typos t;
    const auto index = t.index();
    ASSERT_TRUE(index);
    const struct {
        const char* typed;
        Names near; // word, slips, items holding it
    } cases[] = {
        {"poklda", {"poklad 1 2"}},
        {"klavesncie", {"klavesnice 1 1", "klavesnici 2 1"}},
        {"dvree", {"dvere 1 2"}}, // items name and text alike
        {"lektavr", {"lektvar 1 1"}},
        {"lektvarm", {"lektvar 1 1", "lektvarem 1 1"}}, // alike but in the alphabet
        {"mosy", {"most 1 1"}},
        {"pkolda", {}}, // two slips in six letters
        {"hrad", {"hrad 0 1"}},
        {"mec", {}},         // too short to correct
        {"klavesnice2", {}}, // not letters only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto near = index->nearestWords(c.typed, 3);
        ASSERT_TRUE(near);
        EXPECT_EQ(words(*near), c.near);
    }
    const struct {
        const char* word;
        bool held;
    } held[] = {{"poklad", true},        {"pokl", true},  {"poklda", false}, {"f2", true},
                {"klavesnicemi", false}, {"zzzz", false}, {"a", true}};
    for (const auto& h : held)
        EXPECT_EQ(index->holdsBeginning(h.word), std::optional<bool>(h.held)) << h.word;

    // Fewer slips first, then the word more items hold, then the longer beginning shared with
    // the word typed, then the alphabet.
    const SpellingIndex::Near same{"moxty", 0, 1}, most{"most", 1, 9}, mosty{"mosty", 1, 3},
        mesty{"mesty", 1, 3};
    EXPECT_TRUE(SpellingIndex::better(same, most, "moxty"));
    EXPECT_TRUE(SpellingIndex::better(most, mosty, "moxty"));
    EXPECT_TRUE(SpellingIndex::better(mosty, mesty, "moxty"));
    EXPECT_TRUE(SpellingIndex::better(mesty, mosty, "mxsty"));
    EXPECT_FALSE(SpellingIndex::better(mesty, mesty, "mxsty"));
}

TEST(QueryCorrection, CzechWordsTypedWithOrWithoutAccentsFindTheWordsMeant) {
    Typos t;
    const struct {
        const char* typed;
        const char* note;
        Names found;
    } cases[] = {
        {"poklda",
         "Výsledky pro: poklad (hledáno: poklda)",
         {"cheaty.vex:Dračí doupě", "cheaty.vex:Hrad v mlze", "cheaty.vex:Tajné dveře"}},
        {"klavesncie", "Výsledky pro: klavesnice (hledáno: klavesncie)", {"cheaty.vex:Ovládání"}},
        {"KLÁVESNCIE", "Výsledky pro: klavesnice (hledáno: KLÁVESNCIE)", {"cheaty.vex:Ovládání"}},
        {"tajne dvree",
         "Výsledky pro: tajne dvere (hledáno: tajne dvree)",
         {"cheaty.vex:Tajné dveře"}},
        {"Tajné  dvřee ",
         "Výsledky pro: Tajné dvere (hledáno: Tajné dvřee)",
         {"cheaty.vex:Tajné dveře"}},
        {"\"tajne dvree\"",
         "Výsledky pro: \"tajne dvere\" (hledáno: \"tajne dvree\")",
         {"cheaty.vex:Tajné dveře"}},
        {"nesmrtlenost",
         "Výsledky pro: nesmrtelnost (hledáno: nesmrtlenost)",
         {"cheaty.vex:Dračí doupě"}},
        {"nesmrtlenots",
         "Výsledky pro: nesmrtelnost (hledáno: nesmrtlenots)",
         {"cheaty.vex:Dračí doupě"}}, // two slips from eight letters
        {"nesmrtlnost",
         "Výsledky pro: nesmrtelnost (hledáno: nesmrtlnost)",
         {"cheaty.vex:Dračí doupě"}},
        {"lektavr",
         "Výsledky pro: lektvar (hledáno: lektavr)",
         {"cheaty.vex:Lesní stezka", "cheaty.vex:Příšerný sen"}}, // then as a beginning
        {"Příšrea", "Výsledky pro: prisera (hledáno: Příšrea)", {"cheaty.vex:Příšerný sen"}},
        {"prsiera", "Výsledky pro: prisera (hledáno: prsiera)", {"cheaty.vex:Příšerný sen"}},
        {"kozulo", "Výsledky pro: kouzlo (hledáno: kozulo)", {"cheaty.vex:Hrad v mlze"}},
        {"zlato poklda",
         "Výsledky pro: zlaty poklad (hledáno: zlato poklda)",
         {"cheaty.vex:Dračí doupě"}}, // two words, each of one slip
        {"hlídá mosy",
         "Výsledky pro: hlídá most (hledáno: hlídá mosy)",
         {"cheaty.vex:Kamenný most"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto [note, found] = t.find(c.typed);
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(found, c.found);
    }
}

TEST(QueryCorrection, AWordAnyItemHoldsIsNeverReplaced) {
    Typos t;
    const struct {
        const char* typed;
        Names found;
    } cases[] = {
        {"pokl", {"cheaty.vex:Dračí doupě", "cheaty.vex:Hrad v mlze", "cheaty.vex:Tajné dveře"}},
        {"poklad", {"cheaty.vex:Dračí doupě", "cheaty.vex:Hrad v mlze", "cheaty.vex:Tajné dveře"}},
        {"hrad", {"cheaty.vex:Hrad v mlze"}},
        // Each word held, together in no item: nothing to correct.
        {"hrad zbrane", {}},
        {"\"dvere tajne\"", {}},
        {"poklda xyzq", {}},  // a word with no near word: found nothing anyway
        {"poklda mxc", {}},   // ... nor one too short to correct
        {"poklda mecx2", {}}, // ... nor one with digits
        {"pkolda", {}},       // two slips in six letters
        {"mce", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto [note, found] = t.find(c.typed);
        EXPECT_EQ(note, "");
        EXPECT_EQ(found, c.found);
        EXPECT_TRUE(t.search().mistyped(SearchQuery(QString::fromUtf8(c.typed))).empty() ||
                    found.empty());
    }
    // Only the typed word no item holds is replaced; the one held stays.
    const auto mistyped = t.search().mistyped(SearchQuery(QStringLiteral("hrad poklda")));
    ASSERT_EQ(mistyped.size(), 1u);
    EXPECT_EQ(mistyped[0].typed, "poklda");
    EXPECT_EQ(mistyped[0].nearest, Names{"poklad"});
    // Asked to search exactly as typed, it does.
    const auto exact = ForgivingSearch::search(t.search(), SearchQuery(QStringLiteral("poklda")),
                                               ForgivingSearch::Words::AsTyped);
    EXPECT_TRUE(exact.results.empty());
    EXPECT_FALSE(exact.correction);
}

// Every query that finds anything as typed finds exactly the same, in the same order, and is
// told of no correction: over both fixtures, in one library and in all of them.
TEST(ForgivingSearch, AQueryThatFindsAnythingFindsExactlyWhatItFoundBefore) {
    Folder folder;
    folder.add(QStringLiteral("cheaty.vex"), searchfixture::library());
    folder.add(QStringLiteral("navody.vex"), typofixture::library());
    Searching s(folder, {QStringLiteral("cheaty.vex"), QStringLiteral("navody.vex")});
    const char* queries[] = {
        "zivot",
        "ŽIVOTY",
        "IDDQD",
        "nesmrt",
        "cerveny klic",
        "\"cerveny klic\"",
        "\"nekonecna mu\"",
        "nekonecna munice",
        "xyzzy uroven",
        "jenskokem",
        "bonusy",
        "viz",
        "doom",
        "s",
        "pokl",
        "poklad",
        "klavesnic",
        "klavesnice",
        "tajne dvere",
        "\"tajne dvere\"",
        "hrad",
        "most",
        "mostu",
        "lektvar",
        "kouzl",
        "dvere klic",
        "a",
        "za",
        "mec",
        "meče",
        "klavesu",
        "Nesmrtelnost",
        "zlaty klic",
        "stiskni",
        "nekonecne zivoty",
        "ne",
        "kod",
    };
    int found = 0;
    for (const char* q : queries) {
        SCOPED_TRACE(q);
        const SearchQuery query{QString::fromUtf8(q)};
        for (int only : {-1, 0, 1}) {
            const auto before = s.named(s.search.search(query, only).results);
            const auto answer = ForgivingSearch::search(s.search, query, kForgiven, only);
            if (before.empty())
                continue;
            ++found;
            EXPECT_EQ(s.named(answer.results), before) << only;
            EXPECT_FALSE(answer.correction) << only;
        }
    }
    EXPECT_GT(found, 60);
}

// The nearest words of every searched library together, the items holding each counted over
// all of them; searching one library corrects from its words alone.
TEST(QueryCorrection, NearWordsOfEveryLibrarySearched) {
    Folder folder;
    Library first, second;
    first.entry("Alfa", "A001").text("A001", plain("mosty a brody").c_str());
    first.entry("Delta", "A002").text("A002", plain("mosty bez brodu").c_str());
    first.entry("Epsilon", "A003").text("A003", plain("mosty a pole").c_str());
    second.entry("Beta", "B001").text("B001", plain("mesty a brody").c_str());
    second.entry("Gama", "B002").text("B002", plain("mesty a lávky").c_str());
    folder.add(QStringLiteral("cheaty.vex"), first);
    folder.add(QStringLiteral("navody.vex"), second);
    Searching s(folder, {QStringLiteral("cheaty.vex"), QStringLiteral("navody.vex")});
    const auto near = [&](const char* typed, int only) {
        const auto m = s.search.mistyped(SearchQuery(QString::fromUtf8(typed)), only);
        return m.empty() ? Names{} : m.front().nearest;
    };
    EXPECT_EQ(near("mxsty", -1), (Names{"mosty", "mesty"})); // three items against two
    EXPECT_EQ(near("mxsty", 1), (Names{"mesty"}));
    EXPECT_EQ(near("lavyk", 0), Names{});
    EXPECT_EQ(near("lavyk", 1), Names{"lavky"});
    // The best guess finds nothing with the other words: the next one is tried.
    const SearchQuery query(QStringLiteral("mxsty lavky"));
    const auto answer = ForgivingSearch::search(s.search, query, kForgiven);
    ASSERT_TRUE(answer.correction);
    EXPECT_EQ(answer.correction->text(u"mxsty lávky"), QStringLiteral("mesty lávky"));
    EXPECT_EQ(s.named(answer.results), Names{"navody.vex:Gama"});
    const auto other =
        ForgivingSearch::search(s.search, SearchQuery(QStringLiteral("mxsty bez")), kForgiven);
    ASSERT_TRUE(other.correction);
    EXPECT_EQ(other.correction->text(u"mxsty bez"), QStringLiteral("mosty bez"));
}

TEST(QueryCorrection, TheTextShownKeepsWhatWasTypedAroundTheWordsReplaced) {
    const SearchQuery typed(QStringLiteral("Tajné \"dvree za\" dvree-x"));
    const QueryCorrection c(typed, {{"dvree", "dvere"}});
    EXPECT_EQ(c.query(), SearchQuery(QStringLiteral("tajne \"dvere za\" dvere-x")));
    EXPECT_EQ(c.text(u"Tajné \"dvree za\" DVREE-x"), QStringLiteral("Tajné \"dvere za\" dvere-x"));
    EXPECT_EQ(c.note(u"  Tajné \"dvree za\"\tdvree-x "),
              QStringLiteral("Výsledky pro: Tajné \"dvere za\" dvere-x (hledáno: Tajné \"dvree "
                             "za\" dvree-x)"));
    // Two words corrected into one are searched once.
    const QueryCorrection same(SearchQuery(QStringLiteral("mosty mxsty")), {{"mxsty", "mosty"}});
    EXPECT_EQ(same.query(), SearchQuery(QStringLiteral("mosty")));
}

// The words follow the library: an update's new words are found, its old ones are gone; an
// index an earlier version made without them is made anew with them.
TEST(SpellingIndex, FollowsTheLibraryAcrossUpdatesAndEarlierIndexes) {
    Folder folder;
    const QString file = QStringLiteral("cheaty.vex");
    Library before;
    before.entry("Hra", "A001").text("A001", plain("poklad v truhle").c_str());
    Library updated;
    updated.src.libraryVersion = "1.1";
    updated.entry("Hra", "A001").text("A001", plain("kouzlo v truhle").c_str());
    folder.add(file, before);
    const auto mistyped = [](Searching& s, const char* typed) {
        const auto m = s.search.mistyped(SearchQuery(QString::fromUtf8(typed)));
        return m.empty() ? Names{} : m.front().nearest;
    };
    {
        Searching s(folder, {file});
        EXPECT_EQ(mistyped(s, "poklda"), Names{"poklad"});
        EXPECT_EQ(mistyped(s, "kozulo"), Names{});
    }
    Searching s(folder, {file});
    folder.add(file, updated);
    s.search.setLibraries({{folder.path(file), file}});
    s.search.waitUntilSettled();
    EXPECT_EQ(mistyped(s, "poklda"), Names{});
    EXPECT_EQ(mistyped(s, "kozulo"), Names{"kouzlo"});

    // As an earlier version left it: complete, yet without the words' tables.
    const QString kept = SearchCache::fileFor(folder.cache(), folder.path(file));
    s.search.setLibraries({});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(kept).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TABLE spelling; DROP TABLE slips; "
                           "UPDATE meta SET value = '4' WHERE key = 'format'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Searching again(folder, {file});
    ASSERT_EQ(again.search.readiness(0), CatalogueSearch::Readiness::Ready);
    EXPECT_EQ(mistyped(again, "kozulo"), Names{"kouzlo"});
    EXPECT_EQ(again.find("truhle"), Names{"cheaty.vex:Hra"});
}

} // namespace
