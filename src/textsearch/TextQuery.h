#pragma once

// What the user looks for: the words of a query, folded as the texts are. A text matches when
// it holds every word, anywhere and in any order; each word is looked for as a piece of text,
// so "zivot" finds "životy".

#include <QStringView>
#include <string>
#include <vector>

class TextQuery {
public:
    static constexpr int MaxWords = 16;
    static constexpr qsizetype MaxChars = 200; // what lies beyond is not read

    TextQuery() = default;
    explicit TextQuery(QStringView text);

    bool isEmpty() const { return m_words.empty(); }
    // Folded, each once, the longest first: it is likely the rarest, so it narrows the search
    // most before the others are looked for.
    const std::vector<std::string>& words() const { return m_words; }
    bool operator==(const TextQuery&) const = default;

private:
    std::vector<std::string> m_words;
};
