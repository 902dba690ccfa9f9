/*
 * Opens a library in a fixed order: header, layout, index, then body, where the first step that
 * fails ends the work with its offset. openLibrary only reads the file and passes the bytes on, so
 * bytes from another source take the same path.
 */
#include "OpenedLibrary.h"

#include "library/FileBytes.h"

#include <QString>

namespace {

std::string_view view(const QByteArray& b) {
    return {b.constData(), std::size_t(b.size())};
}

// Meant for a scan that stopped short; any stop other than NameTooLong is described as a cut tail.
FormatError indexStopped(const IndexScanEnd& end) {
    if (end.stop == IndexStop::NameTooLong)
        return {std::int64_t(end.offset), "an item name runs past 60 characters"};
    return {std::int64_t(end.offset), "the index ends inside an entry's 11-byte tail"};
}

} // namespace

Outcome<OpenedLibrary> openLibrary(const std::string& path) {
    auto file = readWholeFile(QString::fromStdString(path));
    if (!file)
        return Failure::in(path, file.error());
    return openLibraryBytes(path, file.take());
}

Outcome<OpenedLibrary> openLibraryBytes(const std::string& path, QByteArray file) {
    const std::string_view bytes = view(file);
    auto header = readLibraryHeader(bytes);
    if (!header)
        return Failure::in(path, header.error());
    auto layout = findLibraryLayout(bytes);
    if (!layout)
        return Failure::in(path, layout.error());
    OpenedLibrary lib;
    lib.header = header.take();
    // Name and code are copied into strings, so the entries don't depend on the file's buffer,
    // which is given away below.
    const IndexScanEnd end = scanIndex(bytes, layout.value(), [&](const IndexEntryView& e) {
        lib.entries.push_back({std::string(e.name), std::string(e.code.data(), 4), e.flag});
    });
    if (end.stop != IndexStop::IndexEnd)
        return Failure::in(path, indexStopped(end));
    lib.bodyOffset = layout.value().bodyBegin;
    // The move comes last because `bytes` is a view of `file`, and the header and index are read
    // through it.
    lib.body = DecodedText::fromFile(std::move(file), lib.bodyOffset);
    return lib;
}
