#include "library/LibraryLoader.h"

#include "library/FileBytes.h"
#include "library/LibraryFormat.h"

namespace {

void advanceBy(const LoadedLibrary::Progress& advance, int step) {
    if (advance)
        advance(step);
}

struct OpenedFile {
    QByteArray bytes;
    LibraryLayout layout;
    std::string_view view() const { return {bytes.constData(), std::size_t(bytes.size())}; }
};

LoadOutcome open(const QString& path, OpenedFile& file) {
    auto bytes = readWholeFile(path);
    if (!bytes)
        return LoadOutcome::NotOpened;
    file.bytes = bytes.take();
    auto layout = findLibraryLayout(file.view());
    if (!layout)
        return LoadOutcome::Malformed;
    file.layout = layout.value();
    return LoadOutcome::Loaded;
}

IndexItem toItem(const IndexEntryView& e) {
    return IndexItem{std::string(e.name), e.code, e.flag};
}

} // namespace

void LoadedLibrary::loadLibraries(const QString& helpPath, const QString& libraryPath,
                                  int readOnChoice, const Progress& advance) {
    index.clear();
    counters.topInsertPos = 0;
    advanceBy(advance, 10);
    if (readOnChoice != 0)
        loadHelpLibrary(helpPath, advance);
    advanceBy(advance, 10);
    if (readOnChoice != 0)
        loadChosenLibrary(libraryPath, advance);
    advanceBy(advance, 20);
}

LoadOutcome LoadedLibrary::loadHelpLibrary(const QString& path, const Progress& advance) {
    counters.helpEntryCount = 0;
    counters.topInsertPos = 0;
    counters.newCount = 0;
    counters.supplementedCount = 0;
    counters.jumpCount = 0;
    OpenedFile file;
    if (const LoadOutcome o = open(path, file); o != LoadOutcome::Loaded)
        return o;
    advanceBy(advance, 30);
    const IndexScanEnd end = scanIndex(file.view(), file.layout, [&](const IndexEntryView& e) {
        ++counters.helpEntryCount;
        if (isHiddenFlag(e.flag))
            return;
        index.append(toItem(e));
        ++counters.topInsertPos;
    });
    if (end.stop != IndexStop::IndexEnd) {
        helpText.clear();
        return LoadOutcome::StoppedEarly;
    }
    helpText = DecodedText::fromFile(std::move(file.bytes), file.layout.bodyBegin);
    return LoadOutcome::Loaded;
}

LoadOutcome LoadedLibrary::loadChosenLibrary(const QString& path, const Progress& advance) {
    counters.itemTotal = 0;
    libraryText.clear();
    OpenedFile file;
    if (const LoadOutcome o = open(path, file); o != LoadOutcome::Loaded)
        return o;
    // Top entries go in at topInsertPos in file order; collecting them apart and splicing
    // them in once gives the same order without moving the list for each one.
    std::vector<IndexItem> tops;
    index.reserve(index.count() + int((file.layout.indexEnd - file.layout.indexBegin) / 16));
    const IndexScanEnd end = scanIndex(file.view(), file.layout, [&](const IndexEntryView& e) {
        if (isHiddenFlag(e.flag))
            return;
        if (isTopFlag(e.flag)) {
            tops.push_back(toItem(e));
            ++counters.itemTotal;
            return;
        }
        index.append(toItem(e));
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
    const int topCount = int(tops.size());
    index.insert(counters.topInsertPos, std::move(tops));
    counters.topInsertPos += topCount;
    if (end.stop != IndexStop::IndexEnd) {
        libraryText.clear();
        return LoadOutcome::StoppedEarly;
    }
    advanceBy(advance, 30);
    libraryText = DecodedText::fromFile(std::move(file.bytes), file.layout.bodyBegin);
    return LoadOutcome::Loaded;
}
