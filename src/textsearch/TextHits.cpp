/*
 * Turns a query into hits in a text and cuts a marked line around the first of them. The text is
 * folded, then one of two collectors runs over the folded bytes: pieces anywhere for a TextQuery,
 * runs of words for a SearchQuery. The collector is handed on as a function, so plain texts and
 * documents share both. Folded offsets serve directly as positions in a plain text, while a
 * document needs a map back, built afresh for each block. The snippet relies on the position order
 * the collectors leave.
 */
#include "textsearch/TextHits.h"

#include "textsearch/FoldedScan.h"
#include "textsearch/SearchQuery.h"
#include "textsearch/TextFold.h"
#include "textsearch/TextQuery.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <functional>

namespace {

using Collect = std::function<void(std::string_view folded, std::vector<TextHit>& out)>;

// Sorts only the hits from index `from` on, so those the caller already held keep their place. Of
// two hits at one start the longer comes first: {5, 7} stands before {5, 3}.
void byPosition(std::vector<TextHit>& out, std::size_t from) {
    std::sort(out.begin() + qsizetype(from), out.end(), [](const TextHit& a, const TextHit& b) {
        return a.start != b.start ? a.start < b.start : a.length > b.length;
    });
}

void collectPieces(std::string_view folded, const TextQuery& query, std::vector<TextHit>& out) {
    const std::size_t from = out.size();
    for (const std::string& word : query.words()) {
        FoldedScan::forEachMatch(folded.data(), folded.size(), word, [&](std::size_t at) {
            out.push_back({qsizetype(at), qsizetype(word.size())});
        });
    }
    byPosition(out, from);
}

struct Word {
    std::size_t start;
    std::string_view text;
};

// The words are views into `folded`, which must outlive them.
std::vector<Word> wordsOf(std::string_view folded) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < folded.size()) {
        while (i < folded.size() && !SearchQuery::isWordByte(static_cast<unsigned char>(folded[i])))
            ++i;
        const std::size_t begin = i;
        while (i < folded.size() && SearchQuery::isWordByte(static_cast<unsigned char>(folded[i])))
            ++i;
        // Text that ends in other than word bytes leaves `begin` at its end; the test keeps an
        // empty word out.
        if (i > begin)
            words.push_back({begin, folded.substr(begin, i - begin)});
    }
    return words;
}

void collectTerms(std::string_view folded, const SearchQuery& query, std::vector<TextHit>& out) {
    const std::size_t from = out.size();
    const std::vector<Word> words = wordsOf(folded);
    for (const SearchQuery::Term& term : query.terms()) {
        const std::size_t n = term.tokens.size();
        // A text with fewer words than the term has tokens never enters the loop. The term needs
        // at least one token, as n - 1 picks its last.
        for (std::size_t i = 0; i + n <= words.size(); ++i) {
            bool match = true;
            for (std::size_t k = 0; k + 1 < n && match; ++k)
                match = words[i + k].text == term.tokens[k];
            const std::string_view last = words[i + n - 1].text;
            match = match && (term.lastIsBeginning() ? last.starts_with(term.tokens[n - 1])
                                                     : last == term.tokens[n - 1]);
            if (match) {
                // The hit ends with the token, not with the word it begins: "dobry ziv" on "dobry
                // zivotopis" has its last word at 6, so the end is 6 + 3 and the length 9.
                const std::size_t end = words[i + n - 1].start + term.tokens[n - 1].size();
                out.push_back({qsizetype(words[i].start), qsizetype(end - words[i].start)});
            }
        }
    }
    byPosition(out, from);
}

std::vector<TextHit> hitsIn(QStringView text, const Collect& collect) {
    std::vector<TextHit> hits;
    collect(TextFold::foldText(text), hits);
    return hits;
}

std::vector<TextHit> hitsInDocument(const QTextDocument& document, const Collect& collect) {
    std::vector<TextHit> hits;
    std::string folded;
    std::vector<int> position; // document position of each folded character
    std::vector<TextHit> local;
    // Each block is folded and searched by itself, so no match runs across a paragraph's end, and
    // hits sorted within their blocks are in order for the whole document.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        folded.clear();
        position.clear();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A picture gives no text: the words on either side of it run together.
            if (text[i] == QChar::ObjectReplacementCharacter)
                continue;
            folded.push_back(char(TextFold::textByte(text[i].unicode())));
            position.push_back(block.position() + int(i));
        }
        local.clear();
        collect(folded, local);
        for (const TextHit& h : local) {
            const int start = position[std::size_t(h.start)];
            // The end comes from the last character's own position, as a skipped picture makes the
            // hit longer in the document than in the folded text. In a block at 10, "ab", a
            // picture and "cd" give positions 10, 11, 13, 14: a hit of 4 folded characters becomes
            // start 10, length 5.
            const int end = position[std::size_t(h.start + h.length - 1)] + 1;
            hits.push_back({start, end - start});
        }
    }
    return hits;
}

} // namespace

