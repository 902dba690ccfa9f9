#pragma once

// Folders that fail as a user's disk does: one nothing can change (the immutable attribute, which
// root cannot write past either, as chattr +i sets it), and a tiny disk of its own that fills up
// (a tmpfs of a few megabytes mounted over a folder). Both need privileges CI has (it runs as
// root); where they are missing, active() is false and the test says why it is skipped.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

class ImmutableFolder {
public:
    explicit ImmutableFolder(const QString& path) : m_path(QFile::encodeName(path)) { set(true); }
    ~ImmutableFolder() { release(); }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool active() const { return m_active; }
    // Writable again.
    void release() {
        if (m_active)
            set(false);
    }
    static constexpr const char* whyNot = "the folder cannot be made immutable here (chattr +i "
                                          "needs root on a file system that has the attribute)";

private:
    void set(bool on) {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0)
                m_active = on;
        }
        ::close(fd);
    }

    QByteArray m_path;
    bool m_active = false;
};

class TinyDisk {
public:
    // A disk of `bytes` at `path` (made when missing).
    TinyDisk(const QString& path, qint64 bytes) : m_path(QFile::encodeName(path)) {
        QDir().mkpath(path);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.constData()) == 0;
    }
    ~TinyDisk() {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool active() const { return m_mounted; }
    static constexpr const char* whyNot =
        "no tmpfs can be mounted here (mount needs root and CAP_SYS_ADMIN)";

    // Fills what room is left with a file of its own but `room` bytes; true once it is so.
    bool fill(qint64 room = 0) {
        const QByteArray filler = m_path + "/filler";
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(64 * 1024, 'x');
        bool full = false;
        for (;;) {
            if (::write(fd, block.constData(), std::size_t(block.size())) >= 0 || errno == EINTR)
                continue; // a short write leaves the last bit of room for the next to find none
            full = errno == ENOSPC;
            break;
        }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        if (full && room > 0)
            full = size > room && ::ftruncate(fd, size - room) == 0;
        ::close(fd);
        return full;
    }
    // The room the filler took, given back.
    void free() { ::unlink((m_path + "/filler").constData()); }

private:
    QByteArray m_path;
    bool m_mounted = false;
};
