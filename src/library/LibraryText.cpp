#include "library/LibraryText.h"

#include "library/Markers.h"
#include "library/TextSubstitution.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The first position of `data` whose bytes decode to `pattern`, or npos. Candidates come from
// memchr on the stored form of the pattern's first character, which has a single stored byte
// ("[" here); the rest is compared through the decode table, so a character with two stored
// forms still matches either.
std::size_t findDecoded(const unsigned char* data, std::size_t size, std::string_view pattern) {
    const auto& decode = TextSubstitution::decodeTable();
    const auto first = TextSubstitution::encode(static_cast<unsigned char>(pattern[0]));
    if (!first || size < pattern.size())
        return std::string_view::npos;
    const std::size_t last = size - pattern.size();
    for (std::size_t at = 0; at <= last;) {
        const void* hit = std::memchr(data + at, *first, last - at + 1);
        if (!hit)
            return std::string_view::npos;
        at = std::size_t(static_cast<const unsigned char*>(hit) - data);
        std::size_t k = 1;
        while (k < pattern.size() && decode[data[at + k]] == static_cast<unsigned char>(pattern[k]))
            ++k;
        if (k == pattern.size())
            return at;
        ++at;
    }
    return std::string_view::npos;
}

void appendDecoded(std::string& out, const unsigned char* data, std::size_t size) {
    const std::size_t from = out.size();
    out.append(reinterpret_cast<const char*>(data), size);
    TextSubstitution::decodeInPlace(out.data() + from, size);
}

} // namespace

// Where the stored body lies, read through one interface. Not for use from two threads at once:
// the reused block and the last record belong to whoever asks.
struct LibraryText::Storage {
    QByteArray memory; // the in-memory body, from `begin`
    int fd = -1;       // or the open file, [begin, end)
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::size_t blockSize = ReadBlockSize;
    std::vector<unsigned char> block;
    std::string lastCode;
    std::optional<std::string> lastRecord;

    ~Storage() {
        if (fd >= 0)
            ::close(fd);
    }

    std::uint64_t size() const { return end - begin; }