namespace TextHits {

std::vector<TextHit> in(QStringView text, const TextQuery& query) {
    return hitsIn(text, [&query](std::string_view f, std::vector<TextHit>& out) {
        collectPieces(f, query, out);
    });
}

std::vector<TextHit> in(QStringView text, const SearchQuery& query) {
    return hitsIn(text, [&query](std::string_view f, std::vector<TextHit>& out) {
        collectTerms(f, query, out);
    });
}

std::vector<TextHit> inDocument(const QTextDocument& document, const TextQuery& query) {
    return hitsInDocument(document, [&query](std::string_view f, std::vector<TextHit>& out) {
        collectPieces(f, query, out);
    });
}

std::vector<TextHit> inDocument(const QTextDocument& document, const SearchQuery& query) {
    return hitsInDocument(document, [&query](std::string_view f, std::vector<TextHit>& out) {
        collectTerms(f, query, out);
    });
}

Snippet snippet(QStringView text, const std::vector<TextHit>& hits, qsizetype width) {
    Snippet out;
    if (text.isEmpty())
        return out;
    const qsizetype first = hits.empty() ? 0 : std::min(hits.front().start, text.size());
    // Some context before the hit, begun at a word's start when one is near; more when the
    // text ends soon after the hit.
    qsizetype begin = std::max<qsizetype>(0, std::min(first - width / 3, text.size() - width));
    // With width 90 and 1000 characters, a hit at 300 gives begin 270, and one at 950 gives 910
    // rather than 920. The search for white space stops before the hit, so the hit's start is
    // never cut off; with none among the next 12 characters the line begins where it is, even
    // inside a word.
    if (begin > 0) {
        for (qsizetype k = begin; k < first && k < begin + 12; ++k) {
            if (text[k].isSpace()) {
                begin = k + 1;
                break;
            }
        }
    }
    const qsizetype end = std::min(text.size(), begin + width);
    if (begin > 0)
        out.text += u'…';
    // Copy [begin, end) with white space run together, keeping where each character went.
    std::vector<qsizetype> at(std::size_t(end - begin + 1), -1);
    bool space = false;
    for (qsizetype i = begin; i < end; ++i) {
        const bool isSpace = text[i].isSpace();
        // White space is dropped after a space and at the line's start, where the text holds
        // nothing or just the "…". A dropped character maps to where the next one kept will go: "a
        // b" gives 0, 1, 2, 2.
        if (isSpace && (space || out.text.size() == (begin > 0 ? 1 : 0))) {
            at[std::size_t(i - begin)] = out.text.size();
            continue;
        }
        at[std::size_t(i - begin)] = out.text.size();
        out.text += isSpace ? QChar(u' ') : text[i];
        space = isSpace;
    }
    // One slot more than there are characters, for a hit that ends exactly at `end`.
    at[std::size_t(end - begin)] = out.text.size();
    // Marks of overlapping hits are joined into one.
    for (const TextHit& h : hits) {
        const qsizetype s = std::max(h.start, begin);
        const qsizetype e = std::min(h.start + h.length, end);
        if (s >= e)
            continue;
        const qsizetype from = at[std::size_t(s - begin)];
        const qsizetype to = at[std::size_t(e - begin)];
        // Comparing with the last mark is enough because hits come by start. Marks that merely
        // touch are joined too: {3, 4} and a hit from 5 to 9 become {3, 6}.
        if (!out.marks.empty() && from <= out.marks.back().start + out.marks.back().length) {
            TextHit& last = out.marks.back();
            last.length = std::max(last.length, to - last.start);
        } else {
            out.marks.push_back({from, to - from});
        }
    }
    while (out.text.endsWith(u' '))
        out.text.chop(1);
    // Chopping spaces may have shortened the text under a mark. This comes before the closing "…"
    // is added, so that no mark reaches over it.
    for (TextHit& m : out.marks)
        m.length = std::max<qsizetype>(0, std::min(m.length, out.text.size() - m.start));
    if (end < text.size())
        out.text += u'…';
    return out;
}

} // namespace TextHits
