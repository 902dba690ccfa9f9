#pragma once

// Reading the library file layout from the whole file's bytes:
//
//   "VEX-DATA" 03  version 03  date 03  name 03  count 03  picture 04   (header, substituted)
//   { name(<=60 chars) 1C ? c c c c ? f ? ? ? }*                          (index; 11-byte tails)
//   FE  filler  "[CODE]" text FA  "[CODE]" text FA ... [FF older texts]  (body, substituted)
//
// Every boundary is a marker byte found on the stored bytes; the first 03/04 of the file end
// the header fields and the first FE ends the index. A file that ends before a marker is
// refused with a FormatError naming the missing marker; nothing ever reads past the end.

#include "library/FormatError.h"
#include "library/TextSubstitution.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct LibraryHeader {
    std::string libraryVersion; // decoded code page 1250, as long as stored
    std::string releaseDate;
    std::string libraryName;
    std::string itemCountText;
    std::string pictureField;      // every decoded byte between the fifth 03 and the 04
    std::int8_t pictureNumber = 0; // the last byte of pictureField minus '0'; 0 when empty
    std::size_t end = 0;           // offset right after the header's 04
};

Result<LibraryHeader> readLibraryHeader(std::string_view file);

struct LibraryLayout {
    std::size_t indexBegin = 0; // right after the header's 04
    std::size_t indexEnd = 0;   // offset of the first FE of the file
    std::size_t bodyBegin = 0;  // indexEnd + 1; the filler byte, when the body is not empty
};

Result<LibraryLayout> findLibraryLayout(std::string_view file);

// One index entry, decoded. The name view is only valid during the callback.
struct IndexEntryView {
    std::string_view name;
    std::array<char, 4> code{};
    char flag = 0;
    std::size_t offset = 0; // of the record mark
};

enum class IndexStop {
    IndexEnd,    // every entry was read
    NameTooLong, // a name grew past 60 characters; entries before it were delivered
    RecordCut,   // a record's 11-byte tail runs into the index end
};

struct IndexScanEnd {
    IndexStop stop = IndexStop::IndexEnd;
    std::size_t offset = 0; // where the scan stopped
};

inline bool isHiddenFlag(char f) {
    return f == 'N' || f == 'n';
}
inline bool isTopFlag(char f) {
    return f == 'T' || f == 't';
}

// The index read a piece at a time: a name may run on, and a record's tail be cut, across the
// end of a piece.
class IndexScanner {
public:
    // Feeds stored index bytes that begin at file offset `offset`, calling
    // onEntry(const IndexEntryView&) for each complete entry; `final` when the piece runs up to
    // the index end. Returns how many bytes were used: the rest (a record tail cut by the end of
    // the piece) must come again at the start of the next one. Once stopped, nothing is used.
    template <class OnEntry>
    std::size_t feed(std::string_view piece, std::size_t offset, bool final, OnEntry&& onEntry);

    bool stopped() const { return m_stopped; }
    // How the scan ended; meaningful once stopped or after the final piece.
    IndexScanEnd end() const { return m_end; }

private:
    static constexpr std::size_t kMaxName = 60;
    char m_name[kMaxName] = {};
    std::size_t m_nameLength = 0;
    bool m_stopped = false;
    IndexScanEnd m_end;
};

template <class OnEntry>
std::size_t IndexScanner::feed(std::string_view piece, std::size_t offset, bool final,
                               OnEntry&& onEntry) {
    if (m_stopped)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    const std::size_t n = piece.size();
    const auto& decode = TextSubstitution::decodeTable();
    std::size_t pos = 0;
    const auto stop = [&](IndexStop why) {
        m_stopped = true;
        m_end = {why, offset + pos};
        return n;
    };
    while (pos < n) {
        const unsigned char b = bytes[pos];
        if (b == 0x1C) {
            if (pos + 11 > n)
                return final ? stop(IndexStop::RecordCut) : pos;
            IndexEntryView e;
            e.name = std::string_view(m_name, m_nameLength);
            for (int i = 0; i < 4; ++i)
                e.code[std::size_t(i)] = char(decode[bytes[pos + 2 + std::size_t(i)]]);
            e.flag = char(decode[bytes[pos + 7]]);
            e.offset = offset + pos;
            onEntry(static_cast<const IndexEntryView&>(e));
            m_nameLength = 0;
            pos += 11;
            continue;
        }
        const unsigned char c = decode[b];
        if (c != '\r' && c != '\n') {
            if (m_nameLength == kMaxName)
                return stop(IndexStop::NameTooLong);
            m_name[m_nameLength++] = char(c);
        }
        ++pos;
    }
    if (final) {
        m_stopped = true;
        m_end = {IndexStop::IndexEnd, offset + n};
    }
    return n;
}

// Walks the index, calling onEntry(const IndexEntryView&) for each complete entry in file order.
template <class OnEntry>
IndexScanEnd scanIndex(std::string_view file, const LibraryLayout& layout, OnEntry&& onEntry) {
    IndexScanner scanner;
    scanner.feed(file.substr(layout.indexBegin, layout.indexEnd - layout.indexBegin),
                 layout.indexBegin, true, onEntry);
    return scanner.end();
}

// "[CODE]" at `begin`, the record's end (its FA, or the end of the text) at `end`.
struct ItemRecord {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The current text of an item: the first occurrence of "[" + code + "]" in a decoded body, up
// to the first FA after it. Codes are compared exactly.
bool locateItem(std::string_view text, std::string_view code, ItemRecord& record);
