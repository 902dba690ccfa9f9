#include "library/LibraryLoader.h"

#include "library/LibraryFile.h"
#include "library/LibraryFormat.h"
#include "runtime/Trace.h"

#include <new>

namespace {

void advanceBy(const LoadedLibrary::Progress& advance, int step) {
    if (advance)
        advance(step);
}

LoadOutcome outcomeOf(const FormatError& error) {
    if (error.outOfMemory)
        return LoadOutcome::OutOfMemory;
    return error.offset < 0 ? LoadOutcome::NotOpened : LoadOutcome::Malformed;
}

// The body stays in the file until an item is shown; only the open file is kept.
LibraryText bodyOf(LibraryHead& file) {
    return LibraryText::fromOpenFile(file.releaseFile(), file.layout.bodyBegin, file.fileSize);
}

} // namespace

LoadOutcome LoadedLibrary::loadLibraries(const QString& helpPath, const QString& libraryPath,
                                         int readOnChoice, const Progress& advance) {
    index.clear();
    counters.topInsertPos = 0;
    advanceBy(advance, 10);
    LoadOutcome help = LoadOutcome::NotOpened, chosen = LoadOutcome::NotOpened;
    if (readOnChoice != 0)
        help = loadHelpLibrary(helpPath, advance);
    advanceBy(advance, 10);
    if (readOnChoice != 0)
        chosen = loadChosenLibrary(libraryPath, advance);
    advanceBy(advance, 20);
    return help == LoadOutcome::OutOfMemory ? help : chosen;
}

// A library too big for this machine fails like one that cannot be opened: its entries are
// dropped, its text is empty, and the run goes on.
LoadOutcome LoadedLibrary::loadHelpLibrary(const QString& path, const Progress& advance) {
    try {
        return readHelpLibrary(path, advance);
    } catch (const std::bad_alloc&) {
        helpText.clear();
        return LoadOutcome::OutOfMemory;
    }
}

LoadOutcome LoadedLibrary::loadChosenLibrary(const QString& path, const Progress& advance) {
    try {
        return readChosenLibrary(path, advance);
    } catch (const std::bad_alloc&) {
        libraryText.clear();
        return LoadOutcome::OutOfMemory;
    }
}

// Reads a library's index, handing each entry on. A file refused, or too big for memory,
// after some entries came leaves the list and the counters as they were before it, as a file
// that could not be opened would.
LoadOutcome LoadedLibrary::readIndex(const QString& path, LibraryHead& file,
                                     const std::function<void(const IndexEntryView&)>& onEntry) {
    const int countBefore = index.count();
    const LoadCounters countersBefore = counters;
    const auto rollBack = [&] {
        index.truncate(countBefore);
        counters = countersBefore;
    };
    Result<LibraryHead> read = FormatError{-1, {}};
    try {
        read = readLibraryHead(path, m_block, [&](const IndexEntryView& e) {
            onEntry(e);
            if (index.memoryBytes() > m_listMemoryLimit)
                throw std::bad_alloc();
        });
    } catch (const std::bad_alloc&) {
        rollBack();
        throw;
    }
    if (!read) {
        rollBack();
        return outcomeOf(read.error());
    }
    file = read.take();
    return LoadOutcome::Loaded;
}

LoadOutcome LoadedLibrary::readHelpLibrary(const QString& path, const Progress& advance) {
    counters.helpEntryCount = 0;
    counters.topInsertPos = 0;
    counters.newCount = 0;
    counters.supplementedCount = 0;
    counters.jumpCount = 0;
    LibraryHead file;
    const LoadOutcome o = readIndex(path, file, [&](const IndexEntryView& e) {
        ++counters.helpEntryCount;
        if (isHiddenFlag(e.flag))
            return;
        index.append(e.name, e.code, e.flag);
        ++counters.topInsertPos;
    });
    if (o != LoadOutcome::Loaded)
        return o;
    advanceBy(advance, 30);
    if (file.end.stop != IndexStop::IndexEnd) {
        helpText.clear();
        return LoadOutcome::StoppedEarly;
    }
    helpText = bodyOf(file);
    return LoadOutcome::Loaded;
}

LoadOutcome LoadedLibrary::readChosenLibrary(const QString& path, const Progress& advance) {
    counters.itemTotal = 0;
    libraryText.clear();
    LibraryHead file;
    Trace::mark("load: open chosen");
    // Top entries go in at topInsertPos in file order. Appending every entry and raising the
    // top ones once at the end gives that order without moving the list for each of them.
    const LoadOutcome o = readIndex(path, file, [&](const IndexEntryView& e) {
        if (isHiddenFlag(e.flag))
            return;
        index.append(e.name, e.code, e.flag);
        if (isTopFlag(e.flag)) {
            ++counters.itemTotal;
            return;
        }
        switch (e.flag) {
        case '*':
            ++counters.newCount;
            ++counters.itemTotal;
            break;
        case '+':
            ++counters.supplementedCount;
            ++counters.itemTotal;
            break;
        case '!':
            ++counters.jumpCount;
            break;
        default:
            ++counters.itemTotal;
        }
    });
    Trace::mark("load: index read");
    if (o != LoadOutcome::Loaded)
        return o;
    counters.topInsertPos += index.raise(counters.topInsertPos, isTopFlag);
    Trace::mark("load: tops raised");
    if (file.end.stop != IndexStop::IndexEnd) {
        libraryText.clear();
        return LoadOutcome::StoppedEarly;
    }
    advanceBy(advance, 30);
    libraryText = bodyOf(file);
    return LoadOutcome::Loaded;
}
