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
#include <cstdint>
#include <functional>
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
    // A block stays in a core's cache while it is searched.
    static constexpr std::size_t ReadBlockSize = std::size_t(1) << 20;

    // The body is [bodyBegin, bodyEnd) of the open file `fd`, which this text now owns, read
    // `block` bytes at a time (smaller blocks let tests reach the block boundaries).
    static LibraryText fromOpenFile(int fd, std::uint64_t bodyBegin, std::uint64_t bodyEnd,
                                    std::size_t block = ReadBlockSize);

    bool isEmpty() const;
    void clear();

    // The decoded record of the first "[" + code + "]" of the body: from the "[" through the
    // FA that ends it (or to the end of the body when none does). Codes are compared exactly.
    std::optional<std::string> record(std::string_view code) const;

    // The same record when its "[" stands at body offset `at` (as a walk reported it), read
    // without searching for it; searched for as record() does when it does not stand there.
    std::optional<std::string> recordAt(std::uint64_t at, std::string_view code) const;

    // The whole body decoded, for tools and tests.
    std::string decodedBody() const;

    // A copy with storage of its own (the same bytes, or the same file through a descriptor of
    // its own) and so its own block and record cache: for use on another thread.
    LibraryText independentCopy() const;
    std::uint64_t storedSize() const;

    // One pass over the body from its start, for reading every item: `wants` is asked about the
    // code of each "[" + four characters + "]" in order; each marker it wants begins a record
    // that goes to `take`, decoded, from the "[" through the FA that ends it (or the end of the
    // body). Saying yes to each code's first marker only gives every code the record that
    // record() gives. False when `take` or `progress` (bytes read, of all) asked to stop.
    using WantsCode = std::function<bool(std::string_view code)>;
    using TakeRecord = std::function<bool(std::string_view code, std::string_view record)>;
    using WalkProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;
    bool walkRecords(const WantsCode& wants, const TakeRecord& take,
                     const WalkProgress& progress = {}) const;
    // The same, each record with the body offset of its marker's "[" (a stored byte decodes to
    // one byte, so offsets in the stored and the decoded body agree).
    using TakeRecordAt =
        std::function<bool(std::uint64_t at, std::string_view code, std::string_view record)>;
    bool walkRecordsAt(const WantsCode& wants, const TakeRecordAt& take,
                       const WalkProgress& progress = {}) const;

private:
    struct Storage;
    explicit LibraryText(std::shared_ptr<Storage> storage);
    std::shared_ptr<Storage> m_storage;
};
