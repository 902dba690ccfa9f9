/*
 * Worker threads share one queue under a mutex and sleep while it is empty.
 */
#include "runtime/HelperThreads.h"

HelperThreads::HelperThreads(int count) {
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this] { work(); });
}

HelperThreads::~HelperThreads() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void HelperThreads::run(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void HelperThreads::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || !m_jobs.empty(); });
            // Quitting counts only once the queue is empty, so jobs already handed over still run
            // before the join.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Run without the mutex, so the other threads can take jobs meanwhile.
        job();
    }
}
