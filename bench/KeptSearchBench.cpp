// The kept full-text search (an SQLite FTS5 index per library) on four generated libraries of
// 100,000 items and about 100 MB each, of varied texts, under the names of a catalogue's files:
//   FirstBuild            cheaty.vex's index made in a fresh file, as the worker makes it, each
//                         time right after the floor it is judged by: our RTF reader's
//                         plain-text path over the same items, documents made beforehand (the
//                         two alternate, so that a machine whose speed drifts judges both alike)
//   SecondOpening         a fresh CatalogueSearch given libraries whose indexes are current, from
//                         setLibraries() and start() until every one is ready
//   Query                 CatalogueSearch::search over all four libraries (about 400 MB), every
//                         index built beforehand, on the calling thread; one_letter is the first
//                         keystroke of a word; and the worst a user meets: a word in every
//                         name, a common two-letter beginning, a word in most texts
//   WorkerQuery           one query as the search window asks it of its worker, which ranks
//                         the libraries on a few threads at once: the asking alone (what the
//                         interface thread spends), the first part of the answer, the whole
//   Typing                words typed a key every 60 ms, each key asking the worker anew (the
//                         stale query stopped): the whole answer after the last key
//   ResultsPage           what the search window reads for a page of results: the first 20 of the
//                         common word's, each record read from its library where the index says
//                         it begins, made plain, its hits counted and its snippet made
//   QuickSearchKeystroke  one keystroke of the item list's quick search (the whole list scanned,
//                         nothing matches), alone and while the worker builds an index again and
//                         again
//   Correction            the nearest words of all four libraries for one mistyped word: common
//                         words of the texts and words drawn from cheaty.vex's own, with one
//                         slip (two in some from eight letters), none of them held by any item
//   ForgivenQuery         a whole query as the window runs it when a word of it is mistyped:
//                         the words as typed, the correction, the corrected words
//   VocabularyBuild       making cheaty.vex's words for corrections from its index, as every
//                         build does before it commits (here undone after)
// then the resident memory that opening the indexes and querying them adds, measured in a fresh
// process, and the index files' size with the share of the words for corrections. Each figure
// is printed with the ratio it is judged by.

#include "BigLibrary.h"
#include "IndexFile.h"
#include "PlainTextFloor.h"
#include "ProcessStatus.h"
#include "Typos.h"
#include "appearance/FontSubstitutions.h"
#include "library/ItemSearch.h"
#include "library/LibraryLoader.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/ForgivingSearch.h"
#include "textsearch/KeptIndexFill.h"
#include "textsearch/ResultTexts.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchWorker.h"
#include "textsearch/SpellingIndex.h"
#include "textsearch/TextHits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void timeCounters(benchmark::State& state, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = median(ms);
    state.counters["p99_ms"] = ms.empty() ? 0 : ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.empty() ? 0 : ms.back();
}

// The four libraries, each of its own texts, and the cache folder of their indexes. In a
// temporary folder, or in BRINDLEMAR_BENCH_FOLDER when set, where libraries made by an earlier
// run are used again.
struct Folder {
    QTemporaryDir temporary;
    QString root;
    QString cache;
    std::vector<CatalogueSearch::Library> libraries;

    Folder()
        : root(qEnvironmentVariableIsEmpty("BRINDLEMAR_BENCH_FOLDER")
                   ? temporary.path()
                   : qEnvironmentVariable("BRINDLEMAR_BENCH_FOLDER")),
          cache(QDir(root).filePath(QStringLiteral("cache"))) {
        QDir().mkpath(root);
        for (const char* file : BigLibrary::SearchFiles) {
            const QString name = QString::fromLatin1(file);
            libraries.push_back({QDir(root).filePath(name), name.chopped(4)});
        }
        if (!BigLibrary::writeSearchLibraries(root))
            std::exit(1);
    }

