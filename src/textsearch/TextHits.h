#pragma once

// Where a query's words stand in one text the user looks at: in an item's plain text (for the
// snippet of a result) or in the document the viewer shows (to select a hit). Both fold and
// match exactly as the index does, so they find the hits the index counted.

#include <QString>
#include <QStringView>
#include <vector>

class QTextDocument;
class SearchQuery;
class TextQuery;

struct TextHit {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextHit&) const = default;
};

namespace TextHits {

// Every match of every word, by position (matches of two words may overlap).
std::vector<TextHit> in(QStringView text, const TextQuery& query);
// Every match of every term of a kept-index query: a word where a word begins with it, a
// phrase where its words stand together (the last one begun).
std::vector<TextHit> in(QStringView text, const SearchQuery& query);

// The same in a document, as document positions. Paragraphs, table cells and pictures end a
// match as they do in the item's plain text.
std::vector<TextHit> inDocument(const QTextDocument& document, const TextQuery& query);
std::vector<TextHit> inDocument(const QTextDocument& document, const SearchQuery& query);

// A line of about `width` characters around the first hit, white space run together, with
// "…" where the text goes on; `marks` are the hits inside it, in its own positions.
struct Snippet {
    QString text;
    std::vector<TextHit> marks;
};
Snippet snippet(QStringView text, const std::vector<TextHit>& hits, qsizetype width = 90);

} // namespace TextHits
