#pragma once

// Holders of a kept index other than the search under test: a child process with SQLite's
// exclusive lock on the file (as the last connection of a process that ends holds it while it
// folds its write-ahead log back), and another connection holding it for writing (as a build
// under way does, or one stopped there with Ctrl+Z). Each holds until let go, never for a time.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

// A child process holding SQLite's exclusive lock on a database file until it is let go; the
// parent goes on once it is held.
class LockingProcess {
    // The lock's pending byte and shared range, for writing.
    static constexpr off_t kPendingByte = 0x40000000;
    static constexpr off_t kSharedFirst = kPendingByte + 2;
    static constexpr off_t kSharedSize = 510;

public:
    explicit LockingProcess(const QString& file) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        const QByteArray name = QFile::encodeName(file);
        m_child = fork();
        if (m_child == 0) {
            // Only calls that are safe after forking a process with threads.
            close(release[1]);
            const int fd = open(name.constData(), O_RDWR);
            struct flock pending {
            }, shared{};
            pending.l_type = shared.l_type = F_WRLCK;
            pending.l_whence = shared.l_whence = SEEK_SET;
            pending.l_start = kPendingByte;
            pending.l_len = 1;
            shared.l_start = kSharedFirst;
            shared.l_len = kSharedSize;
            const bool held =
                fd >= 0 && fcntl(fd, F_SETLK, &pending) == 0 && fcntl(fd, F_SETLK, &shared) == 0;
            const char answer = held ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            char byte;
            (void)!read(release[0], &byte, 1); // until the parent closes its end
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char answer = 'n';
        m_held = m_child > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~LockingProcess() { letGo(); }
    bool held() const { return m_held; }
    void letGo() {
        if (m_release >= 0)
            close(m_release);
        m_release = -1;
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_held = false;
};

// Another connection with the index open for writing, as a build under way holds it.
class WritingConnection {
public:
    explicit WritingConnection(const QString& file) {
        if (sqlite3_open(QFile::encodeName(file).constData(), &m_db) == SQLITE_OK)
            m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WritingConnection() { letGo(); }
    bool held() const { return m_held; }
    void letGo() {
        if (m_db) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_db);
        }
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};
