#pragma once

// UpdateFiles kept in memory: the fuzzer applies updates to libraries that never touch the
// disk, and tools read an update file's fields from bytes they hold already.

#include "update/UpdateFiles.h"

#include <map>
#include <memory>
#include <string>

class MemoryFiles : public UpdateFiles {
public:
    void put(const std::string& name, std::string bytes);
    // The file's bytes, or nothing when there is no such file.
    const std::string* find(const std::string& name) const;
    std::size_t count() const { return m_files.size(); }

    Opened openInput(const std::string& name) override;
    Created create(const std::string& name) override;
    IoStatus replace(const std::string& from, const std::string& to) override;
    void remove(const std::string& name) override;
    IoStatus syncDirectory() override { return {}; }

private:
    // Shared, so a file opened for reading keeps its bytes after it is replaced, as on disk.
    std::map<std::string, std::shared_ptr<std::string>> m_files;
};
