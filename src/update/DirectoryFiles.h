#pragma once

// UpdateFiles on a directory of the disk. Every name is opened relative to the directory's own
// descriptor, so a name can reach nothing outside it, and a symbolic link is never followed.
// The update lock is an flock() on the directory itself: the program and vexlib, in any number
// of processes, take the same one, and the kernel drops it if a holder dies.

#include "update/UpdateFiles.h"

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>

class DirectoryFiles : public UpdateFiles {
public:
    static constexpr std::chrono::milliseconds DefaultLockWait{2000};

    explicit DirectoryFiles(const std::string& directory,
                            std::chrono::milliseconds lockWait = DefaultLockWait);
    ~DirectoryFiles() override;
    DirectoryFiles(const DirectoryFiles&) = delete;
    DirectoryFiles& operator=(const DirectoryFiles&) = delete;

    bool lock() override;
    void unlock() override;
    Opened openInput(const std::string& name) override;
    Created create(const std::string& name) override;
    IoStatus mayReplace(const std::string& name) override;
    IoStatus replace(const std::string& from, const std::string& to) override;
    void remove(const std::string& name) override;
    IoStatus syncDirectory() override;

private:
    struct Identity {
        dev_t device;
        ino_t inode;
    };
    bool stillOurs(const std::string& name) const;
    IoStatus takeAttributes(const std::string& from, const std::string& to);

    int m_dir = -1;
    bool m_locked = false;
    std::chrono::milliseconds m_lockWait;
    std::map<std::string, Identity> m_created; // what create() made, by name
    std::string m_openFailure;                 // why the directory itself could not be opened
};
