#pragma once

// The loaded library: the item list (help entries first, then the chosen library's top items,
// then its other listed items, each group in file order), the bodies LibraryText and HelpText,
// and the counters the list and statistics show. Only a file's header and index are read at
// loading, block by block; its body stays in the file, held open, and a record is read and
// decoded when it is asked for.

#include "library/ItemIndex.h"
#include "library/LibraryFile.h"
#include "library/LibraryText.h"

#include <QString>
#include <cstddef>
#include <functional>

struct LoadCounters {
    int itemTotal = 0;         // listed entries of the chosen library except jump entries
    int newCount = 0;          // "*"
    int supplementedCount = 0; // "+"
    int jumpCount = 0;         // "!"
    int helpEntryCount = 0;    // every entry of the help library's index, hidden ones too
    int topInsertPos = 0;      // where the next top entry goes
};

// How a loader ended; the file name and reason are for diagnostics only, the user is told
// nothing (what was read stays).
enum class LoadOutcome {
    Loaded,
    NotOpened,    // missing or unreadable file: nothing changed
    Malformed,    // ends before its header end or index end marker: read like a missing file
    StoppedEarly, // a name over 60 characters or a cut record: entries before it stay, no text
    OutOfMemory   // as StoppedEarly; the caller tells the user, since nothing sensible can show
};

class LoadedLibrary {
public:
    using Progress = std::function<void(int step)>;

    ItemIndex index;      // the visible list
    ItemIndex filterCopy; // the full list while the filter is in force
    LibraryText libraryText;
    LibraryText helpText;
    LoadCounters counters;

    // LoadLibraries without its labels: empties the list, then (when readOnChoice is not 0)
    // loads the help library and the chosen one. Advances progress by 10, 30, 10, 30, 20.
    // OutOfMemory when either of them could not be held, else how the chosen one ended.
    LoadOutcome loadLibraries(const QString& helpPath, const QString& libraryPath, int readOnChoice,
                              const Progress& advance);
    LoadOutcome loadHelpLibrary(const QString& path, const Progress& advance);
    LoadOutcome loadChosenLibrary(const QString& path, const Progress& advance);

    // The most the lists of one load may take, in bytes: beyond it the load fails as when
    // memory runs out. Unlimited unless set, as a test sets it to meet that failure without
    // exhausting the machine's memory.
    void setListMemoryLimit(std::size_t bytes) { m_listMemoryLimit = bytes; }

    // Makes the block the files are read through ready while nothing waits for it.
    void prepareReading() { prepareReadBlock(m_block); }

    // Leaving the item list releases the library's text; the lists stay until the next choice.
    void releaseLibraryText() { libraryText.clear(); }

private:
    LoadOutcome readIndex(const QString& path, LibraryHead& file,
                          const std::function<void(const IndexEntryView&)>& onEntry);
    LoadOutcome readHelpLibrary(const QString& path, const Progress& advance);
    LoadOutcome readChosenLibrary(const QString& path, const Progress& advance);

    ReadBlock m_block; // the files are read through it, one load after another
    std::size_t m_listMemoryLimit = std::size_t(-1);
};