    QString indexFile(std::size_t i) const {
        return SearchCache::fileFor(cache, libraries[i].path);
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

// cheaty.vex as the item list loads it.
const LoadedLibrary& cheaty() {
    static const LoadedLibrary library = [] {
        LoadedLibrary l;
        if (l.loadChosenLibrary(folder().libraries[0].path, {}) != LoadOutcome::Loaded)
            std::exit(1);
        return l;
    }();
    return library;
}

bool g_folderBuilt = false;

// Every library's index current, the missing ones built two at a time.
void ensureBuilt() {
    if (g_folderBuilt)
        return;
    Folder& f = folder();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    const auto work = [&] {
        for (std::size_t i; (i = next++) < f.libraries.size();) {
            const auto index = KeptIndex::open(f.indexFile(i)).index;
            const auto id = LibraryIdentity::of(f.libraries[i].path);
            if (!index || !id)
                ok = false;
            else if (!index->isCurrentFor(*id) &&
                     KeptIndexFill::fill(*index, f.libraries[i].path) !=
                         KeptIndexFill::Outcome::Built)
                ok = false;
        }
    };
    std::thread other(work);
    work();
    other.join();
    if (!ok) {
        std::fprintf(stderr, "the indexes could not be built\n");
        std::exit(1);
    }
    g_folderBuilt = true;
}

// One CatalogueSearch over the whole folder, every index ready, as the search window queries it.
CatalogueSearch& queried() {
    static const std::unique_ptr<CatalogueSearch> search = [] {
        ensureBuilt();
        auto s = std::make_unique<CatalogueSearch>(folder().cache);
        s->setLibraries(folder().libraries);
        s->start();
        s->waitUntilSettled();
        return s;
    }();
    return *search;
}

struct NamedQuery {
    const char* name;
    const char* text;
};
// The typical queries the median is taken of.
const NamedQuery kQueries[] = {{"common_word", "stiskni"},
                               {"two_words", "nekonečné životy"},
                               {"phrase", "\"zadej kód\""},
                               {"rare_word", BigLibrary::RareWord},
                               {"prefix", "kon"}};
const NamedQuery kOneLetter = {"one_letter", "z"};
// The worst a user meets: a word in every name (and so in every item's text with its name), a
// common two-letter beginning (736 words begin with "se"), a word in four of five texts.
const NamedQuery kWorst[] = {
    {"word_in_every_name", "game"}, {"two_letter_beginning", "se"}, {"word_in_most_texts", "hry"}};

// The write-ahead log a build leaves at its commit: it holds the whole build, and stays that
// large on disk while any other connection to the index is open.
double g_walAfterBuild = 0;

void FirstBuild(benchmark::State& state) {
    const QString library = folder().libraries[0].path;
    const QString file = folder().indexFile(0);
    const auto documents = PlainTextFloor::documents(cheaty());
    std::vector<double> extraction, build, ratio;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(PlainTextFloor::extract(documents));
        extraction.push_back(millisecondsSince(t0));
        KeptIndex::remove(file);
        t0 = Clock::now();
        {
            // Closed within the measure: the write-ahead log is copied into the file then.
            const auto index = KeptIndex::open(file).index;
            if (!index || KeptIndexFill::fill(*index, library) != KeptIndexFill::Outcome::Built) {
                state.SkipWithError("the index was not built");
                break;
            }
            g_walAfterBuild = double(QFileInfo(file + "-wal").size());
        }
        build.push_back(millisecondsSince(t0));
        ratio.push_back(build.back() / extraction.back());
        state.SetIterationTime(build.back() / 1e3);
    }
    state.counters["extraction_ms"] = median(extraction);
    state.counters["build_ms"] = median(build);
    state.counters["ratio"] = median(ratio);
    state.counters["worst_ratio"] =
        ratio.empty() ? 0 : *std::max_element(ratio.begin(), ratio.end());
    state.counters["MB_indexed"] = double(QFileInfo(library).size()) / 1e6;
}

void SecondOpening(benchmark::State& state) {
    ensureBuilt();
    const std::vector<CatalogueSearch::Library> libraries(
        folder().libraries.begin(), folder().libraries.begin() + state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        CatalogueSearch search(folder().cache);
        const auto t0 = Clock::now();
        search.setLibraries(libraries);
        search.start();
        search.waitUntilSettled();
        ms.push_back(millisecondsSince(t0));
        state.SetIterationTime(ms.back() / 1e3);
        for (int i = 0; i < search.libraryCount(); ++i) {
            if (search.readiness(i) != CatalogueSearch::Readiness::Ready)
                state.SkipWithError("an index was not found current");
        }
    }
    timeCounters(state, ms);
}

void Query(benchmark::State& state, const char* text) {
    CatalogueSearch& search = queried();
    const SearchQuery query{QString::fromUtf8(text)};
    std::vector<double> ms;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const auto answer = search.search(query);
        ms.push_back(millisecondsSince(t0));
        state.SetIterationTime(ms.back() / 1e3);
        found = answer.results.size();
    }
    timeCounters(state, ms);
    state.counters["first_ms"] = ms.empty() ? 0 : ms.front();
    state.counters["results"] = double(found);
}

