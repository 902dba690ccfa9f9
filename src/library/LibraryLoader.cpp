#include "library/LibraryLoader.h"

#include "app/Trace.h"
#include "library/LibraryFile.h"
#include "library/LibraryFormat.h"

#include <new>

namespace {

void advanceBy(const LoadedLibrary::Progress& advance, int step) {
    if (advance)
        advance(step);
}

LoadOutcome open(const QString& path, LibraryHead& file) {
    auto read = readLibraryHead(path);
    if (!read && read.error().outOfMemory)
        return LoadOutcome::OutOfMemory;
    if (!read)
        return read.error().offset < 0 ? LoadOutcome::NotOpened : LoadOutcome::Malformed;
    file = read.take();
    return LoadOutcome::Loaded;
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

// A library too big for this machine stops its loader like a cut file: entries read so far
// stay, its text is empty, and the run goes on.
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

LoadOutcome LoadedLibrary::readHelpLibrary(const QString& path, const Progress& advance) {
    counters.helpEntryCount = 0;
    counters.topInsertPos = 0;
    counters.newCount = 0;
    counters.supplementedCount = 0;
    counters.jumpCount = 0;
    LibraryHead file;
    if (const LoadOutcome o = open(path, file); o != LoadOutcome::Loaded)
        return o;
    advanceBy(advance, 30);
    const IndexScanEnd end = scanIndex(file.view(), file.layout, [&](const IndexEntryView& e) {
        ++counters.helpEntryCount;
        if (isHiddenFlag(e.flag))
            return;
        index.append(e.name, e.code, e.flag);
        ++counters.topInsertPos;
    });
    if (end.stop != IndexStop::IndexEnd) {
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
    if (const LoadOutcome o = open(path, file); o != LoadOutcome::Loaded)
        return o;
    Trace::mark("load: index read");
    // Top entries go in at topInsertPos in file order. Appending every entry and raising the
    // top ones once at the end gives that order without moving the list for each of them.
    const std::size_t indexBytes = file.layout.indexEnd - file.layout.indexBegin;
    index.reserve(index.count() + int(indexBytes / 16), indexBytes);
    const IndexScanEnd end = scanIndex(file.view(), file.layout, [&](const IndexEntryView& e) {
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
    Trace::mark("load: index scanned");
    counters.topInsertPos += index.raise(counters.topInsertPos, isTopFlag);
    Trace::mark("load: tops raised");
    if (end.stop != IndexStop::IndexEnd) {
        libraryText.clear();
        return LoadOutcome::StoppedEarly;
    }
    advanceBy(advance, 30);
    libraryText = bodyOf(file);
    return LoadOutcome::Loaded;
}
