/*
 * Joins the words into one query, loads the library, builds a text index over its searched codes
 * and prints the rows that match. Cheap checks come first: arguments and query are tested before
 * the file is read, and the GUI application is made only once the load has succeeded. Codes and
 * names are held in code page 1250 and become UTF-8 on output.
 */
#include "GrepCommand.h"

#include "Failure.h"
#include "GuiApplication.h"
#include "library/Cp1250.h"
#include "library/LibraryLoader.h"
#include "textsearch/ListMatches.h"
#include "textsearch/TextIndexBuilder.h"
#include "textsearch/TextQuery.h"

#include <QString>

namespace {

// Returned in place of report()'s 1, because 1 from this command means that nothing matched.
constexpr int kTrouble = 2;

// Null means the load can go on; an outcome without a case of its own counts as that.
const char* loadFailure(LoadOutcome outcome) {
    switch (outcome) {
    case LoadOutcome::NotOpened:
        return "cannot be opened";
    case LoadOutcome::Malformed:
        return "ends before its header or index is complete";
    case LoadOutcome::OutOfMemory:
        return "does not fit in memory";
    default:
        return nullptr;
    }
}

} // namespace

int grepCommand(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2)
        return usage(err, "grep FILE WORDS...");
    QString words;
    for (std::size_t i = 1; i < args.size(); ++i)
        words += QString::fromStdString(args[i]) + u' ';
    const TextQuery query(words);
    // The argument count alone can't tell whether the words leave anything to search for.
    if (query.isEmpty())
        return usage(err, "grep FILE WORDS...");

    // Read as the program reads a chosen library, so the list order is the program's.
    LoadedLibrary library;
    const LoadOutcome outcome = library.loadChosenLibrary(QString::fromStdString(args[0]), {});
    if (const char* why = loadFailure(outcome)) {
        report(err, {args[0], -1, why});
        return kTrouble;
    }
    // Has to stay alive while the index is built, since that is where the texts are read.
    const auto app = ensureGuiApplication();
    const auto index = TextIndexBuilder::build(library.libraryText,
                                               TextIndexBuilder::searchedCodes(library.index));
    if (!index) {
        report(err, {args[0], -1, "the search was stopped"});
        return kTrouble;
    }
    const ItemIndex& list = library.index;
    const auto rows = ListMatches(list, *index).inListOrder(index->search(query));
    for (const ListMatch& m : rows) {
        out << Cp1250::toUtf8(list.code(m.row)) << '\t' << m.match.hits << '\t'
            << Cp1250::toUtf8(list.name(m.row)) << '\n';
    }
    return rows.empty() ? 1 : 0;
}