// The answers a search worker hands on, with the moment each came.
class Answers {
public:
    SearchWorker::Receivers receivers() {
        return {[this](SearchWorker::Update u) {
                    std::lock_guard lock(m_mutex);
                    m_came.push_back(
                        {Clock::now(), u.serial, u.answer.finished, u.answer.results.size()});
                    m_changed.notify_all();
                },
                {}};
    }
    struct Came {
        Clock::time_point at;
        std::uint64_t serial;
        bool finished;
        std::size_t results;
    };
    // Until the request's whole answer; what came of it.
    std::vector<Came> waitFor(std::uint64_t serial) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] {
            return std::any_of(m_came.begin(), m_came.end(),
                               [&](const Came& c) { return c.serial == serial && c.finished; });
        });
        std::vector<Came> of;
        for (const Came& c : m_came) {
            if (c.serial == serial)
                of.push_back(c);
        }
        return of;
    }
    // Requests whose answers came in part but never whole: stopped by a newer one.
    int stoppedBefore(std::uint64_t serial) {
        std::lock_guard lock(m_mutex);
        std::set<std::uint64_t> parts, whole;
        for (const Came& c : m_came) {
            if (c.serial < serial)
                (c.finished ? whole : parts).insert(c.serial);
        }
        int stopped = 0;
        for (std::uint64_t p : parts)
            stopped += whole.count(p) ? 0 : 1;
        return stopped;
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_came.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Came> m_came;
};

// One query asked of the search worker as the window asks it: how long the asking takes (the
// interface thread's share), and how long until the first part and the whole answer came.
void WorkerQuery(benchmark::State& state, const char* text) {
    CatalogueSearch& search = queried();
    Answers answers;
    SearchWorker worker(search, answers.receivers());
    std::vector<double> ask, first, whole;
    std::size_t found = 0;
    for (auto _ : state) {
        answers.clear();
        const auto t0 = Clock::now();
        const std::uint64_t serial = worker.ask({QString::fromUtf8(text)});
        ask.push_back(millisecondsSince(t0));
        const auto came = answers.waitFor(serial);
        first.push_back(std::chrono::duration<double, std::milli>(came.front().at - t0).count());
        whole.push_back(std::chrono::duration<double, std::milli>(came.back().at - t0).count());
        found = came.back().results;
        state.SetIterationTime(whole.back() / 1e3);
    }
    timeCounters(state, whole);
    state.counters["first_part_ms"] = median(first);
    state.counters["ask_ms"] = median(ask);
    state.counters["results"] = double(found);
}

