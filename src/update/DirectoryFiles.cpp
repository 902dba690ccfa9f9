/*
 * Does the disk work of an update through POSIX calls on one directory descriptor, opened in the
 * constructor and held until destruction. A caller takes the lock, reads its inputs, creates a new
 * file, writes, syncs and closes it, then renames it over the old one and syncs the directory. The
 * device and inode recorded at creation link these steps: renaming and removing consult them, so a
 * file that another program put under the same name is left alone. Failures travel back as values
 * holding the system's text for errno.
 */
#include "update/DirectoryFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string systemReason(int error) {
    return std::strerror(error);
}

class DescriptorInput : public InputFile {
public:
    explicit DescriptorInput(int fd) : m_fd(fd) {}
    ~DescriptorInput() override { ::close(m_fd); }

    // Returns the byte count, 0 at the end of the file or -1 with the reason kept for failure(). A
    // read interrupted by a signal is simply tried again.
    std::int64_t read(char* data, std::size_t size) override {
        for (;;) {
            const ssize_t got = ::read(m_fd, data, size);
            if (got >= 0)
                return got;
            if (errno != EINTR) {
                m_failure = systemReason(errno);
                return -1;
            }
        }
    }
    IoStatus seek(std::int64_t offset) override {
        if (::lseek(m_fd, off_t(offset), SEEK_SET) < 0)
            return IoStatus::failed(systemReason(errno));
        return {};
    }
    std::string failure() const override { return m_failure; }

private:
    int m_fd;
    std::string m_failure;
};

class DescriptorOutput : public OutputFile {
public:
    explicit DescriptorOutput(int fd) : m_fd(fd) {}
    ~DescriptorOutput() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    IoStatus write(const char* data, std::size_t size) override {
        while (size > 0) {
            const ssize_t put = ::write(m_fd, data, size);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return IoStatus::failed(systemReason(errno));
            // Without this check a write that takes nothing would loop forever, since size would
            // never shrink.
            if (put == 0)
                return IoStatus::failed("short write");
            // A write may take only part of the data: if 4 of 10 bytes went out, the next turn
            // starts at the fifth byte with 6 left.
            data += put;
            size -= std::size_t(put);
        }
        return {};
    }
    IoStatus sync() override {
        if (::fsync(m_fd) != 0)
            return IoStatus::failed(systemReason(errno));
        return {};
    }
    IoStatus close() override {
        const int fd = m_fd;
        // Cleared before the call, so the destructor cannot close the same number again, even when
        // this close reports an error.
        m_fd = -1;
        if (::close(fd) != 0)
            return IoStatus::failed(systemReason(errno));
        return {};
    }

private:
    int m_fd;
};

} // namespace

DirectoryFiles::DirectoryFiles(const std::string& directory, std::chrono::milliseconds lockWait)
    : m_lockWait(lockWait) {
    // Failure here does not throw; the reason is kept and handed out by the later operations that
    // need the directory.
    m_dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dir < 0)
        m_openFailure = systemReason(errno);
}

DirectoryFiles::~DirectoryFiles() {
    if (m_dir >= 0)
        ::close(m_dir); // releases the lock too
}

