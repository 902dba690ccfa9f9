// libFuzzer target: a library read as the program loads and shows it. The header and index
// stream through readLibraryHead, the body stays in the file and its records are found with
// LibraryText::record, walked with LibraryText::walkRecordsAt and read again with recordAt where
// the walk found them. The file lies in memory (a memfd opened by its /proc path, as any
// regular file) and may be cut and grown under the reader. Besides the sanitizers it checks
// what callers rely on: the streamed layout, entries and refusals are what the whole-file
// readers make of the same bytes, offsets stay inside the file, a record starts with its marker
// and holds no FA but its last byte, and both ways of reading give every code the record the
// file's current bytes hold.
//
// Input: six bytes choosing the index block, the body block, when the file changes and how
// (two bytes for the length it is cut to, one for how many bytes are then appended), then the
// file.

#include "library/LibraryFile.h"
#include "library/LibraryFormat.h"
#include "library/LibraryText.h"
#include "library/Markers.h"
#include "library/TextSubstitution.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

constexpr char kItemEnd = char(Marker::ItemEnd);

// The library file, written through a descriptor of our own; the reader opens it by name.
class MemoryFile {
public:
    MemoryFile() : m_fd(::memfd_create("library", MFD_CLOEXEC)) { require(m_fd >= 0); }

    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }
    const std::string& bytes() const { return m_bytes; }
    std::size_t largest() const { return m_largest; }

    void assign(const std::string& bytes) {
        m_bytes.clear();
        m_largest = 0;
        cut(0);
        append(bytes);
    }

    void cut(std::size_t length) {
        length = std::min(length, m_bytes.size());
        require(::ftruncate(m_fd, off_t(length)) == 0);
        m_bytes.resize(length);
    }

    void append(const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                       off_t(m_bytes.size() + done));
            require(n > 0);
            done += std::size_t(n);
        }
        m_bytes += bytes;
        m_largest = std::max(m_largest, m_bytes.size());
    }

private:
    int m_fd;
    std::string m_bytes;
    std::size_t m_largest = 0;
};

enum class Moment { Never, DuringIndex, AfterHead, BetweenRecords, DuringWalk };

// One change of the file, made at the `at`-th callback of its moment: cut to `keep` bytes,
// then the original's bytes from there on appended, round and round, so markers come back.
struct Change {
    Moment moment = Moment::Never;
    int at = 0;
    std::size_t keep = 0;
    std::size_t grow = 0;
    bool made = false;

    void tick(Moment now, MemoryFile& file, const std::string& original) {
        if (made || now != moment || at-- > 0)
            return;
        made = true;
        file.cut(keep);
        std::string more;
        for (std::size_t i = 0; i < grow && !original.empty(); ++i)
            more += original[(keep + i) % original.size()];
        file.append(more);
    }
};

// 0 (the program's own size) for one choice in eight; otherwise 1 to 64 bytes, or 1 to 1985 in
// steps of 64. Zero bytes, which mutations make often, stay off the large blocks: a fresh
// megabyte costs more than the rest of a run.
std::size_t blockSize(std::uint8_t choice) {
    if (choice % 8 == 7)
        return 0;
    if (choice % 2 == 1)
        return 1 + std::size_t(choice >> 1) % 64;
    return 1 + std::size_t(choice >> 3) * 64;
}

struct Entry {
    std::string name;
    std::array<char, 4> code{};
    char flag = 0;
    std::size_t offset = 0;
    bool operator==(const Entry&) const = default;
};

Entry entryOf(const IndexEntryView& e) {
    return {std::string(e.name), e.code, e.flag, e.offset};
}

// What the whole-file readers make of the unchanged file, read through a block of
// `block` bytes.
void checkAgainstWholeFile(const std::string& file, std::size_t block,
                           const Result<LibraryHead>& head, const std::vector<Entry>& entries) {
    const std::string_view first = std::string_view(file).substr(0, block);
    if (first.find(char(Marker::HeaderEnd)) == std::string_view::npos && file.size() >= block) {
        require(!head && head.error().offset == std::int64_t(block));
        return;
    }
    const auto layout = findLibraryLayout(file);
    require(head.ok() == layout.ok());
    if (!layout) {
        require(head.error().offset == layout.error().offset);
        require(head.error().message == layout.error().message);
        return;
    }
    const LibraryLayout& l = head.value().layout;
    require(l.indexBegin == layout.value().indexBegin && l.indexEnd == layout.value().indexEnd);
    require(l.bodyBegin == layout.value().bodyBegin);
    std::vector<Entry> expected;
    const IndexScanEnd end = scanIndex(
        file, layout.value(), [&](const IndexEntryView& e) { expected.push_back(entryOf(e)); });
    require(entries == expected);
    require(head.value().end.stop == end.stop && head.value().end.offset == end.offset);
}