// Words typed into the search window a key every 60 ms, each key asking the worker anew: the
// slowest asking of all the keys, and the whole answer to the words typed after the last key;
// the queries that a newer key stopped are counted.
void Typing(benchmark::State& state, const char* text) {
    constexpr auto kKeyEvery = std::chrono::milliseconds(60);
    CatalogueSearch& search = queried();
    Answers answers;
    SearchWorker worker(search, answers.receivers());
    const QString typed = QString::fromUtf8(text);
    std::vector<double> slowestAsk, first, whole;
    int stopped = 0;
    for (auto _ : state) {
        answers.clear();
        double slowest = 0;
        std::uint64_t serial = 0;
        auto key = Clock::now();
        Clock::time_point last;
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            std::this_thread::sleep_until(key);
            last = Clock::now();
            serial = worker.ask({typed.left(n)});
            slowest = std::max(slowest, millisecondsSince(last));
            key += kKeyEvery;
        }
        const auto came = answers.waitFor(serial);
        slowestAsk.push_back(slowest);
        first.push_back(std::chrono::duration<double, std::milli>(came.front().at - last).count());
        whole.push_back(std::chrono::duration<double, std::milli>(came.back().at - last).count());
        stopped += answers.stoppedBefore(serial);
        state.SetIterationTime(whole.back() / 1e3);
    }
    timeCounters(state, whole);
    state.counters["first_part_ms"] = median(first);
    state.counters["slowest_ask_ms"] = *std::max_element(slowestAsk.begin(), slowestAsk.end());
    state.counters["stopped_per_run"] = double(stopped) / double(whole.size());
}

void ResultsPage(benchmark::State& state) {
    CatalogueSearch& search = queried();
    const SearchQuery query{QString::fromUtf8(kQueries[0].text)};
    auto results = search.search(query).results;
    results.resize(std::min<std::size_t>(results.size(), 20));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Opened afresh each time, as the window does for each query's results.
        ResultTexts texts(search.libraries());
        for (const CatalogueSearch::Result& r : results) {
            const QString text = texts.of(r);
            const auto hits = TextHits::in(text, query);
            benchmark::DoNotOptimize(TextHits::snippet(text, hits));
        }
        ms.push_back(millisecondsSince(t0));
        state.SetIterationTime(ms.back() / 1e3);
    }
    timeCounters(state, ms);
    state.counters["rows"] = double(results.size());
}