bool DirectoryFiles::lock() {
    if (m_dir < 0 || m_locked)
        return true; // an unopened folder fails at its first use, with its reason
    const auto giveUp = std::chrono::steady_clock::now() + m_lockWait;
    for (;;) {
        if (::flock(m_dir, LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return true;
        }
        if (errno == EINTR)
            continue;
        // A file system without flock: the check before the rename still guards the library.
        if (errno != EWOULDBLOCK)
            return true;
        // Checked after an attempt, so even a wait of zero tries the lock once. With the default
        // 2000 ms and naps of 20 ms, that makes about 100 tries at most.
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void DirectoryFiles::unlock() {
    // lock() can return true without holding anything, so only a lock really taken is released.
    if (m_locked)
        ::flock(m_dir, LOCK_UN);
    m_locked = false;
}

bool DirectoryFiles::stillOurs(const std::string& name) const {
    const auto made = m_created.find(name);
    if (made == m_created.end())
        return false;
    struct stat st {};
    // The name must still lead to the same inode on the same device; a missing file or a link put
    // in its place gives false.
    return ::fstatat(m_dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           st.st_dev == made->second.device && st.st_ino == made->second.inode;
}

UpdateFiles::Opened DirectoryFiles::openInput(const std::string& name) {
    if (m_dir < 0)
        return {nullptr, OpenFailure::Unreadable, m_openFailure};
    // Non-blocking, so a pipe under a library's name cannot hold the update up.
    const int fd = ::openat(m_dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because later library calls may change errno.
        const int error = errno;
        if (error == ENOENT)
            return {nullptr, OpenFailure::Missing, systemReason(error)};
        if (error == ELOOP)
            return {nullptr, OpenFailure::NotRegular, "a symbolic link"};
        return {nullptr, OpenFailure::Unreadable, systemReason(error)};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {nullptr, OpenFailure::NotRegular, "not a regular file"};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // From here the returned object owns the descriptor and closes it.
    return {std::make_unique<DescriptorInput>(fd), OpenFailure::None, {}};
}

UpdateFiles::Created DirectoryFiles::create(const std::string& name) {
    if (m_dir < 0)
        return {nullptr, IoStatus::failed(m_openFailure)};
    // Removing first means a link left under this name is replaced, never written through.
    ::unlinkat(m_dir, name.c_str(), 0);
    // O_EXCL makes this fail if the name has come back since the unlink. The umask still narrows
    // 0666.
    const int fd =
        ::openat(m_dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return {nullptr, IoStatus::failed(systemReason(errno))};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlinkat(m_dir, name.c_str(), 0);
        return {nullptr, IoStatus::failed(systemReason(error))};
    }
    // Taken from the open descriptor, not the name, so it identifies exactly the file made here.
    m_created[name] = {st.st_dev, st.st_ino};
    return {std::make_unique<DescriptorOutput>(fd), {}};
}

IoStatus DirectoryFiles::mayReplace(const std::string& name) {
    if (m_dir < 0)
        return IoStatus::failed(m_openFailure);
    struct stat st {};
    if (::fstatat(m_dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return IoStatus::failed(systemReason(errno));
    // Root may write any file, yet a library nobody may write was made read-only on purpose.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return IoStatus::failed(systemReason(EACCES));
    // A rename needs write permission on the directory, not on the file it replaces, so the file's
    // own permission has to be asked for here, using the effective user.
    if (::faccessat(m_dir, name.c_str(), W_OK, AT_EACCESS) != 0)
        return IoStatus::failed(systemReason(errno));
    return {};
}

// The old file's owner and permissions onto the new one; the owner only where this process may
// give it, and then no group is given what the old group had.
IoStatus DirectoryFiles::takeAttributes(const std::string& from, const std::string& to) {
    struct stat old {};
    if (::fstatat(m_dir, to.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old.st_mode))
        return {}; // nothing there to take after
    const int fd = ::openat(m_dir, from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return IoStatus::failed(systemReason(errno));
    mode_t mode = old.st_mode & 07777;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0)
        mode &= ~mode_t(S_IRWXG | S_ISGID);
    // Set after the ownership, since fchown may clear the set-user and set-group bits. When
    // neither fchown succeeded, an old mode of 0664 becomes 0604.
    const bool set = ::fchmod(fd, mode) == 0;
    const int error = errno;
    ::close(fd);
    return set ? IoStatus{} : IoStatus::failed(systemReason(error));
}

IoStatus DirectoryFiles::replace(const std::string& from, const std::string& to) {
    if (m_dir < 0)
        return IoStatus::failed(m_openFailure);
    // A program that does not take the lock may have put its own file under this name.
    if (m_created.count(from) && !stillOurs(from))
        return IoStatus::failed(from + " was replaced by another program");
    // Done before the rename, so the library's name never shows a file with the wrong permissions.
    if (IoStatus s = takeAttributes(from, to); !s)
        return s;
    if (::renameat(m_dir, from.c_str(), m_dir, to.c_str()) != 0)
        return IoStatus::failed(systemReason(errno));
    // The file now lives under the other name, so a later remove(from) must not count it as ours.
    m_created.erase(from);
    return {};
}

void DirectoryFiles::remove(const std::string& name) {
    if (m_dir >= 0 && stillOurs(name))
        ::unlinkat(m_dir, name.c_str(), 0);
    m_created.erase(name);
}

IoStatus DirectoryFiles::syncDirectory() {
    if (m_dir < 0)
        return IoStatus::failed(m_openFailure);
    // Syncing the file covers its contents; the rename is a change to the directory and needs its
    // own sync to last through a power cut.
    if (::fsync(m_dir) != 0)
        return IoStatus::failed(systemReason(errno));
    return {};
}
