/*
 * Cuts a query at white space, folds each piece, drops those that fold alike and puts the longest
 * first.
 */
#include "textsearch/TextQuery.h"

#include "textsearch/TextFold.h"

#include <QChar>
#include <algorithm>

TextQuery::TextQuery(QStringView text) {
    text = text.left(MaxChars);
    qsizetype i = 0;
    while (i < text.size() && int(m_words.size()) < MaxWords) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        const qsizetype begin = i;
        while (i < text.size() && !text[i].isSpace())
            ++i;
        if (i == begin)
            break;
        std::string word = TextFold::foldQuery(text.mid(begin, i - begin));
        // Repeats are compared after folding and do not count towards MaxWords.
        if (std::find(m_words.begin(), m_words.end(), word) == m_words.end())
            m_words.push_back(std::move(word));
    }
    // Words of equal length keep the order they were typed in.
    std::stable_sort(
        m_words.begin(), m_words.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}