void QuickSearchKeystroke(benchmark::State& state) {
    const ItemIndex& list = cheaty().index;
    // The worker's own cache folder: the folder's indexes stay as they are.
    QTemporaryDir cache;
    const std::vector<CatalogueSearch::Library> one = {folder().libraries[0]};
    const QString file = SearchCache::fileFor(cache.path(), one[0].path);
    std::unique_ptr<CatalogueSearch> worker;
    if (state.range(0) == 1) {
        worker = std::make_unique<CatalogueSearch>(cache.path());
        worker->setLibraries(one);
        worker->start();
        // Measured once the build reads the body (given up on a machine too busy to let it).
        const auto t0 = Clock::now();
        while (worker->permille(0) == 0 && millisecondsSince(t0) < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<double> ms;
    int builds = 0;
    int progress = 0; // thousandths of bodies read while measured
    int lastPermille = 0;
    for (auto _ : state) {
        if (worker) {
            const int permille = worker->permille(0);
            progress += std::max(0, permille - lastPermille);
            lastPermille = permille;
            // Out of date again at once: the worker never rests.
            if (worker->readiness(0) == CatalogueSearch::Readiness::Ready) {
                ++builds;
                KeptIndex::remove(file);
                worker->setLibraries(one);
                lastPermille = 0;
            }
        }
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(
            ItemSearch::quickSearch(list, "game number 99999 - the adventurX"));
        ms.push_back(millisecondsSince(t0));
        state.SetIterationTime(ms.back() / 1e3);
    }
    timeCounters(state, ms);
    if (worker) {
        state.counters["builds_done"] = builds;
        state.counters["bodies_read"] = progress / 1000.0;
    }
}

// Common words of the texts mistyped by hand, and words of cheaty.vex drawn at random with a
// slip of each kind in turn (and a second in half of those from eight letters); only those
// that no library holds, even as a beginning, so that each is corrected.
const std::vector<std::string>& mistypedWords() {
    static const std::vector<std::string> words = [] {
        CatalogueSearch& search = queried();
        std::vector<std::string> typed = {"nesmrtelnots", "klaevsu",      "nekonecen",
                                          "zdarvi",       "hyperprsotor", "nepratlee",
                                          "rychlots",     "psotava",      "pokald"};
        const IndexFile index(folder().indexFile(0));
        const auto vocabulary =
            index.column("SELECT word FROM spelling WHERE length(word) >= 5 ORDER BY id");
        std::mt19937 rng(32);
        for (int i = 0; i < 400 && !vocabulary.empty() && typed.size() < 100; ++i) {
            const std::string& meant = vocabulary[rng() % vocabulary.size()];
            const auto slip = Typos::AllSlips[std::size_t(i) % std::size(Typos::AllSlips)];
            std::string t = Typos::slipped(meant, slip, rng);
            if (t.size() >= 8 && rng() % 2)
                t = Typos::slipped(t, Typos::AllSlips[rng() % std::size(Typos::AllSlips)], rng);
            if (!t.empty())
                typed.push_back(t);
        }
        std::vector<std::string> kept;
        for (const std::string& t : typed) {
            if (search.search(SearchQuery(QString::fromStdString(t))).results.empty())
                kept.push_back(t);
        }
        return kept;
    }();
    return words;
}

void Correction(benchmark::State& state) {
    CatalogueSearch& search = queried();
    const auto& words = mistypedWords();
    std::vector<double> ms;
    std::size_t next = 0, corrected = 0;
    for (auto _ : state) {
        const SearchQuery query(QString::fromStdString(words[next++ % words.size()]));
        const auto t0 = Clock::now();
        const auto mistyped = search.mistyped(query);
        ms.push_back(millisecondsSince(t0));
        state.SetIterationTime(ms.back() / 1e3);
        corrected += mistyped.empty() ? 0 : 1;
    }
    timeCounters(state, ms);
    state.counters["words"] = double(words.size());
    state.counters["corrected_share"] = ms.empty() ? 0 : double(corrected) / double(ms.size());
}

void ForgivenQuery(benchmark::State& state, const char* text) {
    CatalogueSearch& search = queried();
    const SearchQuery query{QString::fromUtf8(text)};
    std::vector<double> ms;
    std::size_t found = 0;
    bool corrected = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const auto answer =
            ForgivingSearch::search(search, query, ForgivingSearch::Words::Forgiven);
        ms.push_back(millisecondsSince(t0));
        state.SetIterationTime(ms.back() / 1e3);
        found = answer.results.size();
        corrected = answer.correction.has_value();
    }
    timeCounters(state, ms);
    state.counters["results"] = double(found);
    if (!corrected)
        state.SkipWithError("not corrected");
}

void VocabularyBuild(benchmark::State& state) {
    ensureBuilt();
    const IndexFile index(folder().indexFile(0), SQLITE_OPEN_READWRITE);
    SpellingIndex spelling(index.get(), {});
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool built =
            sqlite3_exec(index.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            spelling.empty() && spelling.build();
        ms.push_back(millisecondsSince(t0));
        sqlite3_exec(index.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        state.SetIterationTime(ms.back() / 1e3);
        if (!built) {
            state.SkipWithError("the words were not made");
            break;
        }
    }
    timeCounters(state, ms);
    state.counters["words"] = index.number("SELECT count(*) FROM spelling");
}

BENCHMARK(FirstBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(SecondOpening)
    ->Arg(1)
    ->Arg(4)
    ->ArgName("libraries")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);
BENCHMARK_CAPTURE(Query, common_word, kQueries[0].text)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(Query, two_words, kQueries[1].text)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(Query, phrase, kQueries[2].text)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(Query, rare_word, kQueries[3].text)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(Query, prefix, kQueries[4].text)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(Query, one_letter, kOneLetter.text)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK(ResultsPage)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(QuickSearchKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("building")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(5.0);

BENCHMARK(Correction)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_CAPTURE(ForgivenQuery, one_word, "nesmrtelnots")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(ForgivenQuery, two_words, "nekonečné zivtoy")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK(VocabularyBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// What the search window meets worst, each as a query of its own, asked of the worker, and
// typed a key every 60 ms.
const NamedQuery kTyped[] = {
    {"game_number", "game number"}, {"nekonecne_zivoty", "nekonečné životy"}, {"se", "se"}};

void registerWorstCases() {
    for (const NamedQuery& q : kWorst)
        benchmark::RegisterBenchmark((std::string("Query/") + q.name).c_str(), Query, q.text)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinTime(1.0);
    std::vector<NamedQuery> asked{kQueries[0]};
    asked.insert(asked.end(), std::begin(kWorst), std::end(kWorst));
    asked.push_back({"mistyped_word", "nesmrtelnots"});
    for (const NamedQuery& q : asked)
        benchmark::RegisterBenchmark((std::string("WorkerQuery/") + q.name).c_str(), WorkerQuery,
                                     q.text)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinTime(1.0);
    for (const NamedQuery& q : kTyped)
        benchmark::RegisterBenchmark((std::string("Typing/") + q.name).c_str(), Typing, q.text)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(20);
}

// The figures the judged ratios are made of, by benchmark name.
std::map<std::string, benchmark::BenchmarkReporter::Run> g_runs;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            g_runs[r.benchmark_name()] = r;
        ConsoleReporter::ReportRuns(runs);
    }
};

// The run whose name begins with `prefix`, when it ran to its end.
const benchmark::BenchmarkReporter::Run* run(const std::string& prefix) {
    for (const auto& [name, r] : g_runs) {
        if (name.rfind(prefix, 0) == 0 && !r.error_occurred)
            return &r;
    }
    return nullptr;
}

double counter(const benchmark::BenchmarkReporter::Run& r, const char* name) {
    const auto found = r.counters.find(name);
    return found == r.counters.end() ? 0 : double(found->second);
}

// In a fresh process: resident memory before the CatalogueSearch is made, and after its
// indexes were found current and every query ran three times; anonymous memory alone, and the
// peak. SQLite reads the files (no memory mapping), so the page cache is not counted.
int residentChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<CatalogueSearch::Library> libraries;
    for (int i = 3; i < argc; ++i)
        libraries.push_back({QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[i])});
    malloc_trim(0);
    ProcessStatus::resetPeak();
    const long before = ProcessStatus::kib("VmRSS");
    const long anonBefore = ProcessStatus::kib("RssAnon");
    CatalogueSearch search(QString::fromLocal8Bit(argv[2]));
    search.setLibraries(libraries);
    search.start();
    search.waitUntilSettled();
    for (int round = 0; round < 3; ++round) {
        for (const NamedQuery& q : kQueries)
            benchmark::DoNotOptimize(search.search(SearchQuery{QString::fromUtf8(q.text)}));
        benchmark::DoNotOptimize(search.search(SearchQuery{QString::fromUtf8(kOneLetter.text)}));
    }
    std::printf("%ld %ld %ld %ld %ld\n", before, ProcessStatus::kib("VmRSS"), anonBefore,
                ProcessStatus::kib("RssAnon"), ProcessStatus::kib("VmHWM"));
    return 0;
}

