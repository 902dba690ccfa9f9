/*
 * Runs search jobs on one thread that takes them from a single place, m_pending. Posting a job
 * overwrites the one waiting there and raises m_stale, which the job under way looks at between
 * its steps; the worker lowers the flag when it takes the next job. Receivers are called without
 * m_mutex held, so they may post new requests. answer() is the one caller that blocks, until its
 * own serial is finished or a newer one is given out.
 */
#include "textsearch/SearchWorker.h"

#include <QThread>
#include <algorithm>

namespace {

// Threads that rank the libraries of a query at once: more than a few would only wait for the
// disk and take cores from the interface.
int helpers() {
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

} // namespace

// The readers get the address of m_stale, so raising the flag reaches them without another call.
SearchWorker::SearchWorker(CatalogueSearch& search, Receivers receivers)
    : m_search(search), m_receivers(std::move(receivers)), m_readers(&m_stale, helpers()),
      m_thread([this] { work(); }) {}

SearchWorker::~SearchWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        // Raised along with m_quit so that a job under way, or one waiting in holdHere(), gives up
        // and join() does not wait for a whole search.
        m_stale.store(true);
    }
    m_wake.notify_all();
    m_thread.join();
}

std::uint64_t SearchWorker::post(Job job) {
    std::uint64_t serial = 0;
    {
        // The serial, the job and the flag change under one lock. The worker takes a job and
        // lowers the flag under the same lock, so it cannot wipe out the signal of a job it has
        // not taken.
        std::lock_guard lock(m_mutex);
        serial = job.serial = ++m_serial;
        // A job not yet begun is dropped without an answer: of three requests posted while the
        // worker is busy, only the third runs.
        m_pending = std::move(job);
        m_stale.store(true);
    }
    m_wake.notify_all();
    // A caller of answer() that this request overtakes stops waiting.
    m_finishedOne.notify_all();
    return serial;
}

std::uint64_t SearchWorker::ask(Request request) {
    return post({Job::Kind::Query, 0, std::move(request), {}, false});
}

std::uint64_t SearchWorker::askHeld(std::map<int, std::set<std::string>> codes) {
    return post({Job::Kind::Held, 0, {}, std::move(codes), false});
}

void SearchWorker::cancel() {
    post({Job::Kind::Release, 0, {}, {}, false});
}

SearchWorker::Update SearchWorker::answer(Request request) {
    const std::uint64_t serial = post({Job::Kind::Query, 0, std::move(request), {}, true});
    std::unique_lock lock(m_mutex);
    // The second condition ends the wait for a request that will never finish because a newer one
    // took its place.
    m_finishedOne.wait(
        lock, [&] { return (m_finished && m_finished->serial == serial) || m_serial != serial; });
    // Checked again, since the wait also ends when overtaken; an answer finished before that is
    // still returned.
    return m_finished && m_finished->serial == serial ? *m_finished : Update{};
}

void SearchWorker::setHeld(Hold held) {
    {
        std::lock_guard lock(m_mutex);
        m_held = held;
    }
    m_wake.notify_all();
}

void SearchWorker::holdHere(Hold where) {
    std::unique_lock lock(m_mutex);
    if (m_held != where || stale())
        return;
    m_waiting.store(true);
    // Both post() and the destructor raise the flag under this mutex and then notify m_wake, so
    // neither can slip in unnoticed between the test and the sleep.
    m_wake.wait(lock, [&] { return m_held != where || stale(); });
    m_waiting.store(false);
}

void SearchWorker::work() {
    m_texts = std::make_unique<ResultTexts>();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || m_pending; });
            // Looked at before the job, so one still pending at the end is not begun.
            if (m_quit)
                break;
            job = std::move(*m_pending);
            m_pending.reset();
            m_stale.store(false);
        }
        switch (job.kind) {
        case Job::Kind::Query:
            query(job);
            break;
        case Job::Kind::Held:
            held(job);
            break;
        case Job::Kind::Release:
            m_texts->release();
            m_seen.clear();
            break;
        }
    }
    m_texts.reset();
}

// The hits and snippets of the answer's first results, those made for an earlier part kept.
std::vector<ResultTexts::Seen> SearchWorker::seenOf(const ForgivingSearch::Answer& answer) {
    // What was made belongs to one query, and the answer's query may change when its words are
    // corrected.
    if (!(answer.query == m_seenQuery)) {
        m_seen.clear();
        m_seenQuery = answer.query;
    }
    m_texts->setLibraries(answer.libraries);
    std::vector<ResultTexts::Seen> seen;
    for (std::size_t i = 0; i < answer.results.size() && i < std::size_t(SeenAhead); ++i) {
        const CatalogueSearch::Result& r = answer.results[i];
        // Parts of an answer repeat earlier results, perhaps at other places; a result that moves
        // from first to fifth is found here by library and id, and its text is not read again.
        auto [at, made] = m_seen.try_emplace({r.library, r.found.id});
        if (made)
            at->second = m_texts->seen(r, answer.query);
        seen.push_back(at->second);
    }
    return seen;
}

void SearchWorker::query(const Job& job) {
    holdHere(Hold::BeforeBeginning);
    if (stale())
        return;
    const Request& r = job.request;
    // Returns false once the request is overtaken, which tells the search to stop.
    const auto tell = [&](const ForgivingSearch::Answer& answer) {
        Update update{job.serial, answer, seenOf(answer)};
        // Making the snippets reads files and takes time, so the flag is looked at after it, just
        // before anything is handed on.
        if (stale())
            return false;
        if (answer.finished && job.awaited) {
            // Made, and the one it replaces let go, outside the lock the asking thread takes.
            std::optional<Update> whole = update;
            {
                std::lock_guard lock(m_mutex);
                m_finished.swap(whole);
            }
            m_finishedOne.notify_all();
        }
        if (m_receivers.answered)
            m_receivers.answered(std::move(update));
        return true;
    };
    bool told = false;
    const ForgivingSearch::Answer whole =
        ForgivingSearch::search(m_search, m_readers, SearchQuery(r.typed), r.words, r.only, r.limit,
                                [&](const ForgivingSearch::Answer& part) {
                                    if (!tell(part))
                                        return false;
                                    // The exchange gives false just once, so the test hold applies
                                    // after the first part and not after later ones.
                                    if (!std::exchange(told, true))
                                        holdHere(Hold::AfterFirstPart);
                                    return !stale();
                                });
    if (whole.finished)
        tell(whole);
}

void SearchWorker::held(const Job& job) {
    holdHere(Hold::BeforeBeginning);
    Held held{job.serial, {}};
    for (const auto& [library, codes] : job.codes) {
        if (stale())
            return;
        held.codes[library] = m_search.holding(m_readers, library, codes);
    }
    // Looked at again after the last library, so a set gathered for an overtaken request is not
    // handed on.
    if (!stale() && m_receivers.held)
        m_receivers.held(std::move(held));
}
