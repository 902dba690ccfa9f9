// Feeds arbitrary bytes to the reader of the favourites and history files. Besides the
// sanitizers it aborts when an item read has a relative library path, an empty or help code,
// when one could not be kept, or when writing the items read and reading them again does not
// give the same items.
#include "keptitems/KeptItemFile.h"

#include <QByteArray>
#include <QDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "KeptItemsFuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    int skipped = 0;
    const std::vector<KeptItem> items = KeptItemFile::parse(text, &skipped);
    for (const KeptItem& item : items) {
        if (!QDir::isAbsolutePath(item.library))
            fail("a relative library path");
        if (item.code.empty() || item.code.front() == 'R')
            fail("an empty or help code");
        if (!KeptItemFile::canHold(item))
            fail("an item read that would be refused");
    }
    int again = 0;
    if (KeptItemFile::parse(KeptItemFile::serialise(items), &again) != items || again != 0)
        fail("the items written do not read back the same");
    return 0;
}
