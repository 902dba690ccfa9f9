#pragma once

// The file operations an update makes, as one small seam. The program and vexlib work on the
// working directory on disk (DirectoryFiles); tests put faults between the update and the disk,
// and the fuzzer keeps every file in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

// Success, or the system's reason for a failure.
struct IoStatus {
    bool ok = true;
    std::string reason;

    static IoStatus failed(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

class InputFile {
public:
    virtual ~InputFile() = default;
    // Up to `size` bytes into `data`: how many were read, 0 at the end of the file, or -1 on an
    // error, with the reason in failure().
    virtual std::int64_t read(char* data, std::size_t size) = 0;
    virtual IoStatus seek(std::int64_t offset) = 0;
    virtual std::string failure() const = 0;
};

class OutputFile {
public:
    virtual ~OutputFile() = default;
    // All `size` bytes, or a failure.
    virtual IoStatus write(const char* data, std::size_t size) = 0;
    // Everything written so far onto the disk.
    virtual IoStatus sync() = 0;
    virtual IoStatus close() = 0;
};

class UpdateFiles {
public:
    enum class OpenFailure { None, Missing, NotRegular, Unreadable };
    struct Opened {
        std::unique_ptr<InputFile> file;
        OpenFailure failure = OpenFailure::None;
        std::string reason;
    };
    struct Created {
        std::unique_ptr<OutputFile> file;
        IoStatus status;
    };

    virtual ~UpdateFiles() = default;

    // Takes the folder's update lock, shared by every process that updates it, waiting a moment
    // while another update holds it; false when it stays taken. Released by unlock() or when
    // this object goes.
    virtual bool lock() { return true; }
    virtual void unlock() {}

    // A regular file of the directory, by its plain name. A symbolic link is refused, not
    // followed, and opening never waits (a pipe under that name is refused too).
    virtual Opened openInput(const std::string& name) = 0;
    // A new empty file under `name`; a file or link that stood there before is removed first.
    virtual Created create(const std::string& name) = 0;
    // Whether the file may be replaced: refused, with the system's reason, when the user has
    // made it read-only.
    virtual IoStatus mayReplace(const std::string&) { return {}; }
    // Puts `from` in the place of `to` in one step: at every moment `to` names either the old
    // file or the new one, which has the old one's permissions (and owner, where they may be
    // set). A `from` made by create() must still be that file.
    virtual IoStatus replace(const std::string& from, const std::string& to) = 0;
    // Removes a file made by create(), unless another file has taken its name since.
    virtual void remove(const std::string& name) = 0;
    // Makes the directory's entries (a replace above all) durable.
    virtual IoStatus syncDirectory() = 0;
};
