#include "SearchCommand.h"

#include "Failure.h"
#include "GuiApplication.h"
#include "library/Catalogue.h"
#include "library/Cp1250.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/ForgivingSearch.h"
#include "textsearch/ResultTexts.h"
#include "textsearch/SearchCache.h"
#include "textsearch/SearchQuery.h"
#include "textsearch/SearchWorker.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace {

constexpr int kTrouble = 2;
constexpr const char* kSynopsis = "search [-C DIR] [--exact] WORDS...";
// How long an index another process keeps locked is waited for once that process shows no
// more progress (a search stopped with Ctrl+Z, say).
constexpr auto kPatience = std::chrono::seconds(5);

struct Request {
    std::string dir = ".";
    QString query;
    bool exact = false; // no mistyped word corrected
};

// Each word argument stands on its own: quotes in it make phrases as in the program's search
// field, a quote left open closes at the argument's end, and an argument with white space but
// no quote ('two words' as the shell passes it) is one phrase.
QString queryPart(const std::string& arg) {
    QString part = QString::fromStdString(arg);
    const qsizetype quotes = part.count(u'"');
    const bool spaced = std::any_of(part.begin(), part.end(), [](QChar c) { return c.isSpace(); });
    if (quotes == 0 && spaced)
        return u'"' + part + u'"';
    if (quotes % 2 == 1)
        part += u'"';
    return part;
}

std::optional<Request> parse(const Args& args) {
    Request r;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--") {
            ++i;
            break;
        }
        if (args[i] == "--exact") {
            r.exact = true;
            continue;
        }
        if (args[i] != "-C")
            break;
        if (++i == args.size())
            return std::nullopt;
        r.dir = args[i];
    }
    for (; i < args.size(); ++i)
        r.query += queryPart(args[i]) + u' ';
    return r;
}

struct Searched {
    std::string fileName; // as the catalogue names it
    QString path;         // absolute, as the program keys its index
};

// The catalogue's present libraries, as the program lists them for its search.
std::vector<Searched> librariesOf(const QString& dir) {
    LibraryCatalogue catalogue(dir);
    catalogue.scanCatalogue();
    std::vector<Searched> found;
    for (int i = 0; i < catalogue.slotCount(); ++i) {
        const CatalogueEntry& slot = catalogue.slot(i);
        if (slot.present())
            found.push_back(
                {slot.fileName, QFileInfo(QDir(dir).filePath(QString::fromStdString(slot.fileName)))
                                    .absoluteFilePath()});
    }
    return found;
}

// Why a library was not searched, as a line of stderr says it.
std::string leftOutText(CatalogueSearch::Why why) {
    switch (why) {
    case CatalogueSearch::Why::Preparing:
        return "left out: its index could not be made ready";
    case CatalogueSearch::Why::Locked:
        return "left out: another process keeps its index locked";
    case CatalogueSearch::Why::Changing:
        return "left out: the file changed each time it was read";
    case CatalogueSearch::Why::Unreadable:
        return "cannot be searched: it cannot be read as a library";
    case CatalogueSearch::Why::NoRoom:
        return "cannot be searched: its index could be made neither in the cache nor in memory";
    }
    return {};
}

} // namespace

int searchCommand(const Args& args, std::ostream& out, std::ostream& err) {
    const auto request = parse(args);
    if (!request)
        return usage(err, kSynopsis);
    const SearchQuery query(request->query);
    if (query.isEmpty())
        return usage(err, kSynopsis);

    const QString dir = QString::fromStdString(request->dir);
    const QFileInfo dirInfo(dir);
    if (!dirInfo.isDir() || !dirInfo.isReadable() || !dirInfo.isExecutable()) {
        report(err, {request->dir, -1, dirInfo.exists() ? "cannot be read" : "no such folder"});
        return kTrouble;
    }
    const std::vector<Searched> libraries = librariesOf(dir);
    if (libraries.empty()) {
        report(err, {request->dir, -1, "holds no library of the catalogue"});
        return kTrouble;
    }

    // Indexing reads RTF into documents, as the viewer does.
    const auto app = ensureGuiApplication();
    // Nothing else waits for this process: its builds need not give way.
    CatalogueSearch search(SearchCache::defaultFolder(), CatalogueSearch::Builds::AtNormalPriority);
    std::vector<CatalogueSearch::Library> list;
    for (const Searched& l : libraries)
        list.push_back({l.path, QString::fromStdString(l.fileName)});
    search.setLibraries(std::move(list));
    search.start();
    search.waitUntilSettled();
    search.waitForOthers(kPatience);

    // The query's life as the program's search window lives it, waited for to its end.
    SearchWorker worker(search);
    const auto words =
        request->exact ? ForgivingSearch::Words::AsTyped : ForgivingSearch::Words::Forgiven;
    const ForgivingSearch::Answer answer =
        worker.answer({request->query, words, -1, std::numeric_limits<int>::max()}).answer;
    std::set<int> left;
    for (const CatalogueSearch::LeftOut& l : answer.leftOut) {
        if (left.insert(l.library).second)
            report(err, {libraries[std::size_t(l.library)].fileName, -1, leftOutText(l.why)});
    }
    if (int(left.size()) == search.libraryCount())
        return kTrouble;

    if (answer.correction)
        err << answer.correction->note(request->query).toStdString() << '\n';
    // The hits are counted as the program's result list counts them, in each text read again
    // from its library, since the index keeps none.
    ResultTexts texts(answer.libraries);
    for (const CatalogueSearch::Result& r : answer.results) {
        out << libraries[std::size_t(r.library)].fileName << '\t' << Cp1250::toUtf8(r.found.code)
            << '\t' << texts.seen(r, answer.query).hits << '\t' << Cp1250::toUtf8(r.found.name)
            << '\n';
    }
    return answer.results.empty() ? 1 : 0;
}
