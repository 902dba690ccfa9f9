/*
 * Holds both ends of an index build in a separate process: run() is the builder, and Child starts,
 * follows and ends it. The builder reports over a pipe on its standard output, in lines that
 * wait() parses, with kOutcomes turning outcomes into words and back. An eventfd carries the other
 * signal, from end() to a wait() blocked in poll(). A failed start leaves m_pid at -1, and wait()
 * then answers Failed at once.
 */
#include "textsearch/IndexBuildProcess.h"

#include "appearance/FontSubstitutions.h"
#include "runtime/ThreadPriority.h"

#include <QFile>
#include <QGuiApplication>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Outcome = KeptIndexFill::Outcome;

const struct {
    Outcome outcome;
    const char* word;
} kOutcomes[] = {{Outcome::Built, "built"},           {Outcome::Busy, "busy"},
                 {Outcome::Cancelled, "cancelled"},   {Outcome::Changed, "changed"},
                 {Outcome::Unreadable, "unreadable"}, {Outcome::Failed, "failed"}};

const char* wordFor(Outcome outcome) {
    for (const auto& o : kOutcomes) {
        if (o.outcome == outcome)
            return o.word;
    }
    return "failed";
}

Outcome outcomeFor(const std::string& word) {
    for (const auto& o : kOutcomes) {
        if (word == o.word)
            return o.outcome;
    }
    return Outcome::Failed;
}

// A line to the program; a program that no longer listens ends the builder (SIGPIPE).
void say(const std::string& line) {
    const std::string out = line + '\n';
    for (std::size_t done = 0; done < out.size();) {
        const ssize_t put = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            ::_exit(1);
        done += std::size_t(put);
    }
}

} // namespace

namespace IndexBuildProcess {

int run(int argc, char** argv) {
    if (argc != 4)
        return 2;
    // Gone with the program (with the thread that started it).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The reading thread the build starts takes this priority too.
    ThreadPriority::yieldToInterface();
    // Documents are made as the viewer makes them, with its fonts, but shown nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is shown only the program's name, not the builder's arguments. It keeps a reference to
    // this count, so qtArgc must live as long as app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    FontSubstitutions::install();
    const QString file = QFile::decodeName(argv[2]);
    const QString library = QFile::decodeName(argv[3]);
    KeptIndex::Opened opened = KeptIndex::open(file);
    if (!opened.index) {
        say(std::string("done ") +
            (opened.failure == KeptIndex::Failure::Busy ? "busy" : "failed"));
        // Zero here too: the program learns the outcome from the done line, not from the exit
        // status.
        return 0;
    }
    std::atomic<int> permille{0};
    int said = -1;
    KeptIndexFill::Control control;
    control.permille = &permille;
    control.batchWritten = [&] {
        const int now = permille.load();
        // Speaks only when the whole percent changes: after 123, 128 stays silent and 130 is said.
        if (now / 10 != said / 10) {
            said = now;
            say("progress " + std::to_string(now));
        }
    };
    const Outcome outcome = KeptIndexFill::fill(*opened.index, library, control);
    opened.index.reset(); // its write-ahead log folded back before the program reads it
    say(std::string("done ") + wordFor(outcome));
    return 0;
}

Child::Child(const QString& program, const QString& file, const QString& library) {
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return;
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on standard output does not carry close-on-exec, so it stays open in the
    // builder while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    QByteArray args[] = {QFile::encodeName(program), QByteArray(Option), QFile::encodeName(file),
                         QFile::encodeName(library)};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
    pid_t pid = -1;
    const bool spawned = m_wake >= 0 && ::posix_spawn(&pid, args[0].constData(), &actions, nullptr,
                                                      argv, environ) == 0;
    // The write end is closed next because, while the program held a copy, read() in wait() would
    // not see end of file when the builder dies.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    m_output = output[0];
    if (spawned)
        m_pid = pid;
}

Child::~Child() {
    if (m_pid > 0 && !m_done)
        end();
    if (m_output >= 0)
        ::close(m_output);
    if (m_wake >= 0)
        ::close(m_wake);
}

Outcome Child::wait(std::atomic<int>* permille) {
    if (m_pid <= 0)
        return Outcome::Failed;
    std::string heard;
    for (;;) {
        pollfd fds[2] = {{m_output, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (m_ended.load())
            return Outcome::Cancelled;
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return Outcome::Failed;
        }
        // Nothing reads the eventfd, so once end() has written to it, it stays readable and wakes
        // poll() even if end() came first.
        if (m_ended.load() || fds[1].revents)
            return Outcome::Cancelled;
        char block[256];
        const ssize_t got = ::read(m_output, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return Outcome::Failed; // it ended without a word
        m_heard = true;
        heard.append(block, std::size_t(got));
        // One read may stop mid-line or bring several lines; the unfinished tail waits in heard.
        // If "progress 12" arrives first and "0", a newline and a full "done built" line follow,
        // 120 is stored and then Built is returned.
        for (std::size_t end; (end = heard.find('\n')) != std::string::npos;) {
            const std::string line = heard.substr(0, end);
            heard.erase(0, end + 1);
            if (line.rfind("progress ", 0) == 0 && permille)
                permille->store(std::atoi(line.c_str() + 9));
            if (line.rfind("done ", 0) == 0) {
                m_done = true;
                return outcomeFor(line.substr(5));
            }
        }
    }
}

void Child::end() {
    // Set before the kill and the wake-up, so a wait() that poll() wakes for either reason finds
    // it true and answers Cancelled rather than Failed.
    m_ended.store(true);
    if (m_pid > 0 && !m_done)
        ::kill(m_pid, SIGKILL);
    if (m_wake >= 0) {
        const std::uint64_t one = 1;
        (void)!::write(m_wake, &one, sizeof one);
    }
}

bool Child::reaped() const {
    // waitpid() gives 0 while the process still runs; the call that returns the pid also collects
    // its exit status. A child that never started counts as reaped.
    return m_pid <= 0 || ::waitpid(m_pid, nullptr, WNOHANG) == m_pid;
}

} // namespace IndexBuildProcess