void checkHead(const MemoryFile& file, std::size_t originalSize, std::size_t block,
               const Result<LibraryHead>& head, const std::vector<Entry>& entries) {
    for (const Entry& e : entries)
        require(e.name.size() <= std::size_t(Limits::ItemNameChars) &&
                e.offset + Limits::RecordTail <= file.largest());
    if (!head) {
        require(head.error().offset >= 0 &&
                head.error().offset <= std::int64_t(std::max(file.largest(), block)));
        return;
    }
    const LibraryHead& h = head.value();
    require(h.fd >= 0 && h.fileSize == originalSize);
    const LibraryLayout& l = h.layout;
    require(l.indexBegin > 0 && l.indexBegin <= l.indexEnd && l.indexEnd < file.largest());
    require(l.bodyBegin == l.indexEnd + 1 && h.end.offset <= l.indexEnd);
    for (const Entry& e : entries)
        require(e.offset >= l.indexBegin && e.offset + Limits::RecordTail <= l.indexEnd);
}

// The decoded body as the file now holds it.
std::string decodedBody(const std::string& file, std::uint64_t begin, std::uint64_t end) {
    const std::size_t from = std::size_t(std::min<std::uint64_t>(begin, file.size()));
    const std::size_t to = std::size_t(std::min<std::uint64_t>(end, file.size()));
    return TextSubstitution::decode(std::string_view(file).substr(from, to - from));
}

// From the "[" at `at` through the first FA after it, or the end.
std::string recordAt(const std::string& body, std::size_t at) {
    const std::size_t fa = body.find(kItemEnd, at);
    return body.substr(at, fa == std::string::npos ? std::string::npos : fa - at + 1);
}

// A record starts with its marker, cut at an FA inside the code when there is one, and holds
// no FA but its last byte.
void checkRecord(std::string_view code, std::string_view record) {
    const std::string key = "[" + std::string(code) + "]";
    const std::size_t codeFa = key.find(kItemEnd);
    if (codeFa != std::string::npos) {
        require(record == std::string_view(key).substr(0, codeFa + 1));
        return;
    }
    require(record.substr(0, key.size()) == key);
    const std::size_t fa = record.find(kItemEnd);
    require(fa == std::string_view::npos || fa + 1 == record.size());
}

// record() on one LibraryText, with the last record it keeps for a repeated code.
class RecordReader {
public:
    RecordReader(const LibraryText& text, std::uint64_t begin, std::uint64_t end)
        : m_text(text), m_begin(begin), m_end(end) {}

    std::optional<std::string> read(const std::string& file, const std::string& code) {
        const std::optional<std::string> got = m_text.record(code);
        if (got)
            checkRecord(code, *got);
        std::optional<std::string> expected;
        if (m_text.isEmpty() || code.size() > 16) {
            expected = std::nullopt;
        } else if (m_last && m_lastCode == code) {
            expected = m_last;
        } else {
            const std::string body = decodedBody(file, m_begin, m_end);
            const std::size_t at = body.find("[" + code + "]");
            if (at != std::string::npos)
                expected = recordAt(body, at);
            m_lastCode = code;
            m_last = expected;
        }
        require(got == expected);
        return got;
    }

private:
    const LibraryText& m_text;
    std::uint64_t m_begin, m_end;
    std::string m_lastCode;
    std::optional<std::string> m_last;
};

