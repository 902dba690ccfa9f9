#pragma once

// The queries of the search window and of `vexlib search`, answered on a thread of their own so
// that typing never waits for them: one request at a time, and the newest wins. A request that
// comes while another is under way stops that one at once (its statements stop, a lock it
// waits for is no longer waited for), and nothing more of it is told. A query's answer comes
// library by library, each part already in the order of the whole, then the corrections of its
// mistyped words when the words typed find nothing (ForgivingSearch); the first results come
// with their hits and snippets made. It also tells which kept items' codes the libraries still
// hold. Answers are handed to the receivers on the worker's thread: a window sends them on to
// its own.

#include "textsearch/CatalogueSearch.h"
#include "textsearch/ForgivingSearch.h"
#include "textsearch/ResultTexts.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

class SearchWorker {
public:
    struct Request {
        QString typed;
        ForgivingSearch::Words words = ForgivingSearch::Words::Forgiven;
        int only = -1; // the one library searched, or -1 for every one
        int limit = 1000;
    };
    // What a query has found so far, or in the end (answer.finished).
    struct Update {
        std::uint64_t serial = 0; // the request's
        ForgivingSearch::Answer answer;
        std::vector<ResultTexts::Seen> seen; // of the first results, in their order
    };
    // Which of the codes asked for each library holds; nothing where it cannot tell now.
    struct Held {
        std::uint64_t serial = 0;
        std::map<int, std::optional<std::set<std::string>>> codes;
    };
    struct Receivers {
        std::function<void(Update)> answered;
        std::function<void(Held)> held;
    };
    // How many of the first results come with their hits and snippet: a few pages.
    static constexpr int SeenAhead = 24;

    explicit SearchWorker(CatalogueSearch& search, Receivers receivers = {});
    // Stops what is under way and waits for the thread, which ends at once.
    ~SearchWorker();
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    // Each returns at once with the request's serial number, which its answers carry; numbers
    // grow with every request.
    std::uint64_t ask(Request request);
    std::uint64_t askHeld(std::map<int, std::set<std::string>> codes);
    // Stops what is under way, and lets go of the library files read for the snippets.
    void cancel();

    // A request's whole answer, waited for (tools and benchmarks); nothing (serial 0) when a
    // newer request overtook it meanwhile.
    Update answer(Request request);

    // For tests: each request waits, before it begins or once it has told the first part of its
    // answer, until let go or until a newer request comes.
    enum class Hold { No, BeforeBeginning, AfterFirstPart };
    void setHeld(Hold hold);
    // Whether a request waits so now.
    bool waiting() const { return m_waiting.load(); }

private:
    struct Job {
        enum class Kind { Query, Held, Release } kind = Kind::Query;
        std::uint64_t serial = 0;
        Request request;
        std::map<int, std::set<std::string>> codes;
        bool awaited = false; // by answer()
    };
    std::uint64_t post(Job job);
    void work();
    void holdHere(Hold where);
    void query(const Job& job);
    void held(const Job& job);
    std::vector<ResultTexts::Seen> seenOf(const ForgivingSearch::Answer& answer);
    bool stale() const { return m_stale.load(); }

    CatalogueSearch& m_search;
    Receivers m_receivers;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finishedOne;
    std::optional<Job> m_pending;       // m_mutex held
    std::uint64_t m_serial = 0;         // of the newest request; m_mutex held
    std::optional<Update> m_finished;   // the last whole answer awaited; m_mutex held
    bool m_quit = false;                // m_mutex held
    Hold m_held = Hold::No;             // m_mutex held
    std::atomic<bool> m_stale{false};   // the request under way has been overtaken
    std::atomic<bool> m_waiting{false}; // held
    // The worker thread's own; the texts made (and let go) there, since the documents they
    // read into belong to the thread that makes them.
    CatalogueSearch::Readers m_readers;
    std::unique_ptr<ResultTexts> m_texts;
    SearchQuery m_seenQuery;
    std::map<std::pair<int, std::int64_t>, ResultTexts::Seen> m_seen; // of m_seenQuery's results
    std::thread m_thread; // last: it starts once everything above is made
};