    // Up to `want` bytes from body offset `at` into `into`; fewer only at the file's real end.
    std::size_t read(std::uint64_t at, unsigned char* into, std::size_t want) const {
        want = std::size_t(std::min<std::uint64_t>(want, size() - std::min(at, size())));
        if (fd < 0) {
            std::memcpy(into, memory.constData() + begin + at, want);
            return want;
        }
        std::size_t done = 0;
        while (done < want) {
            const ssize_t got = ::pread(fd, into + done, want - done, off_t(begin + at + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break; // cut short by someone else: the body ends here
            done += std::size_t(got);
        }
        return done;
    }

    // A view of body bytes [at, at + want): straight into memory, or through the reused block.
    std::string_view view(std::uint64_t at, std::size_t want) {
        if (fd < 0) {
            want = std::size_t(std::min<std::uint64_t>(want, size() - std::min(at, size())));
            return {memory.constData() + begin + at, want};
        }
        block.resize(std::max(block.size(), want));
        const std::size_t got = read(at, block.data(), want);
        return {reinterpret_cast<const char*>(block.data()), got};
    }

    std::optional<std::uint64_t> find(std::string_view pattern) {
        const std::size_t overlap = pattern.size() - 1;
        const std::size_t step = fd < 0 ? std::size_t(size()) : blockSize;
        for (std::uint64_t at = 0; at < size();) {
            const std::string_view v = view(at, step + overlap);
            const std::size_t hit =
                findDecoded(reinterpret_cast<const unsigned char*>(v.data()), v.size(), pattern);
            if (hit != std::string_view::npos)
                return at + hit;
            if (v.size() < step + overlap)
                return std::nullopt;
            at += step;
        }
        return std::nullopt;
    }

    // The decoded bytes from `at` through the first FA (or the end).
    std::string recordFrom(std::uint64_t at) {
        std::string out;
        // A record is mostly a few kilobytes: read as much first, more while it goes on.
        std::size_t want = std::min<std::size_t>(blockSize, 16 << 10);
        for (; at < size(); want = std::min(want * 2, blockSize)) {
            const std::string_view v = view(at, want);
            if (v.empty())
                break;
            const void* fa = std::memchr(v.data(), Marker::ItemEnd, v.size());
            const std::size_t take =
                fa ? std::size_t(static_cast<const char*>(fa) - v.data()) + 1 : v.size();
            appendDecoded(out, reinterpret_cast<const unsigned char*>(v.data()), take);
            if (fa)
                break;
            at += take;
        }
        return out;
    }
};

LibraryText::LibraryText() = default;
LibraryText::~LibraryText() = default;
LibraryText::LibraryText(const LibraryText&) = default;
LibraryText& LibraryText::operator=(const LibraryText&) = default;
LibraryText::LibraryText(LibraryText&&) noexcept = default;
LibraryText& LibraryText::operator=(LibraryText&&) noexcept = default;
LibraryText::LibraryText(std::shared_ptr<Storage> storage) : m_storage(std::move(storage)) {}

LibraryText LibraryText::inMemory(QByteArray file, std::size_t bodyBegin) {
    auto s = std::make_shared<Storage>();
    s->begin = std::min<std::uint64_t>(bodyBegin, std::uint64_t(file.size()));
    s->end = std::uint64_t(file.size());
    s->memory = std::move(file);
    return LibraryText(std::move(s));
}

LibraryText LibraryText::fromOpenFile(int fd, std::uint64_t bodyBegin, std::uint64_t bodyEnd,
                                      std::size_t block) {
    auto s = std::make_shared<Storage>();
    s->fd = fd;
    s->begin = std::min(bodyBegin, bodyEnd);
    s->end = bodyEnd;
    s->blockSize = std::max<std::size_t>(block, 1);
    return LibraryText(std::move(s));
}

bool LibraryText::isEmpty() const {
    return !m_storage || m_storage->size() == 0;
}

void LibraryText::clear() {
    m_storage.reset();
}

std::optional<std::string> LibraryText::record(std::string_view code) const {
    if (isEmpty() || code.size() > 16)
        return std::nullopt;
    Storage& s = *m_storage;
    // The viewer asks for the same record twice in a row (its text, then its information).
    if (s.lastRecord && s.lastCode == code)
        return s.lastRecord;
    const std::string pattern = "[" + std::string(code) + "]";
    const auto at = s.find(pattern);
    s.lastCode = code;
    s.lastRecord = at ? std::optional<std::string>(s.recordFrom(*at)) : std::nullopt;
    return s.lastRecord;
}

std::optional<std::string> LibraryText::recordAt(std::uint64_t at, std::string_view code) const {
    if (isEmpty() || code.size() > 16)
        return std::nullopt;
    Storage& s = *m_storage;
    const std::string pattern = "[" + std::string(code) + "]";
    const std::string_view v = s.view(at, pattern.size());
    if (v.size() == pattern.size() &&
        findDecoded(reinterpret_cast<const unsigned char*>(v.data()), v.size(), pattern) == 0)
        return s.recordFrom(at);
    return record(code);
}

LibraryText LibraryText::independentCopy() const {
    if (!m_storage)
        return {};
    const Storage& from = *m_storage;
    auto s = std::make_shared<Storage>();
    s->memory = from.memory;
    s->begin = from.begin;
    s->end = from.end;
    s->blockSize = from.blockSize;
    if (from.fd >= 0) {
        s->fd = ::fcntl(from.fd, F_DUPFD_CLOEXEC, 0);
        if (s->fd < 0)
            s->end = s->begin; // no descriptor left: an empty text rather than a shared one
    }
    return LibraryText(std::move(s));
}

std::uint64_t LibraryText::storedSize() const {
    return m_storage ? m_storage->size() : 0;
}

namespace {

constexpr std::size_t kMarkerTail = 5; // four code characters and "]" after a "["

// The records of one walk: the open one and the wanted markers inside it.
class RecordWalk {
public:
    RecordWalk(const LibraryText::WantsCode& wants, const LibraryText::TakeRecordAt& take)
        : m_wants(wants), m_take(take) {}

    // Goes through window[pos, limit), the window beginning at body offset `base`; the caller
    // keeps the rest for the next call, so a marker found before `limit` always has its tail in
    // the window. False when `take` said stop.
    bool consume(const std::string& window, std::uint64_t base, std::size_t& pos,
                 std::size_t limit) {
        while (pos < limit) {
            if (m_open.empty()) {
                const std::size_t b = window.find('[', pos);
                if (b == std::string::npos || b >= limit) {
                    pos = limit;
                    break;
                }
                pos = b + 1;
                if (wanted(window, b)) {
                    m_starts.push_back({0, base + b, window.substr(b + 1, 4)});
                    m_open.assign(1, '[');
                }
                continue;
            }
            const std::size_t fa = window.find(char(Marker::ItemEnd), pos);
            const std::size_t stop = fa < limit ? fa : limit;
            for (std::size_t b = window.find('[', pos); b < stop; b = window.find('[', b + 1)) {
                if (wanted(window, b))
                    m_starts.push_back(
                        {m_open.size() + (b - pos), base + b, window.substr(b + 1, 4)});
            }
            m_open.append(window, pos, stop - pos);
            pos = stop;
            if (fa < limit) {
                m_open.push_back(char(Marker::ItemEnd));
                ++pos;
                if (!finishRecord())
                    return false;
            }
        }
        return true;
    }

    // A record the body's end cut off ends there.
    bool finishRecord() {
        for (const Start& start : m_starts) {
            if (!m_take(start.at, start.code, std::string_view(m_open).substr(start.inRecord)))
                return false;
        }
        m_starts.clear();
        m_open.clear();
        return true;
    }

private:
    bool wanted(const std::string& window, std::size_t b) const {
        return b + kMarkerTail < window.size() && window[b + kMarkerTail] == ']' &&
               m_wants(std::string_view(window).substr(b + 1, 4));
    }

    struct Start {
        std::size_t inRecord; // in the open record
        std::uint64_t at;     // in the body
        std::string code;
    };

    const LibraryText::WantsCode& m_wants;
    const LibraryText::TakeRecordAt& m_take;
    std::string m_open; // the open record, from its first wanted marker; empty when none is
    std::vector<Start> m_starts; // its wanted markers
};

} // namespace

bool LibraryText::walkRecords(const WantsCode& wants, const TakeRecord& take,
                              const WalkProgress& progress) const {
    return walkRecordsAt(
        wants,
        [&](std::uint64_t, std::string_view code, std::string_view record) {
            return take(code, record);
        },
        progress);
}

bool LibraryText::walkRecordsAt(const WantsCode& wants, const TakeRecordAt& take,
                                const WalkProgress& progress) const {
    if (isEmpty())
        return true;
    const Storage& s = *m_storage;
    std::vector<unsigned char> block(s.blockSize);
    std::string window;
    std::uint64_t base = 0; // the body offset of window[0]
    RecordWalk walk(wants, take);
    for (std::uint64_t at = 0;;) {
        // Only read() is used here: it touches no shared block or cache.
        const std::size_t got = s.read(at, block.data(), block.size());
        at += got;
        const bool last = got < block.size() || at >= s.size();
        appendDecoded(window, block.data(), got);
        const std::size_t limit =
            last ? window.size() : window.size() - std::min(window.size(), kMarkerTail);
        std::size_t pos = 0;
        if (!walk.consume(window, base, pos, limit))
            return false;
        window.erase(0, pos);
        base += pos;
        if (progress && !progress(at, s.size()))
            return false;
        if (last)
            return walk.finishRecord();
    }
}

std::string LibraryText::decodedBody() const {
    std::string out;
    if (isEmpty())
        return out;
    for (std::uint64_t at = 0; at < m_storage->size();) {
        const std::string_view v = m_storage->view(at, m_storage->blockSize);
        if (v.empty())
            break;
        appendDecoded(out, reinterpret_cast<const unsigned char*>(v.data()), v.size());
        at += v.size();
    }
    return out;
}
