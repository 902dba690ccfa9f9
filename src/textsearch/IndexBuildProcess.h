#pragma once

// A library's kept index built in a process of its own, at idle priority: the program runs
// itself as the builder,
//     brindlemar --build-search-index INDEX LIBRARY
// which says "progress N" (thousandths of the body read) as it goes and "done OUTCOME" at its
// end, a line each. Ending a build is then ending that process, which the program never waits
// for: the kernel ends a process only once each of its threads has run again, and on a machine
// whose every core is busy a thread at idle priority may not run for seconds, so a build on a
// thread of the program's own would hold its quitting up. A build that is ended keeps nothing
// (its transaction is never committed), and a builder whose program is gone ends too.

#include "textsearch/KeptIndexFill.h"

#include <QString>
#include <atomic>
#include <sys/types.h>

namespace IndexBuildProcess {

inline constexpr char Option[] = "--build-search-index";

// The builder: what the program's main() runs when its first argument is Option.
int run(int argc, char** argv);

// The program's side of one build.
class Child {
public:
    // Starts `program` building the index in `file` from `library`.
    Child(const QString& program, const QString& file, const QString& library);
    // Ends it, if it still runs, without waiting.
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // What the build came to, following its progress meanwhile; Cancelled once end() was
    // called (at once, however long the builder takes to go), Failed when it ended unheard.
    KeptIndexFill::Outcome wait(std::atomic<int>* permille);
    // Whether it said anything at all (one that could not even start says nothing).
    bool heard() const { return m_heard; }
    // Ends it, from any thread.
    void end();
    // Whether its process is gone and reaped, asked without waiting.
    bool reaped() const;

private:
    pid_t m_pid = -1;
    int m_output = -1; // what it says
    int m_wake = -1;   // end() wakes wait() through it
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_done{false}; // it has said how the build ended
    bool m_heard = false;
};

} // namespace IndexBuildProcess
