#pragma once

// A few threads that run the jobs handed to them, in the order handed; whoever hands one waits
// for it in its own way. The threads end with the object, once the jobs handed are done.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class HelperThreads {
public:
    explicit HelperThreads(int count);
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    void run(std::function<void()> job);

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs; // m_mutex held
    bool m_quit = false;                      // m_mutex held
    std::vector<std::thread> m_threads;       // last: they start once the above is made
};
