/*
 * Reads the typed text into terms and writes them out again as an engine expression. The
 * constructor cuts the text at spaces and quotes, folds each piece and splits it into words, so
 * every term kept has at least one word, all of [a-z0-9]. The expression relies on that: it quotes
 * the words without escaping anything.
 */
#include "textsearch/SearchQuery.h"

#include "textsearch/TextFold.h"

#include <algorithm>

namespace {

// The words of a folded piece of text.
std::vector<std::string> tokensOf(const std::string& folded) {
    std::vector<std::string> tokens;
    std::string word;
    for (const char c : folded) {
        if (SearchQuery::isWordByte(static_cast<unsigned char>(c))) {
            word.push_back(c);
        } else if (!word.empty()) {
            // The move leaves the string in an unspecified state, hence the clear() after it.
            tokens.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty())
        tokens.push_back(std::move(word));
    return tokens;
}

// The words "half" and "life" become "half life"*, while the single letter "a" becomes "a" with no
// star. The term must have a word, since lastIsBeginning() reads the last one.
std::string phrase(const SearchQuery::Term& term) {
    std::string out = "\"";
    for (std::size_t i = 0; i < term.tokens.size(); ++i)
        out += (i ? " " : "") + term.tokens[i];
    return out + (term.lastIsBeginning() ? "\"*" : "\"");
}

} // namespace

SearchQuery::SearchQuery(QStringView text) {
    text = text.left(MaxChars);
    int tokens = 0;
    qsizetype i = 0;
    while (i < text.size() && int(m_terms.size()) < MaxTerms) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i == text.size())
            break;
        qsizetype begin = i, end = i;
        if (text[i] == u'"') {
            // A phrase runs to the closing quote, or to the end when there is none.
            begin = ++i;
            while (i < text.size() && text[i] != u'"')
                ++i;
            end = i;
            if (i < text.size())
                ++i;
        } else {
            // A quote ends a word too: ab"cd ef" gives the word ab and the phrase cd ef.
            while (i < text.size() && !text[i].isSpace() && text[i] != u'"')
                ++i;
            end = i;
        }
        Term term{tokensOf(TextFold::foldQuery(text.mid(begin, end - begin)))};
        // A term over the limit is left out whole and reading goes on: after 30 words a phrase of
        // three is skipped, but a single word behind it still fits.
        if (term.tokens.empty() || tokens + int(term.tokens.size()) > MaxTokens)
            continue;
        if (std::find(m_terms.begin(), m_terms.end(), term) != m_terms.end())
            continue;
        tokens += int(term.tokens.size());
        m_terms.push_back(std::move(term));
    }
}

std::string SearchQuery::engineExpression() const {
    std::string out;
    for (const Term& t : m_terms)
        out += (out.empty() ? "" : " AND ") + phrase(t);
    return out;
}

SearchQuery SearchQuery::replaced(const std::map<std::string, std::string>& words) const {
    SearchQuery out;
    for (Term term : m_terms) {
        for (std::string& token : term.tokens) {
            if (const auto found = words.find(token); found != words.end())
                token = found->second;
        }
        // Two terms may become equal by the replacing: "poklda poklad" with poklda replaced by
        // poklad keeps one term.
        if (std::find(out.m_terms.begin(), out.m_terms.end(), term) == out.m_terms.end())
            out.m_terms.push_back(std::move(term));
    }
    return out;
}