// Each code's first "[" + four characters + "]" and its record, as the walk should give them.
std::map<std::string, std::string> firstMarkers(const std::string& body) {
    std::map<std::string, std::string> records;
    for (std::size_t b = body.find('['); b != std::string::npos; b = body.find('[', b + 1)) {
        if (b + 5 < body.size() && body[b + 5] == ']')
            records.emplace(body.substr(b + 1, 4), recordAt(body, b));
    }
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6)
        return 0;
    const std::string original(reinterpret_cast<const char*>(data) + 6, size - 6);
    static MemoryFile file;
    file.assign(original);
    Change change;
    change.moment = data[2] % 8 <= 4 ? Moment(data[2] % 8) : Moment::Never;
    change.at = data[2] >> 3;
    change.keep = std::size_t(data[3] | data[4] << 8);
    change.grow = data[5];

    // The program reads every load through one block; smaller ones are fresh each time.
    static ReadBlock programBlock;
    ReadBlock smallBlock(blockSize(data[0]));
    ReadBlock& block = smallBlock.empty() ? programBlock : smallBlock;
    std::vector<Entry> entries;
    Result<LibraryHead> head = readLibraryHead(file.path(), block, [&](const IndexEntryView& e) {
        entries.push_back(entryOf(e));
        change.tick(Moment::DuringIndex, file, original);
    });
    checkHead(file, original.size(), block.size(), head, entries);
    if (!change.made)
        checkAgainstWholeFile(original, block.size(), head, entries);
    if (!head)
        return 0;
    LibraryHead h = head.take();
    change.tick(Moment::AfterHead, file, original);

    const std::uint64_t bodyBegin = std::min<std::uint64_t>(h.layout.bodyBegin, h.fileSize);
    const std::size_t textBlock = blockSize(data[1]);
    const LibraryText body =
        LibraryText::fromOpenFile(h.releaseFile(), h.layout.bodyBegin, h.fileSize,
                                  textBlock ? textBlock : LibraryText::ReadBlockSize);
    require(body.storedSize() == h.fileSize - bodyBegin);

    // The listed codes, and one of any length from the body's first "[" to the "]" after it.
    std::vector<std::string> codes;
    for (const Entry& e : entries) {
        if (codes.size() < 64)
            codes.emplace_back(e.code.data(), e.code.size());
    }
    const std::string bodyNow = decodedBody(file.bytes(), bodyBegin, h.fileSize);
    if (const std::size_t open = bodyNow.find('['); open != std::string::npos)
        codes.push_back(bodyNow.substr(
            open + 1, std::min<std::size_t>(bodyNow.find(']', open) - open - 1, 20)));

    // The viewer asks for an item's record twice in a row: its text, then its information.
    RecordReader reader(body, bodyBegin, h.fileSize);
    for (const std::string& code : codes) {
        for (int twice = 0; twice < 2; ++twice) {
            reader.read(file.bytes(), code);
            change.tick(Moment::BetweenRecords, file, original);
        }
    }
    const LibraryText copy = body.independentCopy();
    RecordReader copyReader(copy, bodyBegin, h.fileSize);
    for (const std::string& code : codes)
        copyReader.read(file.bytes(), code);

    const bool changedBefore = change.made;
    const std::map<std::string, std::string> expected =
        firstMarkers(decodedBody(file.bytes(), bodyBegin, h.fileSize));
    std::set<std::string> wanted;
    std::map<std::string, std::string> walked;
    std::map<std::string, std::uint64_t> walkedAt;
    std::uint64_t lastDone = 0;
    const bool finished = body.walkRecordsAt(
        [&](std::string_view code) {
            require(code.size() == std::size_t(Limits::CodeChars));
            return wanted.insert(std::string(code)).second;
        },
        [&](std::uint64_t at, std::string_view code, std::string_view record) {
            require(wanted.count(std::string(code)) == 1);
            checkRecord(code, record);
            require(walked.emplace(code, record).second);
            walkedAt.emplace(code, at);
            change.tick(Moment::DuringWalk, file, original);
            return true;
        },
        [&](std::uint64_t done, std::uint64_t total) {
            require(total == body.storedSize() && done >= lastDone && done <= total);
            lastDone = done;
            change.tick(Moment::DuringWalk, file, original);
            return true;
        });
    require(finished);
    if (change.made != changedBefore)
        return 0;
    require(walked == expected);
    if (change.made)
        return 0;
    // Unchanged, record() gives each code the record the walk gave its first marker, and so
    // does recordAt() where the walk said that marker stands.
    for (const auto& [code, record] : walked) {
        require(body.record(code) == record);
        require(body.recordAt(walkedAt.at(code), code) == record);
    }
    return 0;
}
