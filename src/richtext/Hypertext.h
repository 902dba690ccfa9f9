#pragma once

#include <QTextCharFormat>
#include <functional>
#include <vector>

class QTextDocument;
class TextStyleSheet;

// Clearing and finding links in a view's document, run by run (table cells included). The
// style event decides per run: given the run's style and whether a link is wanted, it returns
// the style to use; returning the same style leaves the run as it is.
namespace Hypertext {

using StyleEvent = std::function<int(int style, bool wantLink)>;

// A run of text (a whole run, or a link word of one) and the format it is to get.
struct Edit {
    int position = 0;
    int length = 0;
    QTextCharFormat format;
};

// What clear() and scan() change, found without changing anything (the style sheet aside,
// which the event may append to), so a caller can prepare the document first.
std::vector<Edit> clearEdits(const QTextDocument& document, TextStyleSheet& styles,
                             const StyleEvent& event);
std::vector<Edit> scanEdits(const QTextDocument& document, TextStyleSheet& styles,
                            const StyleEvent& event);
// Makes the edits in one edit block. True when there were any.
bool applyEdits(QTextDocument& document, const std::vector<Edit>& edits);

// Every run in a link style gets the event's plain style. True when anything changed.
bool clear(QTextDocument& document, TextStyleSheet& styles, const StyleEvent& event);
// Every link word of a run that is not a link yet becomes a run of its own in the event's
// link style, carrying its text as its address. True when anything changed.
bool scan(QTextDocument& document, TextStyleSheet& styles, const StyleEvent& event);

} // namespace Hypertext
