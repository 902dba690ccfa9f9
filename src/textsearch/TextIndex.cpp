/*
 * Stores folded texts in blocks and searches them in two stages: the query's first word is scanned
 * for over whole blocks, the others only inside the texts still in play. Texts are numbered as
 * they are added and fill the blocks in that order, which lets the scan credit matches while
 * moving forward only. Lookup by code reads a sorted table that finish() makes, so it knows just
 * the texts added before that call.
 */
#include "textsearch/TextIndex.h"

#include "textsearch/FoldedScan.h"
#include "textsearch/TextFold.h"
#include "textsearch/TextQuery.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Large enough that a scan rarely stops at a block's end, small enough that the unused end of
// the last block costs little.
constexpr std::size_t kBlockBytes = std::size_t(4) << 20;

// The number depends on the machine's byte order, so it serves for comparing within one run, not
// for storing.
std::uint32_t codeKey(const ItemCode& code) {
    std::uint32_t key = 0;
    std::memcpy(&key, code.data(), sizeof key);
    return key;
}

} // namespace

// A block's bytes stay where they are when m_blocks grows, since only the pointer moves; views
// given out by folded() therefore survive later adds.
struct TextIndex::Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
    int firstText = 0;
};

TextIndex::TextIndex() = default;
TextIndex::~TextIndex() = default;
TextIndex::TextIndex(TextIndex&&) noexcept = default;
TextIndex& TextIndex::operator=(TextIndex&&) noexcept = default;

void TextIndex::add(const ItemCode& code, QStringView plainText) {
    const std::size_t length = std::size_t(plainText.size());
    if (length >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("item text too long to index");
    if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().size < length + 1) {
        // A text never straddles two blocks: one that does not fit beside its separator opens a
        // new block. A text of 5,000,000 characters is over the usual 4,194,304 bytes and gets a
        // block of 5,000,001.
        Block block;
        block.capacity = std::max(kBlockBytes, length + 1);
        // Pages are touched only as texts fill them, so the unused end of a block costs none.
        block.bytes = std::make_unique_for_overwrite<char[]>(block.capacity);
        block.firstText = int(m_texts.size());
        m_blocks.push_back(std::move(block));
    }
    Block& block = m_blocks.back();
    TextFold::foldText(plainText, block.bytes.get() + block.size);
    block.bytes[block.size + length] = char(TextFold::Separator);
    m_texts.push_back({code, std::uint32_t(m_blocks.size() - 1), std::uint32_t(block.size),
                       std::uint32_t(length)});
    block.size += length + 1;
}

void TextIndex::finish() {
    // Starting from an empty table lets finish() be called again after further adds.
    m_byCode.clear();
    m_byCode.reserve(m_texts.size());
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        m_byCode.emplace_back(codeKey(m_texts[i].code), int(i));
    std::sort(m_byCode.begin(), m_byCode.end());
}

std::string_view TextIndex::folded(int text) const {
    const Text& t = m_texts[std::size_t(text)];
    return {m_blocks[t.block].bytes.get() + t.offset, t.length};
}

int TextIndex::textOf(const ItemCode& code) const {
    const std::uint32_t key = codeKey(code);
    // Text numbers start at 0, so the pair (key, 0) lands on the first entry with this key, or on
    // a greater key when there is none.
    const auto it = std::lower_bound(m_byCode.begin(), m_byCode.end(), std::make_pair(key, 0));
    return it != m_byCode.end() && it->first == key ? it->second : -1;
}

std::size_t TextIndex::foldedBytes() const {
    std::size_t n = 0;
    for (const Block& b : m_blocks)
        n += b.size;
    return n;
}

std::size_t TextIndex::memoryBytes() const {
    std::size_t n = m_texts.capacity() * sizeof(Text) + m_byCode.capacity() * sizeof(m_byCode[0]) +
                    m_blocks.capacity() * sizeof(Block);
    // Counts the bytes filled, not the block's capacity.
    for (const Block& b : m_blocks)
        n += b.size;
    return n;
}

// The first word over every block at once; each match is credited to the text it lies in.
void TextIndex::scanFirstWord(std::string_view word, std::vector<TextMatch>& out) const {
    for (const Block& block : m_blocks) {
        // Needs the matches in ascending order, as `t` never goes back. A text at offset 10 with
        // length 5 ends at 15, its separator, so a match at 16 moves on to the next text.
        std::size_t t = std::size_t(block.firstText);
        FoldedScan::forEachMatch(block.bytes.get(), block.size, word, [&](std::size_t at) {
            while (at >= std::size_t(m_texts[t].offset) + m_texts[t].length)
                ++t;
            const auto offset = std::uint32_t(at - m_texts[t].offset);
            // Matches of one text come together, so looking at the last entry is enough to tell
            // whether the text is new.
            if (out.empty() || out.back().text != int(t))
                out.push_back({int(t), 0, offset, std::uint32_t(word.size())});
            ++out.back().hits;
        });
    }
}

// The next word within one text that holds the earlier ones; false when it is not there.
bool TextIndex::narrow(std::string_view folded, std::string_view word, TextMatch& match) {
    int hits = 0;
    std::size_t first = 0;
    FoldedScan::forEachMatch(folded.data(), folded.size(), word, [&](std::size_t at) {
        if (hits++ == 0)
            first = at;
    });
    if (hits == 0)
        return false;
    match.hits += hits;
    // When two words match at the same place the earlier word's length stays; the query puts
    // longer words first, so that is the longer match.
    if (first < match.firstHit) {
        match.firstHit = std::uint32_t(first);
        match.firstLength = std::uint32_t(word.size());
    }
    return true;
}

std::vector<TextMatch> TextIndex::search(const TextQuery& query) const {
    std::vector<TextMatch> found;
    const auto& words = query.words();
    // A query without words finds nothing, rather than every text.
    if (words.empty())
        return found;
    scanFirstWord(words.front(), found);
    for (std::size_t w = 1; w < words.size() && !found.empty(); ++w) {
        // Survivors are moved to the front of the same vector; `kept` never passes the entry being
        // read, and the order of the texts is preserved.
        std::size_t kept = 0;
        for (TextMatch& m : found) {
            if (narrow(folded(m.text), words[w], m))
                found[kept++] = m;
        }
        found.resize(kept);
    }
    return found;
}
