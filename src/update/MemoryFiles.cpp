/*
 * Keeps each file as a shared string in a map from name to contents. create() stores an empty
 * string and gives the same one to the writer, so written bytes show through find() at once,
 * before any sync() or close(). Replacing or removing a name changes only the map, and open
 * streams keep the string they hold.
 */
#include "update/MemoryFiles.h"

#include <algorithm>
#include <cstring>

namespace {

class MemoryInput : public InputFile {
public:
    explicit MemoryInput(std::shared_ptr<const std::string> bytes) : m_bytes(std::move(bytes)) {}

    std::int64_t read(char* data, std::size_t size) override {
        // seek() accepts offsets past the end, so m_pos is capped before the unsigned subtraction,
        // which would otherwise wrap: at position 12 in a 10-byte file, n is 0, the end of the
        // file.
        const std::size_t n = std::min(size, m_bytes->size() - std::min(m_pos, m_bytes->size()));
        if (n > 0)
            std::memcpy(data, m_bytes->data() + m_pos, n);
        m_pos += n;
        return std::int64_t(n);
    }
    IoStatus seek(std::int64_t offset) override {
        if (offset < 0)
            return IoStatus::failed("Invalid argument");
        m_pos = std::size_t(offset);
        return {};
    }
    std::string failure() const override { return {}; }

private:
    std::shared_ptr<const std::string> m_bytes;
    std::size_t m_pos = 0;
};

class MemoryOutput : public OutputFile {
public:
    explicit MemoryOutput(std::shared_ptr<std::string> bytes) : m_bytes(std::move(bytes)) {}

    IoStatus write(const char* data, std::size_t size) override {
        m_bytes->append(data, size);
        return {};
    }
    IoStatus sync() override { return {}; }
    IoStatus close() override { return {}; }

private:
    std::shared_ptr<std::string> m_bytes;
};

} // namespace

void MemoryFiles::put(const std::string& name, std::string bytes) {
    // Installs a new string instead of assigning into the old one, which open readers may still
    // share.
    m_files[name] = std::make_shared<std::string>(std::move(bytes));
}

const std::string* MemoryFiles::find(const std::string& name) const {
    const auto it = m_files.find(name);
    return it == m_files.end() ? nullptr : it->second.get();
}

UpdateFiles::Opened MemoryFiles::openInput(const std::string& name) {
    const auto it = m_files.find(name);
    if (it == m_files.end())
        return {nullptr, OpenFailure::Missing, "No such file or directory"};
    return {std::make_unique<MemoryInput>(it->second), OpenFailure::None, {}};
}

UpdateFiles::Created MemoryFiles::create(const std::string& name) {
    auto bytes = std::make_shared<std::string>();
    m_files[name] = bytes;
    return {std::make_unique<MemoryOutput>(std::move(bytes)), {}};
}

IoStatus MemoryFiles::replace(const std::string& from, const std::string& to) {
    const auto it = m_files.find(from);
    if (it == m_files.end())
        return IoStatus::failed("No such file or directory");
    // Taken out before erase() invalidates the iterator. Erasing before storing also keeps the
    // file when `from` and `to` are equal.
    auto bytes = it->second;
    m_files.erase(it);
    m_files[to] = std::move(bytes);
    return {};
}

void MemoryFiles::remove(const std::string& name) {
    m_files.erase(name);
}
