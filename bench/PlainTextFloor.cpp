/*
 * Renders the searched items' records to RTF strings in one step, then in another reads each
 * string into a single reused QTextDocument and adds up the plain-text lengths, so the second can
 * be timed alone.
 */
#include "PlainTextFloor.h"

#include "library/LibraryLoader.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "textsearch/TextIndexBuilder.h"
#include "viewer/ItemRenderer.h"

#include <QTextDocument>
#include <set>

namespace PlainTextFloor {

std::vector<std::string> documents(const LoadedLibrary& library) {
    std::vector<std::string> out;
    std::set<std::string> wanted;
    for (const ItemCode& c : TextIndexBuilder::searchedCodes(library.index))
        wanted.emplace(c.begin(), c.end());
    // erase() returns 1 only the first time a wanted code comes up, so a later record with the
    // same code gets false here.
    library.libraryText.walkRecords(
        [&](std::string_view code) { return wanted.erase(std::string(code)) > 0; },
        [&](std::string_view code, std::string_view record) {
            out.push_back(ItemRenderer::renderItem(record, code)->document);
            return true;
        });
    return out;
}

std::size_t extract(const std::vector<std::string>& documents) {
    QTextDocument document;
    std::size_t chars = 0;
    for (const std::string& doc : documents) {
        RtfReader().read(doc, document);
        chars += std::size_t(RtfPlainText::fromDocument(document).size());
    }
    return chars;
}

} // namespace PlainTextFloor