struct Disk {
    double index = 0, wal = 0, shm = 0;
};

Disk diskSizes() {
    Disk d;
    for (std::size_t i = 0; i < folder().libraries.size(); ++i) {
        const QString file = folder().indexFile(i);
        d.index += double(QFileInfo(file).size());
        d.wal += double(QFileInfo(file + "-wal").size());
        d.shm += double(QFileInfo(file + "-shm").size());
    }
    return d;
}

double bodiesBytes() {
    double bytes = 0;
    for (const auto& l : folder().libraries) {
        LoadedLibrary loaded;
        loaded.loadChosenLibrary(l.path, {});
        bytes += double(loaded.libraryText.storedSize());
    }
    return bytes;
}

void reportSpace() {
    const double bodies = bodiesBytes();
    const double mb = 1e6;
    const Disk disk = diskSizes();
    QStringList args{QStringLiteral("--resident"), folder().cache};
    for (const auto& l : folder().libraries)
        args << l.path;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(-1);
    long before = 0, after = 0, anonBefore = 0, anonAfter = 0, peak = 0;
    const bool measured =
        std::sscanf(child.readAllStandardOutput().constData(), "%ld %ld %ld %ld %ld", &before,
                    &after, &anonBefore, &anonAfter, &peak) == 5;
    std::printf("\nbodies of the four libraries: %.1f MB\n", bodies / mb);
    if (measured) {
        const auto share = [&](long kib) { return double(kib) * 1024.0 / bodies; };
        std::printf("resident memory the open indexes and queries add: %+.1f MB = %.3f of the "
                    "bodies (target at most 0.1); anonymous %+.1f MB (%.3f), peak %+.1f MB "
                    "(%.3f)\n",
                    double(after - before) * 1024 / mb, share(after - before),
                    double(anonAfter - anonBefore) * 1024 / mb, share(anonAfter - anonBefore),
                    double(peak - before) * 1024 / mb, share(peak - before));
    } else {
        std::printf("resident memory: not measured (%s)\n",
                    child.readAllStandardError().constData());
    }
    std::printf("index files on disk: %.1f MB (.search %.1f, -wal %.1f, -shm %.1f) = %.3f of the "
                "bodies (target at most 0.6)\n",
                (disk.index + disk.wal) / mb, disk.index / mb, disk.wal / mb, disk.shm / mb,
                (disk.index + disk.wal) / bodies);
    double spelling = 0, total = 0, words = 0;
    for (std::size_t i = 0; i < folder().libraries.size(); ++i) {
        const IndexFile index(folder().indexFile(i));
        spelling += index.number("SELECT sum(pgsize) FROM dbstat WHERE name = 'spelling' OR "
                                 "name LIKE 'slips%'");
        total += index.number("SELECT sum(pgsize) FROM dbstat");
        words += index.number("SELECT count(*) FROM spelling");
    }
    if (total > spelling)
        std::printf("words for corrections: %.0f words, %.1f MB of the %.1f MB of index pages, "
                    "%.1f %% more than the indexes without them\n",
                    words, spelling / mb, total / mb, 100 * spelling / (total - spelling));
    if (g_walAfterBuild > 0)
        std::printf("write-ahead log of cheaty.vex's build at its commit: %.1f MB (%.2f of its "
                    "index), kept on disk while another connection is open\n",
                    g_walAfterBuild / mb,
                    g_walAfterBuild / double(QFileInfo(folder().indexFile(0)).size()));
}

