#pragma once

// LibraryText and HelpText: the body of a loaded library, kept as stored and decoded one record
// at a time. An item is found by searching the stored bytes for the stored form of "[CODE]"
// (the substitution gives every character but one a single stored byte), so opening a library
// never has to touch, let alone decode, its whole body.
//
// The body either lies in memory or is read, when a record is asked for, from the library file
// held open since loading, through one reused block. The open file keeps the loaded library
// readable when another program replaces it by a new file (an update renames over it); a file
// cut short behind our back only makes its last records end early, never a fault.

#include <QByteArray>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class LibraryText {
public:
    LibraryText();
    ~LibraryText();
    LibraryText(const LibraryText&);
    LibraryText& operator=(const LibraryText&);
    LibraryText(LibraryText&&) noexcept;
    LibraryText& operator=(LibraryText&&) noexcept;

    // Bytes [bodyBegin, end) of `file` are the body, as stored.
    static LibraryText inMemory(QByteArray file, std::size_t bodyBegin);
    // The body is [bodyBegin, bodyEnd) of the open file `fd`, which this text now owns.
    static LibraryText fromOpenFile(int fd, std::uint64_t bodyBegin, std::uint64_t bodyEnd);

    bool isEmpty() const;
    void clear();

    // The decoded record of the first "[" + code + "]" of the body: from the "[" through the
    // FA that ends it (or to the end of the body when none does). Codes are compared exactly.
    std::optional<std::string> record(std::string_view code) const;

    // The whole body decoded, for tools and tests.
    std::string decodedBody() const;

private:
    struct Storage;
    explicit LibraryText(std::shared_ptr<Storage> storage);
    std::shared_ptr<Storage> m_storage;
};