void reportTargets() {
    std::printf("\njudged figures:\n");
    if (const auto* r = run("FirstBuild"))
        std::printf("  first build / plain-text extraction, each build after its own extraction: "
                    "median %.2f, worst %.2f (target at most 1.5); medians %.0f ms / %.0f ms\n",
                    counter(*r, "ratio"), counter(*r, "worst_ratio"), counter(*r, "build_ms"),
                    counter(*r, "extraction_ms"));
    std::vector<double> medians;
    std::string each;
    for (const NamedQuery& q : kQueries) {
        if (const auto* r = run(std::string("Query/") + q.name + "/")) {
            medians.push_back(counter(*r, "median_ms"));
            each += std::string(each.empty() ? "" : ", ") + q.name + " " +
                    std::to_string(int(medians.back() + 0.5));
        }
    }
    if (!medians.empty())
        std::printf("  query over four libraries: median %.1f ms, slowest query %.1f ms (target "
                    "at most 50 ms); per query (ms): %s\n",
                    median(medians), *std::max_element(medians.begin(), medians.end()),
                    each.c_str());
    for (const NamedQuery& q : kWorst) {
        if (const auto* r = run(std::string("Query/") + q.name + "/"))
            std::printf("  worst case %s (\"%s\"), the search alone: median %.1f ms, slowest "
                        "%.1f ms (not judged alone)\n",
                        q.name, q.text, counter(*r, "median_ms"), counter(*r, "worst_ms"));
    }
    for (const auto& [name, r] : g_runs) {
        if (name.rfind("WorkerQuery/", 0) == 0 && !r.error_occurred)
            std::printf("  %s asked of the search worker: asking %.3f ms, first part %.1f ms, "
                        "whole answer median %.1f ms, worst %.1f ms\n",
                        name.substr(12, name.find('/', 12) - 12).c_str(), counter(r, "ask_ms"),
                        counter(r, "first_part_ms"), counter(r, "median_ms"),
                        counter(r, "worst_ms"));
    }
    for (const NamedQuery& q : kTyped) {
        if (const auto* r = run(std::string("Typing/") + q.name + "/"))
            std::printf("  \"%s\" typed a key every 60 ms: the slowest asking %.3f ms, the "
                        "whole answer median %.1f ms, worst %.1f ms after the last key (target "
                        "at most 100 ms), %.1f stale queries stopped per run\n",
                        q.text, counter(*r, "slowest_ask_ms"), counter(*r, "median_ms"),
                        counter(*r, "worst_ms"), counter(*r, "stopped_per_run"));
    }
    if (const auto* r = run("Query/one_letter/"))
        std::printf("  query of one letter (not judged): median %.1f ms\n",
                    counter(*r, "median_ms"));
    for (const auto& [arg, what] : {std::pair{"1/", "one library"}, {"4/", "four libraries"}}) {
        if (const auto* r = run(std::string("SecondOpening/libraries:") + arg))
            std::printf("  second opening of %s until ready: median %.1f ms, worst %.1f ms "
                        "(target well within 100 ms)\n",
                        what, counter(*r, "median_ms"), counter(*r, "worst_ms"));
    }
    if (const auto* r = run("ResultsPage"))
        std::printf("  a page of 20 results read, made plain, hits and snippets (not judged): "
                    "median %.1f ms\n",
                    counter(*r, "median_ms"));
    if (const auto* r = run("Correction"))
        std::printf("  nearest words of four libraries for one mistyped word: median %.2f ms, "
                    "99th percentile %.2f ms, worst %.2f ms (target at most 20 ms) over %.0f "
                    "words, %.0f %% of them corrected\n",
                    counter(*r, "median_ms"), counter(*r, "p99_ms"), counter(*r, "worst_ms"),
                    counter(*r, "words"), 100 * counter(*r, "corrected_share"));
    for (const char* name : {"one_word", "two_words"}) {
        if (const auto* r = run(std::string("ForgivenQuery/") + name + "/"))
            std::printf("  a query with a mistyped word, %s, as typed and corrected (not "
                        "judged): median %.1f ms, worst %.1f ms\n",
                        name, counter(*r, "median_ms"), counter(*r, "worst_ms"));
    }
    if (const auto* r = run("VocabularyBuild"))
        std::printf("  making the words for corrections of one library's index, within its "
                    "build (not judged): median %.0f ms for %.0f words\n",
                    counter(*r, "median_ms"), counter(*r, "words"));
    if (const auto* r = run("QuickSearchKeystroke/building:0/"))
        std::printf(
            "  quick-search keystroke alone: median %.2f ms, 99th percentile %.2f ms, worst "
            "%.2f ms (target under 5 ms)\n",
            counter(*r, "median_ms"), counter(*r, "p99_ms"), counter(*r, "worst_ms"));
    // An idle-priority worker gets no core on a busy machine: how much it read tells.
    if (const auto* r = run("QuickSearchKeystroke/building:1/"))
        std::printf("  quick-search keystroke while the worker builds: median %.2f ms, 99th "
                    "percentile %.2f ms, worst %.2f ms (target under 5 ms); meanwhile the worker "
                    "read %.2f of the body\n",
                    counter(*r, "median_ms"), counter(*r, "p99_ms"), counter(*r, "worst_ms"),
                    counter(*r, "bodies_read"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--resident") == 0)
        return residentChild(argc, argv);
    const auto t0 = Clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FontSubstitutions::install();
    registerWorstCases();
    benchmark::Initialize(&argc, argv);
    folder();
    std::printf("libraries generated in %.1f s\n", millisecondsSince(t0) / 1e3);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_folderBuilt)
        reportSpace();
    reportTargets();
    std::printf("the whole run took %.0f s\n", millisecondsSince(t0) / 1e3);
    benchmark::Shutdown();
    return 0;
}
